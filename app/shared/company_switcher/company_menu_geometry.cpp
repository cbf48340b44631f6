/*
 * Computes a menu card's left, top and width from the pill and the window width alone.
 */
#include "shared/company_switcher/company_menu_geometry.h"

#include <algorithm>

namespace {

constexpr int kCompanyMenuInset = 8;
// The card overlaps the pill by this much.
constexpr int kCompanyMenuOverlap = 10;

} // namespace

CompanyMenuGeometry CompanyMenuGeometry::place(const QRect& pill, int windowWidth, int maxWidth) {
    const int width = std::max(0, std::min(windowWidth - 2 * kCompanyMenuInset, maxWidth));
    // At least the inset, so the clamp's bounds stay ordered. Window 300, maximum 370: width 284,
    // maxLeft 8.
    const int maxLeft = std::max(kCompanyMenuInset, windowWidth - width - kCompanyMenuInset);
    CompanyMenuGeometry geometry;
    geometry.left = std::clamp(pill.x(), kCompanyMenuInset, maxLeft);
    geometry.top = pill.y() + pill.height() - kCompanyMenuOverlap;
    geometry.width = width;
    return geometry;
}
