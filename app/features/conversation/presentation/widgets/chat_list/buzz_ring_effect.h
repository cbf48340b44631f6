#pragma once

#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QColor>
#include <QList>
#include <QRectF>

class QPainter;

// The platform's reduced-motion setting as the buzz controls read it. The desktop session
// exposes none to us, so animations are on unless something sets it.
extern const NotifierProvider<ValueNotifier<bool>> reducedMotionProvider;

// A buzzed conversation row: a coloured frame, three rings rippling out of it (one cycle
// per 1800 ms) and a sideways shake in the first 400 ms of every 2 s. The row list draws it
// (rows are painted, not widgets); these are the pieces of that drawing.
namespace BuzzRingEffect {

constexpr int shakePeriodMs = 2000;
constexpr int ripplePeriodMs = 1800;
constexpr int peckPeriodMs = 1200;
constexpr qreal cornerRadius = 6;
constexpr QRgb lightRingColor = 0xFFB797E0;

// Steps through `stops` over x in [0, 1], easing in and out between neighbours.
qreal interpolateStops(const QList<qreal>& stops, qreal x);
// Sideways offset in pixels at shake progress s (0..1 over 2 s).
qreal shakeOffsetAt(qreal s);
// The bird's tilt in degrees at peck progress x (0..1 over 1200 ms).
qreal peckAngleAt(qreal x);

struct Ring {
    qreal opacity = 0;
    qreal scale = 1;
};
// Ring `index` (0..2) at ripple progress v.
Ring ringAt(int index, qreal v);

QColor ringColor(bool dark);
// The frame around the row, and, unless `still`, its rings at `elapsedMs`.
void paintFrame(QPainter* painter, const QRectF& rect, const QColor& surface, bool dark);
void paintRings(QPainter* painter, const QRectF& rect, bool dark, qint64 elapsedMs);

} // namespace BuzzRingEffect

// The woodpecker beside a buzzing row's time: it pecks three times at the end of each cycle.
namespace BuzzPeckingBird {
constexpr char assetPath[] = "assets/svgs/buzz_woodpecker.svg";
constexpr int birdSize = 29;
// Draws the bird centred in `box` (it may overflow it), tilted for `elapsedMs` unless still.
void paint(QPainter* painter, const QRectF& box, qint64 elapsedMs, bool still, qreal dpr);
} // namespace BuzzPeckingBird
