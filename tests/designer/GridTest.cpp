/*
 * Checks grid snapping and snap guides in designer units, where 1000 is one millimetre. Single
 * values round to the nearest grid line, and a drag offset is adjusted so the moved origin lands
 * on the grid. An axis first catches a neighbour's edge or centre within a catch distance and
 * falls back to the grid only when nothing is caught.
 */
#include "designer/core/Grid.h"
#include "designer/core/SnapGuides.h"

#include <gtest/gtest.h>

namespace {

struct SnapCase
{
    int value;
    int grid;
    int snapped;
};

TEST(DesignerGrid, SnapsToTheNearestLineOnBothSidesOfZero)
{
    // A value exactly half way rounds up: 1250 on a 2500 grid goes to 2500, -1249 stays at 0 and
    // -1300 goes to -2500. A grid of 0 leaves the value as it is.
    const SnapCase cases[] = {
        {0, 2500, 0},         {1249, 2500, 0},  {1250, 2500, 2500},
        {7400, 2500, 7500},   {-1249, 2500, 0}, {-1300, 2500, -2500},
        {12345, 1000, 12000}, {3001, 0, 3001}, // no grid: left alone
    };
    for (const SnapCase &c : cases)
        EXPECT_EQ(designer::snapToGrid(c.value, c.grid), c.snapped)
            << c.value << " on a grid of " << c.grid;
}

TEST(DesignerGrid, ADragMovesTheOriginOntoTheGrid)
{
    // From 1 mm, dragged 10.583 mm: lands on 12.5 mm.
    EXPECT_EQ(designer::snappedDelta(1000, 10583, 2500), 11500);
    // 1000 - 900 = 100 snaps to 0, so the delta becomes -1000; with no grid the raw delta is kept.
    EXPECT_EQ(designer::snappedDelta(1000, -900, 2500), -1000);
    EXPECT_EQ(designer::snappedDelta(1000, 10583, 0), 10583);
}

// A neighbour at 20..50 mm across, 10..20 mm down; a block 20 mm wide
// dragged from 60 mm with a 2.5 mm grid and a 1 mm catch.
struct GuideCase
{
    const char *what;
    int delta;
    int snapped;
    int guide; // -1: none
};

TEST(DesignerSnapGuides, CatchTheNearestEdgeOrCentreElseTheGrid)
{
    designer::SnapAxis axis;
    axis.addBox(20000, 50000, 10000, 20000);
    // The block spans 60000..80000 with centre 70000. At -9400 its left sits at 50600, within 1000
    // of 50000, so the delta becomes -10000. At -8700 it sits at 51300, which is too far, so the
    // grid takes it to 52500 (-7500).
    const GuideCase cases[] = {
        {"left near the neighbour's right", -9400, -10000, 50000},
        {"right near the neighbour's left", -59300, -60000, 20000},
        {"centres meet", -34800, -35000, 35000},
        {"left on the neighbour's centre", -24200, -25000, 35000},
        {"nothing near: the grid", -5000, -5000, -1},
        {"nothing near, off the grid", -4100, -5000, -1},
        {"just beyond the catch", -8700, -7500, -1},
    };
    for (const GuideCase &c : cases) {
        const designer::AxisSnap s = axis.snap(60000, 80000, c.delta, 1000, 2500, 60000, 0, 5000);
        EXPECT_EQ(s.delta, c.snapped) << c.what;
        EXPECT_EQ(s.guide ? s.guide->position : -1, c.guide) << c.what;
        if (s.guide) {
            EXPECT_EQ(s.guide->from, 10000) << c.what;
            EXPECT_EQ(s.guide->to, 20000) << c.what;
        }
    }
}

TEST(DesignerSnapGuides, AResizedEdgeCatchesLinesOrTheGrid)
{
    designer::SnapAxis axis;
    axis.addBox(20000, 50000, 0, 1000);
    EXPECT_EQ(axis.snapEdge(45000, 4400, 1000, 2500, 0, 1000).delta, 5000); // to 50 mm
    EXPECT_EQ(axis.snapEdge(45000, 3000, 1000, 2500, 0, 1000).delta, 2500); // grid
    EXPECT_EQ(axis.snapEdge(45000, 3000, 1000, 0, 0, 1000).delta, 3000);    // neither
}

} // namespace
