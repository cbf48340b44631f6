/*
 * Computes where the background icons go, as a pure function of assets, seed, count, icon size and
 * area. compute picks the count, deals the assets into a shuffled list and hands the same
 * generator on to the placement, so every draw depends on those before it. The grid supplies cell
 * counts and the jitter each cell allows.
 */
#include "common_widget/sign_in_background/auth_bg_layout.h"

#include "common_widget/sign_in_background/auth_bg_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool AuthBgLayout::isSmallScreen(const QSizeF& size) {
    return std::min(size.width(), size.height()) < kSmallScreenSide;
}

int AuthBgLayout::requestedCount(const QSizeF& size, int iconCount) {
    if (!isSmallScreen(size)) {
        return iconCount;
    }
    // 150 icons become 83 on a small screen; 100 would become 55 and are raised to 60.
    return std::max(60, static_cast<int>(std::lround(iconCount * 0.55)));
}

BgGrid AuthBgLayout::grid(const QSizeF& size, int count, double iconSize) {
    BgGrid g;
    if (count <= 0) {
        g.rows = 0;
        return g;
    }
    const double w = size.width();
    const double h = size.height();
    const double aspect = h > 0 ? w / h : 1;
    // Picks columns so that cells come out nearly square: 1200 by 800 with 150 icons gives
    // sqrt(1.5 * 150) = 15 columns and 10 rows of 80 px cells.
    g.columns = std::max(1, static_cast<int>(std::lround(std::sqrt(aspect * count))));
    g.rows = (count + g.columns - 1) / g.columns;
    // The jitter is half the room left in a cell, as a fraction of the width. When icon and gap
    // fill the cell it is 0 and the icon stays at the cell's centre.
    g.jitterX = w > 0 ? std::max(0.0, (w / g.columns - iconSize - kMinGap) / 2 / w) : 0;
    g.jitterY = h > 0 ? std::max(0.0, (h / g.rows - iconSize - kMinGap) / 2 / h) : 0;
    return g;
}

QList<BgIcon> AuthBgLayout::compute(const QStringList& assets, std::uint32_t seed, int iconCount,
                                    double iconSize, const QSizeF& size) {
    const int n = requestedCount(size, iconCount);
    if (assets.isEmpty() || n <= 0) {
        return {};
    }
    AuthBgRandom random(seed);
    QStringList pool = assets;
    random.shuffle(pool);
    QStringList list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Cycling keeps the uses of each asset within one of each other. The first shuffle decides
        // which assets get the extra copy, the second breaks up the repeating sequence.
        list << pool.at(i % pool.size());
    }
    random.shuffle(list);
    return placeOnJitteredGrid(list, random, size, iconSize);
}

QList<BgIcon> AuthBgLayout::placeOnJitteredGrid(const QStringList& list, AuthBgRandom& random,
                                                const QSizeF& size, double iconSize) {
    const auto n = static_cast<int>(list.size());
    const BgGrid g = grid(size, n, iconSize);
    QList<BgIcon> icons;
    if (n == 0) {
        return icons;
    }
    constexpr double kTwoPi = 2 * std::numbers::pi;
    // Rows are rounded up, so there can be more cells than list entries; the index then wraps
    // round and the last row is filled too.
    const int cells = g.columns * g.rows;
    icons.reserve(cells);
    for (int i = 0; i < cells; ++i) {
        const int column = i % g.columns;
        const int row = i / g.columns;
        // The draw order is part of the picture: keep it.
        BgIcon icon;
        icon.x = (column + 0.5) / g.columns + (random.nextDouble() - 0.5) * 2 * g.jitterX;
        icon.y = (row + 0.5) / g.rows + (random.nextDouble() - 0.5) * 2 * g.jitterY;
        icon.asset = list.at(i % n);
        icon.depth = random.nextDouble() * 0.5 + 0.2;
        icon.quarterTurns = static_cast<int>(random.nextInt(4));
        icon.rotation = icon.quarterTurns * std::numbers::pi / 2;
        icon.phaseX = random.nextDouble() * kTwoPi;
        icon.phaseY = random.nextDouble() * kTwoPi;
        icon.speedX = random.nextDouble() * 0.2 + 0.15;
        icon.speedY = random.nextDouble() * 0.2 + 0.15;
        icons << icon;
    }
    return icons;
}

double AuthBgLayout::smoothstep(double edge0, double edge1, double value) {
    if (!(edge1 > edge0)) {
        // Equal or reversed edges become a hard step at edge0, which also avoids a division by
        // zero.
        return value >= edge0 ? 1 : 0;
    }
    const double t = std::clamp((value - edge0) / (edge1 - edge0), 0.0, 1.0);
    // Flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156.
    return t * t * (3 - 2 * t);
}
