#pragma once

#include <QDateTime>
#include <QString>

class TimeSource;
class ToastOverlayService;

// The one way the application shows a toast: at most one on screen (a new one
// replaces it), the same text not twice within 2 s, at the top right unless a
// full-screen view claims the corner. Callable from anywhere on the UI thread,
// with or without a screen.
class AppToast {
public:
    struct Options {
        bool isError = false;
        bool isSuccess = false;
        // An icon asset path drawn in the toast's accent colour.
        QString leadingIconSvg;
        QString subtitle;
    };

    // Error wins over success; neither is an info toast. The session-expired
    // text is dropped here: showSessionExpired() alone shows it.
    static void show(const QString& message, const Options& options);
    static void show(const QString& message) { show(message, Options()); }
    // "Session expired. Please login again." as an error toast.
    static void showSessionExpired();

    // While `owner` holds the newest claim, toasts appear at the top left.
    static void claimAlignment(const void* owner);
    static void releaseAlignment(const void* owner);

    // True (and recorded) when `message` may be shown at `now`; false when the
    // same text was shown less than 2 s earlier.
    static bool reserveDedupSlot(const QString& message, const QDateTime& now);

    // The service and the clock in use; null restores the application's
    // (the navigator's overlay and the real clock). Changing either removes
    // the live toast; a new clock also forgets which texts showed recently.
    static void setOverlayService(ToastOverlayService* service);
    static void setTimeSource(TimeSource* time);
    static ToastOverlayService& overlayService();

    static constexpr int kErrorMs = 2000;
    static constexpr int kDefaultMs = 1500;
    static constexpr qint64 kDedupWindowUs = 2'000'000;
};
