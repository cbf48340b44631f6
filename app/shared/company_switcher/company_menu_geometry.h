#pragma once

#include <QRect>

// Where a company menu card goes: as wide as the window less 16, at most `maxWidth`; its
// left edge at the pill's, kept 8 inside the window; its top 10 above the pill's bottom so
// the card overlaps the pill. `pill` and the result are in window coordinates; the height
// is left to the card.
struct CompanyMenuGeometry {
    int left = 0;
    int top = 0;
    int width = 0;

    static constexpr int kMenuWidth = 370;
    static constexpr int kExternalMenuWidth = 260;

    static CompanyMenuGeometry place(const QRect& pill, int windowWidth, int maxWidth = kMenuWidth);

    bool operator==(const CompanyMenuGeometry&) const = default;
};
