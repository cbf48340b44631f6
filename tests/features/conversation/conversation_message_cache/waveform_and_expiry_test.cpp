/*
 * Checks two small repositories on the same fixture database: one keeps audio waveforms as
 * comma-separated text, the other keeps the clocks of expiring messages. Values are written
 * through a repository or its DAO and read back, which shows what is clamped, refused, replaced or
 * left alone. A failing database must show up as an empty result and a log line. The clock
 * entity's own arithmetic is tested without storage, by passing in the time to judge.
 */
#include "message_cache_fixture.h"

#include "features/conversation/data/datasources/audio_waveform_repository.h"
#include "features/conversation/data/datasources/message_expiry_repository.h"
#include "features/conversation/data/db/audio_waveforms_dao.h"
#include "features/conversation/data/db/message_expiries_dao.h"
#include "features/conversation/domain/entities/message_expiry_state.h"

namespace {

class WaveformAndExpiryTest : public MessageCacheFixture {
protected:
    // Takes the fixture's clock because save() stamps the row itself. The expiry repository below
    // needs none, as its callers pass the start time.
    AudioWaveformRepository waveforms() {
        return AudioWaveformRepository(db->audioWaveformsDao(), &time);
    }
    MessageExpiryRepository clocks() { return MessageExpiryRepository(db->messageExpiriesDao()); }
};

TEST_F(WaveformAndExpiryTest, StoredWaveformsDecodeClampedOrNotAtAll) {
    struct Case {
        const char* stored;
        std::optional<QList<int>> read;
    };
    // Numbers outside 0 to 100 are pulled to the nearest end, so -5 becomes 0 and 150 becomes 100.
    // A part that is no number, including the gap in "1,,2", discards the whole waveform rather
    // than shortening it.
    const Case cases[] = {
        {"3,40,100", QList<int>{3, 40, 100}},
        {"-5,50,150", QList<int>{0, 50, 100}},
        {"3,x,5", std::nullopt},
        {"", std::nullopt},
        {"1,,2", std::nullopt},
    };
    AudioWaveformRepository repository = waveforms();
    for (const Case& c : cases) {
        // Written through the DAO, so the text reaches the table unchecked. Reusing the id "a"
        // overwrites the previous case.
        awaitMsg(db->audioWaveformsDao().upsert("a", QString::fromUtf8(c.stored), startTime()));
        EXPECT_EQ(awaitMsg(repository.findByAttachmentId("a")), c.read) << c.stored;
    }
    EXPECT_FALSE(awaitMsg(repository.findByAttachmentId("never-saved")).has_value());
}

TEST_F(WaveformAndExpiryTest, SaveReplacesRemoveAndClearDelete) {
    AudioWaveformRepository repository = waveforms();
    DevLogCapture log;
    awaitMsg(repository.save({1, 2, 3}, "a"));
    awaitMsg(repository.save({}, "a")); // nothing stored, the earlier one stays
    EXPECT_EQ(awaitMsg(repository.findByAttachmentId("a")), (QList<int>{1, 2, 3}));
    time.advance(5000);
    awaitMsg(repository.save({7, 8}, "a"));
    // The second save replaces the time along with the samples: after 5000 ms the row is dated
    // five seconds past the start.
    EXPECT_EQ(*awaitMsg(db->audioWaveformsDao().findByAttachmentId("a")),
              (AudioWaveformRow{"a", "7,8", startTime().addSecs(5)}));
    awaitMsg(repository.save({9}, "b"));
    awaitMsg(repository.remove("a"));
    EXPECT_FALSE(awaitMsg(repository.findByAttachmentId("a")).has_value());
    EXPECT_TRUE(awaitMsg(repository.findByAttachmentId("b")).has_value());
    awaitMsg(repository.clear());
    EXPECT_EQ(countRows("SELECT COUNT(*) FROM audio_waveforms"), 0);
    // Three upserts for four saves confirm that the empty save never reached the DAO. clear()
    // leaves no line of its own in this list.
    EXPECT_EQ(log.lines,
              QStringList({"AudioWaveformsDao: [AudioWaveformsDao] upsert attachmentId=a",
                           "AudioWaveformsDao: [AudioWaveformsDao] upsert attachmentId=a",
                           "AudioWaveformsDao: [AudioWaveformsDao] upsert attachmentId=b",
                           "AudioWaveformsDao: [AudioWaveformsDao] delete attachmentId=a"}));
}

TEST_F(WaveformAndExpiryTest, RepositoriesNeverThrow) {
    AudioWaveformRepository repository = waveforms();
    MessageExpiryRepository expiries = clocks();
    // Comes after both repositories are built, so that the failures arise in the calls and not
    // during construction.
    breakDatabase();
    DevLogCapture log;
    awaitMsg(repository.save({1}, "a"));
    EXPECT_FALSE(awaitMsg(repository.findByAttachmentId("a")).has_value());
    awaitMsg(repository.clear());
    // A caller can tell a failed start by the missing value, whereas a failed list read looks the
    // same as a conversation without clocks.
    EXPECT_FALSE(awaitMsg(expiries.startClock("m", "c1", startTime(), 60)).has_value());
    EXPECT_TRUE(awaitMsg(expiries.clocksForConversation("c1")).isEmpty());
    awaitMsg(expiries.markFired("m"));
    const QStringList expected = {"AudioWaveformRepository: Waveform save failed for a",
                                  "AudioWaveformRepository: Waveform lookup failed for a",
                                  "AudioWaveformRepository: Waveform clear failed",
                                  "MessageExpiryRepository: Clock start failed for m",
                                  "MessageExpiryRepository: Clock read failed for c1",
                                  "MessageExpiryRepository: Clock fire-mark failed for m"};
    ASSERT_EQ(log.lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(log.lines[i].startsWith(expected[i])) << log.lines[i].toStdString();
    }
}

TEST_F(WaveformAndExpiryTest, FirstClockWinsAndComesBackInWholeSeconds) {
    MessageExpiryRepository expiries = clocks();
    const QDateTime started = startTime().addMSecs(750);
    const std::optional<ExpiringMessage> first =
        awaitMsg(expiries.startClock("m1", "c1", started, 60));
    ASSERT_TRUE(first.has_value());
    // The fraction is cut off, not rounded: a start at 750 ms comes back as startTime() itself,
    // where rounding would give one second later.
    EXPECT_EQ(*first, (ExpiringMessage{"m1", "c1", 60, startTime(), false}));

    // A repeated start is no update. Its later start and its 5-second window are both ignored, and
    // the stored clock is returned.
    const std::optional<ExpiringMessage> again =
        awaitMsg(expiries.startClock("m1", "c1", startTime().addSecs(100), 5));
    EXPECT_EQ(again, first);

    awaitMsg(expiries.startClock("m2", "c1", startTime(), 1));
    awaitMsg(expiries.startClock("m3", "other", startTime(), 1));
    awaitMsg(expiries.markFired("m1"));
    QList<ExpiringMessage> list = awaitMsg(expiries.clocksForConversation("c1"));
    // Sorted here so that the checks by index do not depend on the order the repository returns.
    std::sort(list.begin(), list.end(),
              [](const auto& a, const auto& b) { return a.messageId < b.messageId; });
    ASSERT_EQ(list.size(), 2);
    // Firing changes the flag and nothing else. m3 is absent because it belongs to "other", which
    // is why two clocks are expected.
    EXPECT_EQ(list[0], first->copyWith(true));
    EXPECT_EQ(list[1].messageId, "m2");
    EXPECT_TRUE(awaitMsg(expiries.clocksForConversation("nothing")).isEmpty());

    // Later starts leave the fired flag alone too.
    EXPECT_TRUE(awaitMsg(expiries.startClock("m1", "c1", startTime(), 60))->isFired);

    MessageExpiryState state;
    // The map is keyed by message id, and asking for an id that it lacks gives no value.
    state = state.copyWith({{"m2", list[1]}});
    EXPECT_EQ(state.clockFor("m2"), list[1]);
    EXPECT_FALSE(state.clockFor("m1").has_value());
}

TEST_F(WaveformAndExpiryTest, ClockArithmetic) {
    const QDateTime s = startTime();
    const ExpiringMessage clock{"m", "c", 60, s, false};
    struct Case {
        qint64 afterMs;
        bool due;
        qint64 remainingMs;
        double fraction;
    };
    // The clock falls due exactly at the end of its window: at 59999 ms one millisecond remains,
    // at 60000 it is due. The remaining time then stops at 0, so 90000 gives 0 and not -30000.
    const Case cases[] = {
        {0, false, 60000, 1.0}, {30000, false, 30000, 0.5}, {59999, false, 1, 1.0 / 60000},
        {60000, true, 0, 0.0},  {90000, true, 0, 0.0},
    };
    for (const Case& c : cases) {
        const QDateTime now = s.addMSecs(c.afterMs);
        EXPECT_EQ(clock.isDueAt(now), c.due) << c.afterMs;
        EXPECT_EQ(clock.remainingAt(now).count(), c.remainingMs) << c.afterMs;
        EXPECT_DOUBLE_EQ(clock.remainingFractionAt(now), c.fraction) << c.afterMs;
    }
    EXPECT_EQ(clock.expiresAt(), s.addSecs(60));

    const ExpiringMessage fired = clock.copyWith(true);
    // A fired clock is never due again, even 600 seconds on, which keeps it from firing twice. The
    // remaining time ignores the flag: 60 minus 20 seconds leaves 40000 ms.
    EXPECT_FALSE(fired.isDueAt(s.addSecs(600)));
    EXPECT_EQ(fired.remainingAt(s.addSecs(20)).count(), 40000);

    // A window of 0 seconds means no expiry: it is never due, and the fraction is 0.0 instead of a
    // division by zero.
    const ExpiringMessage noWindow{"m", "c", 0, s, false};
    EXPECT_FALSE(noWindow.isDueAt(s.addSecs(600)));
    EXPECT_EQ(noWindow.remainingFractionAt(s), 0.0);
    // Before its start the bar stays full.
    EXPECT_EQ(clock.remainingFractionAt(s.addSecs(-10)), 1.0);
}

} // namespace
