#pragma once

class QWidget;

// Size queries every screen uses to adapt to its window. `context` is any
// widget of that window; without one, the active window is asked.
class ScreenSizeUtil {
public:
    // The window is at least 1024 logical pixels wide (breakpoint "DESKTOP").
    static bool isDesktopSize(const QWidget* context);
    static bool isMobile(const QWidget* context) { return !isDesktopSize(context); }
    // Whether to offer actions that appear on pointer hover.
    static bool hasHoverActions(const QWidget* context) { return isDesktopSize(context); }
    static double getScreenWidth(const QWidget* context);
    static double getScreenHeight(const QWidget* context);
    // An on-screen keyboard covers part of the window (a height that is not
    // a number counts as open).
    static bool isKeyboardOpening(const QWidget* context);
    // The shorter side of the window is below 600 logical pixels.
    static bool isPhone(const QWidget* context);

    // The same tests on given sizes.
    static bool isDesktopWidth(double width);
    static bool isPhoneSize(double width, double height);
};
