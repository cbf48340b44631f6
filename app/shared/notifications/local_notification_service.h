#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// How one notification is presented.
struct LocalNotificationDetails {
    bool presentAlert = true;
    bool presentBanner = true;
    // The system's default sound (the app's own sound is played separately).
    bool presentSound = true;
    bool presentBadge = false;
    QString interruptionLevel = QStringLiteral("active");
    // A picture file shown with the notification.
    std::optional<QString> attachmentPath;

    friend bool operator==(const LocalNotificationDetails&,
                           const LocalNotificationDetails&) = default;
};

// The operating system's notification centre. One process-wide instance (installed());
// tests install a recording fake.
class LocalNotificationService {
public:
    // Called with the payload text of a notification the user clicked.
    using ResponseCallback = std::function<void(const QString& payload)>;

    virtual ~LocalNotificationService() = default;

    // May run more than once; the latest callback receives the clicks.
    virtual QCoro::Task<void> initialize(ResponseCallback onResponse) = 0;
    // Shows a notification; one with the same `id` replaces it. Resumes once the service
    // accepted it; a failure of the service is thrown.
    virtual QCoro::Task<void> show(int id, QString title, QString body,
                                   LocalNotificationDetails details, QString payload) = 0;
    virtual QCoro::Task<void> cancel(int id) = 0;

    // The process-wide service: the desktop's notification server over D-Bus unless
    // another was installed.
    static std::shared_ptr<LocalNotificationService> installed();
    // Null goes back to the default on next use.
    static void install(std::shared_ptr<LocalNotificationService> service);
};
