/*
 * Checks how DeltaCursor orders pairs of time and id, reads ISO times into microseconds since the
 * epoch, and moves a sync floor forward. Times arrive as text and are compared as instants, with
 * the id as tie-breaker. The floor joins a later server time to the id already held locally.
 */
#include "core/types/delta_cursor.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(DeltaCursor, IsNewerComparesTimesThenIds) {
    struct Case {
        const char* candidateId;
        const char* candidateTime;
        const char* currentId;
        const char* currentTime;
        bool newer;
    };
    // A candidate whose time cannot be read is not newer, whatever its id, while a readable time
    // beats an unreadable one. An equal pair is not newer either, so the order is strict.
    const Case cases[] = {
        {"b", "2024-05-01T10:00:00.000000Z", "a", "2024-05-01T10:00:00.000000Z", true},
        {"a", "2024-05-01T10:00:00.000000Z", "a", "2024-05-01T10:00:00.000000Z", false},
        {"a", "2024-05-01T10:00:00.000000Z", "b", "2024-05-01T10:00:00.000000Z", false},
        {"a", "2024-05-01T10:00:00Z", "z", "not a time", true},
        {"z", "not a time", "a", "2024-05-01T10:00:00Z", false},
        {"z", "", "a", "", false},
        {"a", "2024-05-01T10:00:01Z", "z", "2024-05-01T10:00:00Z", true},
        {"z", "2024-05-01T09:59:59Z", "a", "2024-05-01T10:00:00Z", false},
        // Same instant written in two zones: ids decide.
        {"b", "2024-05-01T12:00:00+02:00", "a", "2024-05-01T10:00:00Z", true},
        // Microseconds count.
        {"a", "2024-05-01T10:00:00.000002Z", "b", "2024-05-01T10:00:00.000001Z", true},
        // Ids compare as text, not as numbers.
        {"9", "2024-05-01T10:00:00Z", "10", "2024-05-01T10:00:00Z", true},
        {"", "2024-05-01T10:00:00Z", "1", "2024-05-01T10:00:00Z", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeltaCursor::isNewer(c.candidateId, c.candidateTime, c.currentId, c.currentTime),
                  c.newer)
            << c.candidateId << "@" << c.candidateTime << " vs " << c.currentId << "@"
            << c.currentTime;
    }
}

TEST(DeltaCursor, ParsesTheIsoFormsServersWrite) {
    // Milliseconds times 1000 give microseconds, the unit parseMicros returns.
    const qint64 base =
        QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch() * 1000;
    EXPECT_EQ(DeltaCursor::parseMicros("2024-05-01T10:00:00Z"), base);
    EXPECT_EQ(DeltaCursor::parseMicros("2024-05-01 10:00:00Z"), base);
    EXPECT_EQ(DeltaCursor::parseMicros("2024-05-01T10:00:00.123456Z"), base + 123456);
    // The digits are a fraction of a second, so ".5" is 500000 microseconds and not 5.
    EXPECT_EQ(DeltaCursor::parseMicros("2024-05-01T10:00:00.5Z"), base + 500000);
    // 11:30 at +01:30 is 10:00 UTC. The next line checks an offset without a colon: 09:00 at -0100
    // is 10:00 UTC as well.
    EXPECT_EQ(DeltaCursor::parseMicros("2024-05-01T11:30:00+01:30"), base);
    EXPECT_EQ(DeltaCursor::parseMicros("2024-05-01T09:00:00-0100"), base);
    // A time without a zone is accepted; which instant it stands for is left open here.
    EXPECT_TRUE(DeltaCursor::parseMicros("2024-05-01T10:00:00").has_value());
    EXPECT_FALSE(DeltaCursor::parseMicros("2024-13-01T10:00:00Z").has_value());
    EXPECT_FALSE(DeltaCursor::parseMicros("yesterday").has_value());
}

TEST(DeltaCursor, GateFloorAdvancesOnlyToALaterServerTime) {
    const QDateTime later(QDate(2024, 5, 2), QTime(8, 0), QTimeZone::utc());
    const QDateTime earlier(QDate(2024, 4, 30), QTime(8, 0), QTimeZone::utc());
    const QString local = QStringLiteral("2024-05-01T10:00:00.000000Z");

    // The server's own text is returned unchanged, keeping its six decimals, and the local id "42"
    // stays beside it.
    auto floor =
        DeltaCursor::gateFloor(local, "42", later, QStringLiteral("2024-05-02T08:00:00.000000Z"));
    ASSERT_TRUE(floor.has_value());
    EXPECT_EQ(floor->first, QStringLiteral("2024-05-02T08:00:00.000000Z"));
    EXPECT_EQ(floor->second, QStringLiteral("42"));

    // Without the server's text the time is written in UTC.
    const QDateTime laterInYangon = later.toTimeZone(QTimeZone("Asia/Yangon"));
    // 14:30 in Yangon is 08:00 UTC, so the written floor must show 08:00 with a "Z" and three
    // decimals.
    floor = DeltaCursor::gateFloor(local, "42", laterInYangon, std::nullopt);
    ASSERT_TRUE(floor.has_value());
    EXPECT_EQ(floor->first, QStringLiteral("2024-05-02T08:00:00.000Z"));

    EXPECT_FALSE(DeltaCursor::gateFloor(local, "42", earlier, std::nullopt).has_value());
    // The same instant as `local`: an equal time is no advance and gives no floor.
    const QDateTime same(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
    EXPECT_FALSE(DeltaCursor::gateFloor(local, "42", same, std::nullopt).has_value());
    EXPECT_FALSE(DeltaCursor::gateFloor(local, "42", std::nullopt, std::nullopt).has_value());
    // Without a readable local time there is nothing to advance from, so even a later server time
    // gives no floor.
    EXPECT_FALSE(DeltaCursor::gateFloor("", "42", later, std::nullopt).has_value());
    EXPECT_FALSE(DeltaCursor::gateFloor("garbage", "42", later, std::nullopt).has_value());
}
