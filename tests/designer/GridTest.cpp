#include "Grid.h"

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
    EXPECT_EQ(designer::snappedDelta(1000, -900, 2500), -1000);
    EXPECT_EQ(designer::snappedDelta(1000, 10583, 0), 10583);
}

} // namespace
