/*
 * Turns logical sizes into whole physical pixels, and percentages into logical lengths that follow
 * the window's current size.
 */
#include "utils/layout/dimensions_extension.h"

#include "utils/layout/screen_size_util.h"

#include <QGuiApplication>
#include <QWidget>

#include <cmath>

std::optional<int> DimensionsExtension::decodePx(double devicePixelRatio,
                                                 std::optional<double> size) {
    if (!size || !std::isfinite(*size) || *size <= 0) {
        return std::nullopt;
    }
    // 100.5 at a ratio of 1.5 is 150.75 and gives 151; a very small size can still round to 0.
    return static_cast<int>(std::lround(*size * devicePixelRatio));
}

std::optional<int> DimensionsExtension::decodePx(const QWidget* context,
                                                 std::optional<double> size) {
    // Without a widget the application-wide ratio is used.
    const double ratio = context ? context->devicePixelRatioF() : qApp->devicePixelRatio();
    return decodePx(ratio, size);
}

double DimensionsExtension::heightPercent(const QWidget* context, double percent) {
    return ScreenSizeUtil::getScreenHeight(context) * percent / 100.0;
}

double DimensionsExtension::widthPercent(const QWidget* context, double percent) {
    return ScreenSizeUtil::getScreenWidth(context) * percent / 100.0;
}
