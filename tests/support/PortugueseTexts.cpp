// Linked into the test programs that check what a user reads: the program's
// texts in Brazilian Portuguese, installed as the application installs them
// (the default locale is left as it is).
#include "platform/Translation.h"

#include <gtest/gtest.h>

namespace {

class PortugueseTexts : public ::testing::Environment
{
public:
    void SetUp() override { installTranslations(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
};

const auto *const kPortugueseTexts = ::testing::AddGlobalTestEnvironment(new PortugueseTexts);

} // namespace
