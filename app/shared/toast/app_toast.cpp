/*
 * Shows one toast at a time through a replaceable overlay service and closes it by a timer.
 * showToast drops repeats, builds a request from the theme, shows it, and queues a step that
 * dismisses the previous toast and starts the new one's timer. Everything shares one ToastState;
 * timers and user callbacks compare their captured handle with liveToast before they act, since
 * another toast may have taken over. There is no locking, so calls belong on the UI thread.
 */
#include "shared/toast/app_toast.h"

#include "core/session/app_keys.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/overlay_toast_service.h"

#include "framework/async/real_time_source.h"
#include "framework/async/time_source.h"
#include "framework/navigation/navigator.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPair>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kSessionExpired = QStringLiteral("Session expired. Please login again.");

// liveToast and liveMessage are set and cleared together; liveTimer is set later, from the queued
// step, so a live toast can briefly have no timer.
struct ToastState {
    // Context of timers and deferred steps.
    QObject anchor;
    std::unique_ptr<OverlayToastService> defaultService;
    // Null selects defaultService. A replacement is not owned and must stay alive while it is set.
    ToastOverlayService* service = nullptr;
    TimeSource* time = nullptr;

    std::optional<ToastHandle> liveToast;
    std::optional<QString> liveMessage;
    std::optional<TimeSource::TimerId> liveTimer;
    // A timer id is cancelled on the clock that issued it, whichever clock is current.
    TimeSource* liveTimerSource = nullptr;

    QHash<QString, QDateTime> lastShownAt;
    QList<QPair<const void*, Qt::Alignment>> alignmentClaims;
};

ToastState& state() {
    static auto* s = new ToastState;
    return *s;
}

TimeSource& clock() {
    ToastState& s = state();
    return s.time ? *s.time : static_cast<TimeSource&>(RealTimeSource::instance());
}

void cancelLiveTimer() {
    ToastState& s = state();
    if (s.liveTimer && s.liveTimerSource) {
        s.liveTimerSource->cancel(*s.liveTimer);
    }
    s.liveTimer.reset();
    s.liveTimerSource = nullptr;
}

// The live toast goes at once; a toast whose timer belongs to a clock that is
// being replaced would otherwise never close.
void dropLiveToast() {
    ToastState& s = state();
    cancelLiveTimer();
    if (s.liveToast) {
        AppToast::overlayService().dismiss(*s.liveToast);
    }
    s.liveToast.reset();
    s.liveMessage.reset();
}

// The most recent claim wins.
Qt::Alignment currentAlignment() {
    const auto& claims = state().alignmentClaims;
    return claims.isEmpty() ? (Qt::AlignTop | Qt::AlignRight) : claims.last().second;
}

// The theme at the navigator; none before the first screen exists.
const AppThemeData* navigatorTheme() {
    return navigatorKey.currentState() ? &ThemeController::instance().theme() : nullptr;
}

void releaseIfClosed(ToastHandle handle) {
    // Deferred: the service finishes removing the toast first.
    QMetaObject::invokeMethod(
        &state().anchor,
        [handle] {
            ToastState& s = state();
            // A tap need not close the toast: if the service still contains it, its state and
            // timer stay.
            if (s.liveToast == handle && !AppToast::overlayService().contains(handle)) {
                cancelLiveTimer();
                s.liveToast.reset();
                s.liveMessage.reset();
            }
        },
        Qt::QueuedConnection);
}

void showToast(bool isError, bool isSuccess, const QString& message, const QString& subtitle,
               const QString& icon) {
    ToastState& s = state();
    // The text now on screen is not shown again, however long it has been up; the dedup window
    // covers toasts that have since gone.
    if (s.liveMessage == message) {
        return;
    }
    // A true result also records the message, so this comes last, when the toast is certain to be
    // shown.
    if (!AppToast::reserveDedupSlot(message, clock().now())) {
        return;
    }

    const AppThemeData* theme = navigatorTheme();
    const bool dark = theme && theme->isDark();
    const ToastKind kind =
        isError ? ToastKind::error : (isSuccess ? ToastKind::success : ToastKind::info);
    QColor accent;
    QColor titleColor;
    switch (kind) {
    case ToastKind::error:
        accent = QColor::fromRgba(0xFFEF4444);
        titleColor = accent;
        break;
    case ToastKind::success:
        accent = theme ? theme->colors.success : QColor::fromRgba(0xFF4CAF50);
        titleColor = accent;
        break;
    case ToastKind::info:
        accent = theme ? theme->colors.accent : QColor::fromRgba(0xFF1D2AA6);
        titleColor = dark ? QColor(Qt::white) : QColor::fromRgba(0xFF1D2AA6);
        break;
    }
    // dark is true only when there is a theme, so the pointer is not null where it is
    // dereferenced.
    const QColor subtitleColor =
        dark ? theme->colorScheme.onSurfaceVariant() : QColor::fromRgba(0xFF6B7280);

    ToastRequest request;
    request.alignment = currentAlignment();
    request.background = theme ? theme->colorScheme.surface : QColor(Qt::white);
    request.cornerRadius = 5;
    request.borderColor = accent;
    request.borderWidth = 1;
    request.title = ToastText{message, 14, 600, titleColor};
    if (!subtitle.isEmpty()) {
        request.description = ToastText{subtitle, 13, 400, subtitleColor};
    }
    request.foreground = accent;
    request.primary = accent;
    request.iconAsset = icon;
    request.kind = kind;
    request.onTap = releaseIfClosed;
    request.onClosedByUser = releaseIfClosed;

    const ToastHandle handle = AppToast::overlayService().show(request);
    cancelLiveTimer();
    // Only remembered here; the old toast stays up until the queued step, so the two overlap
    // rather than leave a gap.
    const std::optional<ToastHandle> previous = s.liveToast;
    s.liveToast = handle;
    s.liveMessage = message;

    // Test machines that read the screen slowly may keep toasts longer; never shorter.
    static const int minimumMs = qEnvironmentVariableIntValue("VELMORA_TOAST_MIN_MS");
    // An unset or non-numeric variable reads as 0 and leaves the normal duration; a value of 10000
    // raises anything shorter to 10000. It is read once per process.
    const int durationMs = std::max(isError ? AppToast::kErrorMs : AppToast::kDefaultMs, minimumMs);
    // After the new toast's first frame: the old one goes, the new one's timer starts.
    QMetaObject::invokeMethod(
        &s.anchor,
        [handle, previous, durationMs] {
            // With A and then B shown before the event loop runs, A's step finds B live, dismisses
            // A and starts no timer; B's step then dismisses A again and times B. A service can
            // thus be asked to dismiss a handle it no longer has.
            ToastState& st = state();
            ToastOverlayService& service = AppToast::overlayService();
            if (previous) {
                service.dismiss(*previous);
            }
            // An empty liveToast also differs from the handle, so a toast dropped or closed in the
            // meantime ends here too.
            if (st.liveToast != handle) {
                // A newer toast replaced this one before it was drawn.
                service.dismiss(handle);
                return;
            }
            TimeSource& time = clock();
            st.liveTimerSource = &time;
            st.liveTimer = time.singleShot(durationMs, &st.anchor, [handle] {
                ToastState& now = state();
                if (now.liveToast != handle) {
                    return;
                }
                // Cleared before dismiss, so code that dismiss runs already finds no live toast.
                now.liveToast.reset();
                now.liveMessage.reset();
                now.liveTimer.reset();
                now.liveTimerSource = nullptr;
                AppToast::overlayService().dismiss(handle);
            });
        },
        Qt::QueuedConnection);
}

} // namespace

void AppToast::show(const QString& message, const Options& options) {
    // This exact text is shown only through showSessionExpired, which skips this check but not the
    // repeat checks in showToast.
    if (message == kSessionExpired) {
        return;
    }
    showToast(options.isError, options.isSuccess, message, options.subtitle,
              options.leadingIconSvg);
}

void AppToast::showSessionExpired() {
    showToast(true, false, kSessionExpired, {}, {});
}

void AppToast::claimAlignment(const void* owner) {
    // Removing the earlier claim keeps one per owner and moves a renewed claim to the end, where
    // it wins. After A, B and A again, A decides; once A releases, B does.
    releaseAlignment(owner);
    state().alignmentClaims.append({owner, Qt::AlignTop | Qt::AlignLeft});
}

void AppToast::releaseAlignment(const void* owner) {
    state().alignmentClaims.removeIf([owner](const auto& claim) { return claim.first == owner; });
}

bool AppToast::reserveDedupSlot(const QString& message, const QDateTime& now) {
    auto& shown = state().lastShownAt;
    for (auto it = shown.begin(); it != shown.end();) {
        const qint64 ageUs = it.value().msecsTo(now) * 1000;
        // An age equal to the window has expired. A negative age means the clock went back: an
        // entry stamped at 5 s with now at 4 s gives -1000000 and is dropped.
        if (ageUs >= kDedupWindowUs || ageUs < 0) {
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
    // A refused repeat leaves the old time in place, so the window runs from the last toast shown,
    // not the last attempt.
    if (shown.contains(message)) {
        return false;
    }
    shown.insert(message, now);
    return true;
}

void AppToast::setOverlayService(ToastOverlayService* service) {
    // Comes before the switch because the dismissal goes through overlayService(), which must
    // still return the service that showed the toast.
    dropLiveToast();
    state().service = service;
}

void AppToast::setTimeSource(TimeSource* time) {
    dropLiveToast();
    // Times of another clock say nothing about this one's.
    state().lastShownAt.clear();
    // Null goes back to RealTimeSource.
    state().time = time;
}

ToastOverlayService& AppToast::overlayService() {
    ToastState& s = state();
    if (s.service) {
        return *s.service;
    }
    if (!s.defaultService) {
        s.defaultService = std::make_unique<OverlayToastService>();
    }
    return *s.defaultService;
}
