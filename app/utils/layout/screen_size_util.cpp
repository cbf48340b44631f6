/*
 * Answers size questions by finding the window of a widget, reading its current width and height,
 * and applying fixed limits to them. Nothing is cached, so each call reflects the size at that
 * moment.
 */
#include "utils/layout/screen_size_util.h"

#include "utils/layout/responsive_breakpoints.h"
#include "utils/layout/view_insets.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QWidget* windowOf(const QWidget* context) {
    if (context) {
        return context->window();
    }
    // This can be null when no window is active; the sizes then read 0, which counts as a phone
    // and not as a desktop.
    return QApplication::activeWindow();
}

} // namespace

bool ScreenSizeUtil::isDesktopWidth(double width) {
    // An empty result never equals the name, so 1023.5 or NaN is not desktop.
    return ResponsiveBreakpoints::breakpointFor(width) == QStringLiteral("DESKTOP");
}

bool ScreenSizeUtil::isPhoneSize(double width, double height) {
    // std::min with a NaN depends on the argument order, so NaN is ruled out first.
    if (std::isnan(width) || std::isnan(height)) {
        return false;
    }
    return std::min(width, height) < 600;
}

bool ScreenSizeUtil::isDesktopSize(const QWidget* context) {
    return isDesktopWidth(getScreenWidth(context));
}

double ScreenSizeUtil::getScreenWidth(const QWidget* context) {
    const QWidget* window = windowOf(context);
    return window ? window->width() : 0;
}

double ScreenSizeUtil::getScreenHeight(const QWidget* context) {
    const QWidget* window = windowOf(context);
    return window ? window->height() : 0;
}

bool ScreenSizeUtil::isKeyboardOpening(const QWidget*) {
    const double height = ViewInsets::instance().keyboardHeight();
    return std::isnan(height) || height != 0;
}

bool ScreenSizeUtil::isPhone(const QWidget* context) {
    return isPhoneSize(getScreenWidth(context), getScreenHeight(context));
}
