// Linked into the test programs that check what a user reads: the program's
// texts in Brazilian Portuguese, installed as the application installs them
// (the default locale is left as it is). A program without an application
// object gets a core one, which translators need.
#include "platform/Translation.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PortugueseTexts : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance())
            m_app = std::make_unique<QCoreApplication>(m_argc, m_argv);
        installTranslations(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "tests";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

const auto *const kPortugueseTexts = ::testing::AddGlobalTestEnvironment(new PortugueseTexts);

} // namespace
