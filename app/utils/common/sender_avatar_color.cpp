/*
 * Derives a colour from a name: the sum of its UTF-16 code units picks a hue, and fixed saturation
 * and lightness complete it before the conversion to RGB. The sum ignores order, so "AB" and "BA"
 * share a colour.
 */
#include "utils/common/sender_avatar_color.h"

#include <cmath>

namespace {

constexpr double kSaturation = 0.55;
constexpr double kLightness = 0.42;

int channel(double value) {
    return int(std::lround(value * 255.0));
}

// HSL to RGB with each channel rounded to the nearest step, so a colour never
// depends on how a toolkit stores intermediate precision.
QColor fromHsl(double hue, double saturation, double lightness) {
    // With the constants above, chroma is 0.84 * 0.55 = 0.462 and match 0.42 - 0.231 = 0.189, so
    // channels lie between 48 and 166.
    const double chroma = (1.0 - std::abs(2.0 * lightness - 1.0)) * saturation;
    const double secondary = chroma * (1.0 - std::abs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double match = lightness - chroma / 2.0;
    double r = 0;
    double g = 0;
    double b = 0;
    // Expects a hue from 0 to below 360, which the caller's fmod provides.
    if (hue < 60.0) {
        r = chroma, g = secondary;
    } else if (hue < 120.0) {
        r = secondary, g = chroma;
    } else if (hue < 180.0) {
        g = chroma, b = secondary;
    } else if (hue < 240.0) {
        g = secondary, b = chroma;
    } else if (hue < 300.0) {
        r = secondary, b = chroma;
    } else {
        r = chroma, b = secondary;
    }
    return QColor(channel(r + match), channel(g + match), channel(b + match));
}

} // namespace

QColor senderAvatarColor(const QString& name) {
    if (name.isEmpty()) {
        return QColor::fromRgba(0xFF4F46E5);
    }
    double sum = 0;
    for (const QChar c : name) {
        sum += c.unicode();
    }
    // "A" is 65: 65 * 137.508 = 8938.02, which leaves a hue of 298.02.
    return fromHsl(std::fmod(sum * 137.508, 360.0), kSaturation, kLightness);
}
