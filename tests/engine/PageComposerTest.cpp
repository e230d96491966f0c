// The page composer's breaking rules, fed blocks of known heights directly:
// where each block lands, on which page, with which page number.
#include "engine/PageComposer.h"
#include "EngineFixtures.h"
#include "engine/RecordCursor.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace fixtures;

namespace {

// What the body hands the composer: a band of `mm` millimetres whose marker
// text is `label` at its top, plus `label<offset>` at each of `marks` (mm
// into the band); or a group starting or ending.
struct Step
{
    // Band steps become a Block passed to put; Start and End steps only call groupStarts or
    // groupEnded for `group` and use none of the other fields.
    enum Kind { Band, Start, End } kind = Band;
    Role role = Role::Detail;
    // Index into the layout's groups, used for group starts and ends and to find a group header or
    // footer band; -1 for bands outside any group.
    int group = -1;
    QString label;
    int mm = 0;
    // Millimetres, multiplied by 1000 in compose, like every other size here.
    std::vector<int> breaks; // where a sub-report's bands meet, mm into the band
    // Each offset adds one more item to the band, so a test can see which part of a cut band ends
    // up on which page.
    std::vector<int> marks;
};

// A detail band outside any group; with no breaks the composer gets no sub-report seams for it.
Step detail(const char *label, int mm, std::vector<int> breaks = {}, std::vector<int> marks = {})
{
    return {Step::Band,        Role::Detail,    -1, QString::fromLatin1(label), mm,
            std::move(breaks), std::move(marks)};
}
// The role picks which band object the block belongs to; `group` is read only for group header and
// footer roles.
Step band(Role role, int group, const char *label, int mm)
{
    return {Step::Band, role, group, QString::fromLatin1(label), mm, {}, {}};
}
Step start(int group)
{
    return {Step::Start, Role::Detail, group, {}, 0, {}, {}};
}
Step end(int group)
{
    return {Step::End, Role::Detail, group, {}, 0, {}, {}};
}

// One table row: a layout tweak, the steps fed to the composer and the pages it must produce.
struct Case
{
    const char *name;
    // Changes to the layout: paper 100 x 100 mm, margins 5 mm, an empty page
    // header and footer of 10 mm, so bands land from 15 to 85 mm.
    std::function<void(LayoutBuilder &)> setup;
    std::vector<Step> steps;
    // Per page "N: label@top ..." (N the printed page number, tops in mm
    // from the paper's top, "label@top,left" when left is not the margin).
    QStringList pages;
};

// Shorthand for setting one property on a layout object.
void set(report::Object *o, const char *name, const report::Value &v)
{
    report::setProperty(*o, name, v);
}

// Needs a group already added, as each setup that calls it does with kGroup first.
report::Object *firstGroup(LayoutBuilder &b)
{
    return b.layout.groups().front().object();
}

// Runs the steps straight through a PageComposer with an empty record cursor and renders each
// finished page as the one-line summary that Case::pages holds.
QStringList compose(const Case &c)
{
    LayoutBuilder b;
    // Title and summary bands are made here so that Title and Summary steps, and setups that set
    // their properties, have band objects to refer to.
    b.band(BandKind::Title).setHeight(10000);
    b.band(BandKind::Summary).setHeight(10000);
    if (c.setup)
        c.setup(b);
    const ReportSource source = b.source();
    const report::Object &root = source.layout().root();
    const ReportBands bands = collectBands(root);

    RecordCursor records;
    // A null QDateTime is passed, as no case prints the date.
    BandLayouter lay(source, QDateTime());
    const RunParts parts{lay, records, nullptr};
    QStringList pages;
    PageRun run;
    // Called once per finished page. Positions are in thousandths of a millimetre, so an item at
    // top 45000 prints as "B@45". An item at left 50000 in the second column prints as "B@15,50".
    run.output = [&](Page &&page) {
        QString line = QString::number(page.pageNo) + u':';
        for (const QString &text : textsTopDown(page)) {
            const PageItem *item = findText(page, text);
            // Integer division, so tops are whole millimetres rounded down.
            line += QStringLiteral(" %1@%2").arg(text).arg(item->rect.top / 1000);
            if (item->rect.left != kMargin)
                line += QStringLiteral(",%1").arg(item->rect.left / 1000);
        }
        pages << line;
    };
    PageComposer composer(parts, root, root, run);

    for (const Step &s : c.steps) {
        if (s.kind == Step::Start) {
            // The index is not checked against the groups the setup made, so a Start step for a
            // group that was never added is out of range.
            composer.groupStarts(s.group, *bands.groups[std::size_t(s.group)].group, {});
            continue;
        }
        if (s.kind == Step::End) {
            composer.groupEnded(s.group);
            continue;
        }
        Block block;
        block.height = s.mm * 1000;
        for (int b : s.breaks)
            block.breaks.push_back(b * 1000);
        // Offset 0 always comes first, so every band has its bare label at its own top.
        std::vector<int> marks{0};
        marks.insert(marks.end(), s.marks.begin(), s.marks.end());
        for (int mark : marks) {
            PageItem item;
            // For example label "A" with mark 60 gives "A60" at 60 mm into the band.
            item.text = mark == 0 ? s.label : s.label + QString::number(mark);
            // Items sit at left 0 within the band, so a page line only shows a left when the
            // composer moved the band off the margin, as in columns.
            item.rect = {0, mark * 1000, 5000, 1000};
            block.items.push_back(std::move(item));
        }
        // The band object handed to put comes from the role; group roles look it up by the step's
        // group index.
        const report::Object *object = nullptr;
        switch (s.role) {
        case Role::Title:
            object = bands.title;
            break;
        case Role::Detail:
            object = bands.detail;
            break;
        case Role::Summary:
            object = bands.summary;
            break;
        case Role::GroupHeader:
            object = bands.groups[std::size_t(s.group)].header;
            break;
        case Role::GroupFooter:
            object = bands.groups[std::size_t(s.group)].footer;
            break;
        }
        composer.put(std::move(block), s.role, s.group, *object);
    }
    // Closes the last page. The empty-report case expects "1:", so a page comes out even when no
    // block was put.
    composer.finish();
    return pages;
}

// One group on the CAT field, shared by the group cases below.
const auto kGroup = [](LayoutBuilder &b) { b.group(QStringLiteral("CAT"), 10000, 10000); };

class PageComposerRules : public ::testing::TestWithParam<Case>
{
};

TEST_P(PageComposerRules, PlaceBandsOnPages)
{
    EXPECT_EQ(compose(GetParam()), GetParam().pages);
}

// Bands run from 15 to 85 mm. In the first case A takes 15 to 45 and B takes 45 to 75, while C
// would end at 105, so C starts page 2. The 100 mm band keeps the 70 mm that fit, so its mark at
// 60 prints at 75 and its mark at 80 lands 10 mm into page 2, at 25. B has 50 mm left after A, so
// it is cut at 30, its last break within 50, not at 55.
const Case kCases[] = {
    {"BandsFlowAndTheNextThatDoesNotFitStartsAPage",
     nullptr,
     {detail("A", 30), detail("B", 30), detail("C", 30)},
     {"1: A@15 B@45", "2: C@15"}},
    {"ABandFillingThePageExactlyStaysOnIt",
     nullptr,
     {detail("A", 40), detail("B", 30), detail("C", 1)},
     {"1: A@15 B@55", "2: C@15"}},
    {"AnEmptyReportStillHasItsPage", nullptr, {}, {"1:"}},
    {"ABandTallerThanAPageIsCutWhereThePageEnds",
     nullptr,
     {detail("A", 100, {}, {60, 80})},
     {"1: A@15 A60@75", "2: A80@25"}},
    {"ABandIsCutAtTheLastSubReportBreakThatFits",
     nullptr,
     {detail("A", 20), detail("B", 60, {10, 30, 55}, {10, 30})},
     {"1: A@15 B@35 B10@45", "2: B30@15"}},
    {"ABandKeptTogetherMovesWhole",
     [](LayoutBuilder &b) {
         set(b.band(BandKind::Detail).object(), "KeepTogether", report::Value::boolean(true));
     },
     {detail("A", 20), detail("B", 60, {30}, {30})},
     {"1: A@15", "2: B@15 B30@45"}},
    {"AKeptGroupThatDoesNotFitStartsOnANewPage",
     [](LayoutBuilder &b) {
         // Header, D1, D2 and the footer total 55 mm, but after A only 30 mm (55 to 85) are left,
         // so the whole group moves to page 2.
         kGroup(b);
         set(firstGroup(b), "KeepTogether", report::Value::boolean(true));
     },
     {detail("A", 40), start(0), band(Role::GroupHeader, 0, "H", 10), detail("D1", 20),
      detail("D2", 20), band(Role::GroupFooter, 0, "F", 5), end(0)},
     {"1: A@15", "2: H@15 D1@25 D2@45 F@65"}},
    // The group header prints again on the next page (ReprintOnSubsequentPage
    // is on by default).
    {"AKeptGroupTallerThanAPageFlows",
     [](LayoutBuilder &b) {
         // H plus three 30 mm details make 100 mm, more than the 70 mm a page holds, so the kept
         // group cannot move whole and flows instead.
         kGroup(b);
         set(firstGroup(b), "KeepTogether", report::Value::boolean(true));
     },
     {detail("A", 10), start(0), band(Role::GroupHeader, 0, "H", 10), detail("D1", 30),
      detail("D2", 30), detail("D3", 30), end(0)},
     {"1: A@15 H@25 D1@35", "2: H@15 D2@25 D3@55"}},
    {"AGroupWithNewPageStartsOneWhenThePageHasContent",
     [](LayoutBuilder &b) {
         // H2 gets a new page because H1 and A are already on page 1.
         kGroup(b);
         set(firstGroup(b), "NewPage", report::Value::boolean(true));
     },
     {start(0), band(Role::GroupHeader, 0, "H1", 10), detail("A", 10), end(0), start(0),
      band(Role::GroupHeader, 0, "H2", 10), end(0)},
     {"1: H1@15 A@25", "2: H2@15"}},
    {"AGroupStartsANewPageWhenLessThanItsThresholdIsLeft",
     [](LayoutBuilder &b) {
         // 30000 means 30 mm. After A the page is used to 45, which leaves 40 mm, so H2 stays.
         // After B it is used to 75, which leaves 10 mm, so H3 goes to a new page.
         kGroup(b);
         set(firstGroup(b), "mmNewPageThreshold", report::Value::integer(30000));
     },
     {start(0), band(Role::GroupHeader, 0, "H1", 10), detail("A", 20), end(0), start(0),
      band(Role::GroupHeader, 0, "H2", 10), detail("B", 20), end(0), start(0),
      band(Role::GroupHeader, 0, "H3", 10), end(0)},
     {"1: H1@15 A@25 H2@45 B@55", "2: H3@15"}},
    {"AGroupHeaderPrintsAgainOnThePagesTheGroupGoesOnTo",
     [](LayoutBuilder &b) {
         // B would end at 105 under A, so it goes to page 2 with H repeated above it. C follows
         // end(0), so page 3 gets no header.
         kGroup(b);
         set(firstGroup(b), "ReprintOnSubsequentPage", report::Value::boolean(true));
     },
     {start(0), band(Role::GroupHeader, 0, "H", 10), detail("A", 40), detail("B", 40), end(0),
      detail("C", 60)},
     {"1: H@15 A@25", "2: H@15 B@25", "3: C@15"}},
    {"AGroupThatResetsThePageNumberStartsAPageSet",
     [](LayoutBuilder &b) {
         // The second group resets numbering, so the third page is numbered 1 again.
         kGroup(b);
         set(firstGroup(b), "NewPage", report::Value::boolean(true));
         set(firstGroup(b), "ResetPageNo", report::Value::boolean(true));
     },
     {start(0), detail("A", 60), detail("B", 60), end(0), start(0), detail("C", 10), end(0)},
     {"1: A@15", "2: B@15", "1: C@15"}},
    {"APrintCountEndsThePageAfterThatManyDetails",
     [](LayoutBuilder &b) {
         set(b.band(BandKind::Detail).object(), "PrintCount", report::Value::integer(2));
     },
     {band(Role::Title, -1, "T", 10), detail("A", 10), detail("B", 10), detail("C", 10)},
     {"1: T@15 A@25 B@35", "2: C@15"}},
    {"ATitleWithNewPageStandsOnItsOwnPage",
     [](LayoutBuilder &b) {
         set(b.band(BandKind::Title).object(), "NewPage", report::Value::boolean(true));
     },
     {band(Role::Title, -1, "T", 10), detail("A", 10)},
     {"1: T@15", "2: A@15"}},
    {"ASummaryWithNewPageStartsOne",
     [](LayoutBuilder &b) {
         set(b.band(BandKind::Summary).object(), "NewPage", report::Value::boolean(true));
     },
     {detail("A", 10), band(Role::Summary, -1, "S", 10)},
     {"1: A@15", "2: S@15"}},
    {"HeadersThatFillThePagePrintTheBandOverTheFooter",
     [](LayoutBuilder &b) { b.band(BandKind::Header).setHeight(80000); },
     {detail("A", 10), detail("B", 10)},
     {"1: A@85", "2: B@85"}},
    {"DetailsGoDownTheFirstColumnThenTheNext",
     [](LayoutBuilder &b) { set(&b.layout.root(), "Columns", report::Value::integer(2)); },
     {detail("A", 50), detail("B", 50), detail("C", 50)},
     {"1: A@15 B@15,50", "2: C@15"}},
    {"DetailsAcrossColumnsFillARowFirst",
     [](LayoutBuilder &b) {
         set(&b.layout.root(), "Columns", report::Value::integer(2));
         set(b.band(BandKind::Detail).object(), "ColumnTraversal",
             report::Value::ident("ctLeftToRight"));
     },
     {detail("A", 30), detail("B", 20), detail("C", 30), detail("D", 30), detail("E", 30)},
     {"1: A@15 B@15,50 C@45 D@45,50", "2: E@15"}},
};

// Each test is named after Case::name, so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, PageComposerRules, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
