/*
 * Checks isActiveNow() against a fixed `now`, so the edges of the five-minute window are tested to
 * the second.
 */
#include "core/socket/families/active_now_status.h"

#include <gtest/gtest.h>

TEST(ActiveNowStatus, ActiveOnlyWhenAvailableAndSeenWithinFiveMinutes) {
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    // The window covers 0 to 299 seconds: 300 is already too old, and -1, one second in the
    // future, does not count. Away and busy are inactive even when seen 10 seconds ago.
    const struct {
        PresenceStatus presence;
        std::optional<qint64> secondsAgo;
        bool active;
    } cases[] = {
        {PresenceStatus::available, 299, true},
        {PresenceStatus::available, 0, true},
        {PresenceStatus::available, 300, false},
        {PresenceStatus::available, -1, false},
        {PresenceStatus::available, std::nullopt, false},
        {PresenceStatus::away, 10, false},
        {PresenceStatus::busy, 10, false},
    };
    for (const auto& c : cases) {
        ActiveNowStatus status;
        status.presenceStatus = c.presence;
        if (c.secondsAgo) {
            status.lastActiveAt = now.addSecs(-*c.secondsAgo);
        }
        EXPECT_EQ(status.isActiveNow(now), c.active)
            << presenceStatusKey(c.presence).toStdString() << " "
            << (c.secondsAgo ? *c.secondsAgo : -999);
    }
}
