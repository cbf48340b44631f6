/*
 * Checks, with one table of pills and windows, which rectangle the company menu gets from a pill,
 * the window's width and a maximum width.
 */
#include "shared/company_switcher/company_menu_geometry.h"

#include <gtest/gtest.h>

TEST(CompanyMenuGeometryTest, WidthFollowsTheWindowAndTheLeftEdgeStaysInside) {
    struct Case {
        const char* name;
        QRect pill;
        int window;
        int maxWidth;
        CompanyMenuGeometry expected;
    };
    const QRect sidebarPill(20, 80, 200, 30);
    // Expected values are left, top and width. The inset is 8 a side, so a window of 385 leaves
    // 385 - 16 = 369, and the pill at 1000 is pulled back to 1280 - 8 - 370 = 902.
    const Case cases[] = {
        {"narrow window: width less 16", sidebarPill, 300, 370, {8, 100, 284}},
        {"just below 386", sidebarPill, 385, 370, {8, 100, 369}},
        {"386 and up: 370", sidebarPill, 386, 370, {8, 100, 370}},
        {"wide window keeps the pill's left", sidebarPill, 1280, 370, {20, 100, 370}},
        {"pill near the right edge", QRect(1000, 80, 200, 30), 1280, 370, {902, 100, 370}},
        {"pill left of the inset", QRect(2, 40, 60, 30), 1280, 370, {8, 60, 370}},
        {"smaller card for users without a company", sidebarPill, 1280, 260, {20, 100, 260}},
        {"window narrower than the insets", QRect(0, 0, 10, 30), 12, 370, {8, 20, 0}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CompanyMenuGeometry::place(k.pill, k.window, k.maxWidth), k.expected) << k.name;
    }
}
