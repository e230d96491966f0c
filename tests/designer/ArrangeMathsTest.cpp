// The arranging maths on plain rectangles: results come back in the order
// given, rounding never moves the outermost, odd differences truncate.
#include "designer/core/Arrange.h"

#include <gtest/gtest.h>

#include <functional>

using report::UmRect;
namespace arrange = designer::arrange;

namespace {

// One table row: the rectangles given, the tool applied to them, and the rectangles expected back
// in the same order; `name` also becomes the test's parameter name.
struct MathsCase
{
    const char *name;
    QList<UmRect> in;
    std::function<QList<UmRect>(QList<UmRect>)> tool;
    QList<UmRect> out;
};

// Moves the list into `spacedEvenly` so the table's lambdas stay one line each.
QList<UmRect> spaced(QList<UmRect> r, Qt::Orientation o)
{
    return arrange::spacedEvenly(std::move(r), o);
}

const MathsCase kMathsCases[] = {
    {"nothing to align", {}, [](auto r) { return arrange::aligned(r, arrange::Align::Lefts); }, {}},
    // (11 - 4) / 2 and (4 - 11) / 2 truncate towards zero.
    {"odd centre difference",
     {{0, 0, 11, 10}, {50, 0, 4, 10}},
     [](auto r) { return arrange::aligned(r, arrange::Align::HorizontalCentres); },
     {{0, 0, 11, 10}, {3, 0, 4, 10}}},
    {"narrow leader",
     {{0, 0, 4, 10}, {50, 0, 11, 10}},
     [](auto r) { return arrange::aligned(r, arrange::Align::HorizontalCentres); },
     {{0, 0, 4, 10}, {-3, 0, 11, 10}}},
    {"two are left as they are",
     {{0, 0, 10, 10}, {40, 0, 10, 10}},
     [](auto r) { return spaced(r, Qt::Horizontal); },
     {{0, 0, 10, 10}, {40, 0, 10, 10}}},
    // Span 0..50 holding 40: gaps of 10/3 rounded on the running total.
    {"rounded gaps keep the last in place",
     {{0, 0, 10, 5}, {12, 0, 10, 5}, {25, 0, 10, 5}, {40, 0, 10, 5}},
     [](auto r) { return spaced(r, Qt::Horizontal); },
     {{0, 0, 10, 5}, {13, 0, 10, 5}, {27, 0, 10, 5}, {40, 0, 10, 5}}},
    // Span 0..90 holding 120: the gaps are -15 each.
    {"overlapping ones overlap evenly",
     {{0, 0, 40, 5}, {10, 0, 40, 5}, {50, 0, 40, 5}},
     [](auto r) { return spaced(r, Qt::Horizontal); },
     {{0, 0, 40, 5}, {25, 0, 40, 5}, {50, 0, 40, 5}}},
    {"picking order is kept, place order counts",
     {{50, 1, 10, 5}, {0, 2, 10, 5}, {20, 3, 10, 5}},
     [](auto r) { return spaced(r, Qt::Horizontal); },
     {{50, 1, 10, 5}, {0, 2, 10, 5}, {25, 3, 10, 5}}},
    {"vertical spacing moves tops only",
     {{7, 0, 10, 10}, {8, 11, 10, 10}, {9, 40, 10, 10}},
     [](auto r) { return spaced(r, Qt::Vertical); },
     {{7, 0, 10, 10}, {8, 20, 10, 10}, {9, 40, 10, 10}}},
    // Block 0 (10..70) in 0..101: shift (101 - 60) / 2 - 10 = 10. Block 1
    // (5..9) in a region at 30..50: shift 30 + 8 - 5 = 33.
    {"each block centres in its own space",
     {{10, 0, 10, 5}, {5, 1, 4, 2}, {50, 0, 20, 5}},
     [](auto r) {
         // The third argument puts rectangles 0 and 2 in block 0, which moves by one shared shift,
         // and rectangle 1 alone in block 1.
         return arrange::centredInSpaces(r, {{0, 0, 101, 20}, {30, 0, 20, 10}, {0, 0, 101, 20}},
                                         {0, 1, 0}, Qt::Horizontal);
     },
     {{20, 0, 10, 5}, {38, 1, 4, 2}, {60, 0, 20, 5}}},
    {"centring in height moves tops only",
     {{3, 2, 10, 4}},
     [](auto r) { return arrange::centredInSpaces(r, {{0, 10, 50, 20}}, {0}, Qt::Vertical); },
     {{3, 18, 10, 4}}},
};

// Empty fixture that only carries the parameter type for `TEST_P`.
class ArrangeMaths : public ::testing::TestWithParam<MathsCase>
{
};

TEST_P(ArrangeMaths, GivesTheExpectedRectangles)
{
    const MathsCase &c = GetParam();
    const QList<UmRect> got = c.tool(c.in);
    // Sizes are asserted first so that indexing `c.out` below stays in range.
    ASSERT_EQ(got.size(), c.out.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        // On a mismatch the message spells out the rectangle that came back as left,top width x
        // height.
        EXPECT_EQ(got[i], c.out[i]) << "rectangle " << i << ": " << got[i].left << ","
                                    << got[i].top << " " << got[i].width << "x" << got[i].height;
    }
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_',
// e.g. "nothing to align" gives "nothing_to_align".
INSTANTIATE_TEST_SUITE_P(Tools, ArrangeMaths, ::testing::ValuesIn(kMathsCases),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             for (char &ch : name) {
                                 // The cast to unsigned char keeps `std::isalnum` defined for
                                 // bytes above 127.
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

} // namespace
