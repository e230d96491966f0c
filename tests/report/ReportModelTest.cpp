// The report model: views, edits that keep what they do not touch, names.
#include "ReportModel.h"

#include "Error.h"

#include <gtest/gtest.h>

using namespace report;

TEST(ReportModel, DefaultLayoutIsAnEmptyA4ReportThatReadsBack)
{
    const ReportLayout layout = ReportLayout::defaultLayout();
    const PageSetup page = layout.pageSetup();
    EXPECT_EQ(page.paperName(), QStringLiteral("A4"));
    EXPECT_EQ(page.paperSize(), 9);
    EXPECT_EQ(page.paperWidth(), 210000);
    EXPECT_EQ(page.paperHeight(), 297000);
    EXPECT_FALSE(page.landscape());
    EXPECT_EQ(page.marginLeft(), 6350);
    EXPECT_EQ(page.marginTop(), 6350);
    EXPECT_EQ(page.marginRight(), 6350);
    EXPECT_EQ(page.marginBottom(), 6350);
    const std::vector<Band> bands = layout.bands();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].kind(), BandKind::Header);
    EXPECT_EQ(bands[1].kind(), BandKind::Detail);
    EXPECT_EQ(bands[2].kind(), BandKind::Footer);
    for (const Band &b : bands)
        EXPECT_EQ(b.height(), 13229);
    EXPECT_TRUE(layout.groups().empty());
    EXPECT_TRUE(layout.elements().empty());
    EXPECT_EQ(layout.defaultDesignLayer(), "ppDesignLayer1");

    const QByteArray binary = layout.toBinary();
    const ReportLayout again = ReportLayout::fromBytes(binary);
    EXPECT_TRUE(again.root() == layout.root());
    EXPECT_EQ(again.toBinary(), binary);
}
