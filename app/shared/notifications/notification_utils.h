#pragma once

#include "shared/enums/notification_sound.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ProviderContainer;
class QWidget;
class TimeSource;

// Clicked notifications as they arrive: each carries the clicked notification's payload.
class NotificationResponseStream : public QObject {
    Q_OBJECT
public:
    static NotificationResponseStream& instance();

signals:
    void responded(const QString& payload);
};

// Desktop notifications and the app's own notification sounds: shows push messages as
// notifications (not for the conversation on screen), plays the chosen sound, and takes a
// click to the conversation it is about. Everything runs on the UI thread; the service is
// the installed LocalNotificationService, sounds go through NotificationSoundPlayer.
class NotificationUtils {
public:
    static constexpr char logName[] = "NotificationUtils";

    // Sets up the notification service (clicks go to the response stream) and starts the
    // image cache prune without waiting for it. Safe to run again.
    static QCoro::Task<void> initialize();
    // Routes every click from the response stream; started once.
    static void startListeningToTaps();
    // Nothing to ask on the Linux desktop: its notification server needs no permission.
    static QCoro::Task<void> requestPermissions();

    // Shows a push (unless it is about the open conversation) and plays the chosen sound.
    // A failure of the notification service reaches the caller.
    static QCoro::Task<void> showNotificationWithActions(QString body, QJsonObject payload,
                                                         QString title,
                                                         std::optional<QString> imageUrl = {});
    // Withdraws the notification shown for a payload with this `id`; failures are logged.
    static QCoro::Task<void> cancelForPushId(QString pushId);

    // The chosen sound unless sounds are off.
    static QCoro::Task<void> playSelectedSound();
    // The buzz sound unless sounds are off.
    static QCoro::Task<void> playBuzzSound();
    // The chosen sound, or nothing when sounds are off.
    static std::optional<NotificationSound> selectedSound();

    // Takes a clicked notification's payload to its conversation, or to the
    // notifications section.
    static void navigateFromPayload(const QString& payloadText);

    // Whether the push is about the conversation on screen (`active_chat_slug`) while the
    // window is the active one.
    static bool isSuppressed(const QJsonObject& payload);
    // The conversation slug a payload is about, for suppression.
    static std::optional<QString> suppressionSlug(const QJsonObject& payload);
    // Stable for a payload `id` within the process; otherwise the next counter value.
    static int notificationIdFor(const QJsonObject& payload);

    // The cached picture file for an image address, downloading it first when needed;
    // nothing when there is no usable picture. One download per picture at a time.
    static QCoro::Task<std::optional<QString>> resolveImageFile(std::optional<QString> imageUrl);
    // Deletes cached pictures older than 7 days; resumes once done.
    static QCoro::Task<void> pruneImageCache();
    // "noti_images" in the user's cache folder, kept 0700: a folder or file there that is a
    // symbolic link or belongs to another user is never used.
    static QString imageCacheDir();

    // FNV-1a 32-bit over the UTF-16 units, lower-case hexadecimal.
    static QString stableHash(const QString& text);
    // ".jpg", ".jpeg", ".png" or ".gif" (lower case) from the path's last dot, else empty.
    static QString imageExtension(const QString& path);
    // Whether the notification centre can show the file as a picture.
    static bool isAttachableImage(const QString& filePath);

    // Whether the window is the active one; empty: always (the default, so the open
    // conversation alone decides). Start-up installs the application's state.
    static void setWindowActiveSource(std::function<bool()> isActive);

    // The clock of the downloads and the prune; null: the real one.
    static void setTimeSource(TimeSource* time);
    // Where a click looks for the session: by default the navigator's session container
    // (null while no navigator is mounted).
    static void setTapContainerSource(std::function<ProviderContainer*()> source);
    // The screen a click opens its conversation from (its size picks the layout): by
    // default the root navigator.
    static void setTapContextSource(std::function<QWidget*()> source);
};
