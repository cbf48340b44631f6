#pragma once

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>

class AuthBgRandom;

// One placed icon of the sign-in background.
struct BgIcon {
    QString asset;
    // Centre as fractions of the width and height.
    double x = 0;
    double y = 0;
    // Parallax weight, 0.2 to 0.7.
    double depth = 0;
    // 0, π/2, π or 3π/2; `quarterTurns` is the same as 0–3.
    double rotation = 0;
    int quarterTurns = 0;
    double phaseX = 0;
    double phaseY = 0;
    // Radians per second, 0.15 to 0.35.
    double speedX = 0;
    double speedY = 0;

    bool operator==(const BgIcon&) const = default;
};

// The jittered grid the icons sit on.
struct BgGrid {
    int columns = 1;
    int rows = 0;
    // Largest offset from a cell's centre, as fractions of the width and height.
    double jitterX = 0;
    double jitterY = 0;
};

// The seeded placement of the sign-in background's icons. Pure functions: the
// same assets, seed and size always give the same icons.
class AuthBgLayout {
public:
    // Neighbours stay this far apart, edge to edge, before drift and parallax.
    static constexpr double kMinGap = 33;
    // Below this shortest side the screen counts as small.
    static constexpr double kSmallScreenSide = 600;

    static bool isSmallScreen(const QSizeF& size);
    // The icons asked for: `iconCount`, or on a small screen
    // max(60, round(iconCount × 0.55)).
    static int requestedCount(const QSizeF& size, int iconCount);
    static BgGrid grid(const QSizeF& size, int count, double iconSize);

    // Shuffles the assets with a generator seeded with `seed`, cycles them to
    // the requested count, shuffles again and places them on the grid.
    static QList<BgIcon> compute(const QStringList& assets, std::uint32_t seed, int iconCount,
                                 double iconSize, const QSizeF& size);
    // Every cell of the grid gets an icon (a few more than `list` may be placed).
    static QList<BgIcon> placeOnJitteredGrid(const QStringList& list, AuthBgRandom& random,
                                             const QSizeF& size, double iconSize);

    // 1 at or past edge1, 0 at or before edge0, smooth in between; a step at
    // edge0 when edge1 is not above edge0.
    static double smoothstep(double edge0, double edge1, double value);
};
