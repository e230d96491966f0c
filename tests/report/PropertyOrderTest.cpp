// New properties go where the product writes them.
#include "report/ReportModel.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

// Every property of every object in the corpus templates of versions 15 to 18,
// taken out and set again, comes back to the place the product wrote it at.
TEST(PropertyOrder, ReinsertedPropertiesReturnToTheProductsPlace)
{
    const QDir dir(testfiles::corpusTemplatesDir() + QStringLiteral("/binary"));
    const QStringList files = dir.entryList({QStringLiteral("*.rtm")}, QDir::Files);
    if (files.isEmpty())
        GTEST_SKIP() << "no template corpus under " << dir.path().toStdString();
    int checked = 0;
    std::map<std::string, int> misplaced;
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        auto root = readBinary(f.readAll());
        if (root->value("Version").toString() < QStringLiteral("15"))
            continue;
        root->forEach([&](Object &o) {
            if (!o.className.startsWith("Tpp")) // third-party classes follow their own rules
                return true;
            const std::vector<Property> original = o.properties;
            for (std::size_t i = 0; i < original.size(); ++i) {
                o.properties = original;
                o.properties.erase(o.properties.begin() + std::ptrdiff_t(i));
                setProperty(o, original[i].name, original[i].value);
                ++checked;
                if (o.properties != original)
                    ++misplaced[(o.className + "." + original[i].name).toStdString()];
            }
            o.properties = original;
            return true;
        });
    }
    EXPECT_GT(checked, 5000);
    for (const auto &[what, count] : misplaced)
        ADD_FAILURE() << what << " misplaced " << count << " times";
}
