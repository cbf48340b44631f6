/*
 * Stands in for the notification centre and the sound player, and keeps what it is told in public
 * members that a test reads back. The code under test first hands over its click callback through
 * initialize, then shows and cancels; the test plays the user by calling click with a payload. The
 * shown and cancelled lists only grow, while the visible map follows what would still be on
 * screen.
 */
#pragma once

#include "shared/notifications/local_notification_service.h"
#include "shared/notifications/notification_sound_player.h"

#include <QStringList>

#include <map>
#include <stdexcept>
#include <vector>

// The notification centre as a list: what was shown (same id replaces), what was
// cancelled, and the click callback to press a notification with.
class RecordingNotificationService final : public LocalNotificationService {
public:
    struct Shown {
        int id = 0;
        QString title;
        QString body;
        LocalNotificationDetails details;
        QString payload;
    };

    QCoro::Task<void> initialize(ResponseCallback onResponse) override {
        ++initializeCount;
        callback = std::move(onResponse);
        co_return;
    }
    QCoro::Task<void> show(int id, QString title, QString body, LocalNotificationDetails details,
                           QString payload) override {
        // The throw comes before anything is recorded, so a refused notification is in neither
        // shown nor visible. Inside a coroutine the exception reaches the caller when it awaits
        // the task.
        if (failShow) {
            throw std::runtime_error("notification centre refused");
        }
        Shown entry{id, title, body, details, payload};
        shown.push_back(entry);
        // Showing id 7 twice leaves two entries in shown and one in visible, the later one.
        visible[id] = entry;
        co_return;
    }
    QCoro::Task<void> cancel(int id) override {
        cancelled.push_back(id);
        // Erasing an id that is not visible does nothing, but the call still counts in cancelled.
        visible.erase(id);
        co_return;
    }

    void click(const QString& payload) const {
        // Until a callback is stored, a click does nothing.
        if (callback) {
            callback(payload);
        }
    }

    int initializeCount = 0;
    bool failShow = false;
    ResponseCallback callback;
    std::vector<Shown> shown;
    std::map<int, Shown> visible;
    std::vector<int> cancelled;
};

class RecordingSoundPlayer final : public NotificationSoundPlayer {
public:
    void play(const QString& assetPath) override { played.append(assetPath); }
    QStringList played;
};
