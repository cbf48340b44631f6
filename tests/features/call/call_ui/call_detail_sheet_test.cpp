/*
 * Drives the call detail sheet against a fake backend, a fake audio player and a clock that the
 * tests move by hand. DetailHarness registers the replies, open() raises the sheet and waits for
 * its first page, openFirstCall() moves on to a call page, and recordingsShown() tells when the
 * clips there can be read. The steps have to run in that order, because each one uses pointers
 * that the step before has waited for. Two further tests need no sheet and check the text and
 * progress functions with tables of cases. The player state lives in the container, so it can
 * still be read after the sheet is gone.
 */
#include "call_history_ui_harness.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/tables/paginated_list_view.h"
#include "common_widget/views/async_value_widget.h"
#include "core/audio/audio_clip.h"
#include "features/call/presentation/widgets/call_action_disc.h"
#include "features/call/presentation/widgets/call_detail_sheet.h"

#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

using std::chrono::milliseconds;

namespace {

QJsonObject callRow(int id, const QString& peerId, const QString& name, const QString& number) {
    QJsonObject row{{"id", id},         {"direction", "inbound"},
                    {"answered", true}, {"start", "2026-12-01T09:30:00Z"},
                    {"duration", 90},   {"peer_number", number}};
    // Without a peer id the row carries no peer object at all, not one with empty fields.
    if (!peerId.isEmpty()) {
        row.insert("peer", QJsonObject{{"id", peerId}, {"name", name}});
    }
    return row;
}

CallLogEntry entryOf(const QString& id, const QString& peerId, const QString& name,
                     const QString& number) {
    CallLogEntry entry;
    entry.id = id;
    entry.peerId = peerId;
    entry.name = name;
    entry.peerNumber = number;
    entry.startedAt = QDateTime::fromString("2026-12-01T09:30:00Z", Qt::ISODate).toLocalTime();
    return entry;
}

// Recordings of call 7: one stored (playable), one still processing.
QJsonObject detailOf7() {
    QJsonObject call = callRow(7, "u-5", "Aung Aung", "0977123456");
    // rec-1 runs from 09:30:05 to 09:31:35, which is 90 s and reads "01:30"; rec-2 lasts 10 s.
    // rec-3 has neither times nor a file_url, so its play disc is expected to be disabled.
    call.insert("recordings",
                QJsonArray{QJsonObject{{"id", "rec-1"},
                                       {"status", "stored"},
                                       {"recording_started_at", "2026-12-01T09:30:05Z"},
                                       {"recording_ended_at", "2026-12-01T09:31:35Z"},
                                       {"file_url", "https://files.example/rec-1.wav"}},
                           QJsonObject{{"id", "rec-2"},
                                       {"status", "stored"},
                                       {"recording_started_at", "2026-12-01T09:32:00Z"},
                                       {"recording_ended_at", "2026-12-01T09:32:10Z"},
                                       {"file_url", "https://files.example/rec-2.wav"}},
                           QJsonObject{{"id", "rec-3"}, {"status", "processing"}}});
    return QJsonObject{{"data", call}};
}

struct DetailHarness : CallHistoryUiHarness {
    // The replies are in place before open() can trigger a request. Call 7 comes first in the list
    // because openFirstCall() clicks the first card and 7 is the id with a detail reply.
    DetailHarness() {
        api.backend.onJson(
            "GET", "/calls/history", 200,
            QJsonObject{{"data", QJsonArray{callRow(7, "u-5", "Aung Aung", "0977123456"),
                                            callRow(6, "u-5", "Aung Aung", "0977123456")}},
                        {"meta", QJsonObject{{"offset", 0}, {"total", 2}}}});
        api.backend.onJson("GET", "/calls/history/7", 200, detailOf7());
    }

    void open(const CallLogEntry& entry) {
        showCallDetailSheet(home, container, entry);
        // The sheet is looked up again on each poll. A failed ASSERT in here returns from open(),
        // not from the calling test.
        ASSERT_TRUE(settleUntil([this] {
            sheet = navigator->findChild<CallDetailSheet*>();
            return sheet && sheet->firstPage();
        }));
    }
    qsizetype historyRequests() const { return api.backend.requestsTo("/calls/history").size(); }
    // Opens the first card of the first page and waits for the detail.
    void openFirstCall() {
        // The list may be null or without cards while the calls load, and first() needs a
        // non-empty list, so both are waited for. open() must have run before, as sheet is
        // dereferenced here.
        ASSERT_TRUE(settleUntil([this] {
            return sheet->firstPage()->callList() &&
                   !sheet->firstPage()->callList()->cards().isEmpty();
        }));
        QTest::mouseClick(sheet->firstPage()->callList()->cards().first(), Qt::LeftButton);
        ASSERT_TRUE(settleUntil([this] { return sheet->callPage() != nullptr; }));
    }
    bool recordingsShown() {
        return sheet->callPage() && sheet->callPage()->recordings() &&
               !sheet->callPage()->recordings()->rows().isEmpty();
    }
    AudioPlayerState player() { return container.read(audioPlayerProvider).state(); }
    // Waits until the player asked for the clip, then lets its load finish.
    void loadStarted(const QString& url) {
        // The entry may stand anywhere in the log, so an earlier load of the same URL would
        // satisfy this wait too. The test using it therefore needs a separate URL for each clip.
        ASSERT_TRUE(settleUntil([&] { return audio->calls.contains("setUrl " + url); }));
        api.time.advance(audio->loadMs);
    }
    // A disc counts as disabled when it has no button or when its button lets mouse events
    // through; QWidget::isEnabled() is not consulted.
    static bool enabled(CallActionDisc* disc) {
        return disc->button() && !disc->button()->testAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QPointer<CallDetailSheet> sheet;
};

} // namespace

TEST(CallDetailSheet, FirstPageListsThePeersCallsAndACallPageShowsItsRecordings) {
    DetailHarness h;
    h.registered();
    h.open(entryOf("7", "u-5", "Aung Aung", "0977123456"));
    CallDetailPage* first = h.sheet->firstPage();
    EXPECT_EQ(first->title(), "Aung Aung");
    // Digits are grouped in threes from the left: 0977123456 has ten of them, so the last group is
    // the single 6.
    EXPECT_EQ(first->numberText(), "097 712 345 6");
    EXPECT_TRUE(DetailHarness::enabled(first->callDisc()));
    EXPECT_TRUE(DetailHarness::enabled(first->chatDisc()));
    EXPECT_TRUE(DetailHarness::enabled(first->videoDisc()));
    h.openFirstCall();
    ASSERT_EQ(h.api.backend.requestsTo("/calls/history").first().query.queryItemValue("peer_id"),
              "u-5");

    ASSERT_TRUE(h.settleUntil([&] { return h.recordingsShown(); }));
    CallHistoryDetailPage* page = h.sheet->callPage();
    EXPECT_EQ(page->cardTitle(), "Aung Aung");
    const QList<CallRecordingRow*> rows = page->recordings()->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(DetailHarness::enabled(rows[0]->playDisc()));
    EXPECT_FALSE(DetailHarness::enabled(rows[2]->playDisc())) << "not stored yet";
    EXPECT_EQ(rows[0]->time(), "01:30") << "never started: the recording's own length";
    EXPECT_EQ(rows[0]->progress(), 0);

    // Back: the first page loads the peer's calls again from the start.
    const qsizetype before = h.historyRequests();
    // The count above is taken before the click, so a request sent at once still counts as new.
    // page and rows belong to the page being left and are not used from here on.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(h.settleUntil([&] { return h.sheet->firstPage() != nullptr; }));
    ASSERT_TRUE(h.settleUntil([&] { return h.historyRequests() == before + 1; }));
    EXPECT_EQ(h.api.backend.requestsTo("/calls/history").last().query.queryItemValue("offset"),
              "0");
}

TEST(CallDetailSheet, AnOutsideNumberListsItselfAndACallWithoutIdLoadsNothing) {
    DetailHarness h;
    h.registered();
    h.open(entryOf(QString(), QString(), QString(), QString()));
    CallDetailPage* first = h.sheet->firstPage();
    EXPECT_EQ(first->title(), "Unknown caller");
    EXPECT_TRUE(first->numberText().isEmpty());
    for (CallActionDisc* disc : {first->callDisc(), first->chatDisc(), first->videoDisc()}) {
        EXPECT_FALSE(DetailHarness::enabled(disc));
    }
    ASSERT_NE(first->callList(), nullptr);
    // The one card stands for the entry the sheet was opened with; the request count of 0 further
    // down confirms that nothing was fetched for it.
    EXPECT_EQ(first->callList()->cards().size(), 1);
    EXPECT_FALSE(first->callList()->list()->isLoadingMore());

    h.openFirstCall();
    // Gives an unwanted request time to reach the backend; counting straight after the click could
    // read 0 too early.
    h.settle();
    EXPECT_EQ(h.historyRequests(), 0) << "neither paging nor a detail read";
    EXPECT_EQ(h.sheet->callPage()->recordings() ? h.sheet->callPage()->recordings()->rows().size()
                                                : 0,
              0);
    EXPECT_EQ(h.sheet->callPage()->cardTitle(), "Unknown caller");
}

TEST(CallDetailSheet, ACallWithoutAStartTimeReadsADash) {
    struct Case {
        const char* name;
        QDateTime startedAt;
        QString when;
    };
    const QDateTime start =
        QDateTime::fromString("2026-12-01T09:30:00Z", Qt::ISODate).toLocalTime();
    // Millisecond 0 of the epoch counts as having no start and must read like an invalid
    // QDateTime. toLocalTime() changes how that instant is written, not the instant, so the case
    // holds in any time zone.
    const Case cases[] = {
        {"with a start", start,
         UtilDateTimeParser::formatDateShort(start) + QStringLiteral("  \u2022  ") +
             UtilDateTimeParser::formatClockTimePaddedAmPm(start)},
        {"the epoch the reader puts for none",
         QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).toLocalTime(), QStringLiteral("—")},
        {"no time at all", QDateTime(), QStringLiteral("—")},
    };
    for (const Case& c : cases) {
        CallLogEntry entry = entryOf("7", "u-5", "Aung Aung", "0977123456");
        entry.startedAt = c.startedAt;
        EXPECT_EQ(callEntryWhen(entry), c.when) << c.name;
    }
}

TEST(CallDetailSheet, TheTimeLabelAndBarFollowThePlayersViewOfTheClip) {
    struct Case {
        const char* name;
        AudioClipView view;
        milliseconds length;
        QString label;
        double progress;
    };
    // An active clip reads position / duration, an inactive one the duration alone. A duration
    // from the player wins over the recording's length: 61'000 ms against 90'000 gives "01:01".
    // The bar is position over duration, 7 / 90 for the paused clip. It stays 0 for a zero length
    // and is capped at 1: 5 s into a 1 s clip gives 1, while the label still reads "00:05 /
    // 00:01".
    const Case cases[] = {
        {"never started", {}, milliseconds(90'000), "01:30", 0},
        {"paused at 7 s",
         {.duration = milliseconds(90'000), .isActive = true, .position = milliseconds(7000)},
         milliseconds(90'000),
         "00:07 / 01:30",
         7.0 / 90},
        {"playing at the start",
         {.isActive = true, .isPlaying = true},
         milliseconds(90'000),
         "00:00 / 01:30",
         0},
        {"player knows better",
         {.duration = milliseconds(61'000)},
         milliseconds(90'000),
         "01:01",
         0},
        {"zero length", {}, milliseconds(0), "00:00", 0},
        {"position past the end",
         {.duration = milliseconds(1000), .isActive = true, .position = milliseconds(5000)},
         milliseconds(0),
         "00:05 / 00:01",
         1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallRecordingRow::timeLabel(c.view, c.length), c.label) << c.name;
        EXPECT_DOUBLE_EQ(CallRecordingRow::progressOf(c.view, c.length), c.progress) << c.name;
    }
}

TEST(CallDetailSheet, LeavingTheCallPageStopsOnlyItsOwnClipsAndASecondClipTakesOver) {
    DetailHarness h;
    h.open(entryOf("7", "u-5", "Aung Aung", "0977123456"));
    h.openFirstCall();
    ASSERT_TRUE(h.settleUntil([&] { return h.recordingsShown(); }));
    QList<CallRecordingRow*> rows = h.sheet->callPage()->recordings()->rows();

    QTest::mouseClick(rows[0]->playDisc()->button(), Qt::LeftButton);
    h.loadStarted("https://files.example/rec-1.wav");
    ASSERT_TRUE(h.settleUntil([&] { return h.player().viewFor("rec-1").isPlaying; }));
    EXPECT_EQ(rows[0]->playDisc()->tooltip(), "Pause");
    h.audio->playedTo(7000);
    QTest::mouseClick(rows[0]->playDisc()->button(), Qt::LeftButton);
    h.settle();
    EXPECT_FALSE(h.player().viewFor("rec-1").isPlaying);
    EXPECT_EQ(rows[0]->time(), "00:07 / 01:30");
    EXPECT_EQ(rows[0]->playDisc()->tooltip(), "Play");

    // The second recording takes the player over.
    QTest::mouseClick(rows[1]->playDisc()->button(), Qt::LeftButton);
    h.loadStarted("https://files.example/rec-2.wav");
    ASSERT_TRUE(h.settleUntil([&] { return h.player().viewFor("rec-2").isPlaying; }));
    // One player serves these rows, so starting rec-2 leaves rec-1 inactive. Its row drops the 7 s
    // and goes back to the bare length.
    EXPECT_FALSE(h.player().viewFor("rec-1").isActive);
    EXPECT_EQ(rows[0]->time(), "01:30");

    // Back: the page's clip stops once the page is gone.
    QTest::mouseClick(h.sheet->callPage()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(h.settleUntil([&] { return !h.player().activeClipId.has_value(); }));

    // Another clip (a voice message elsewhere) plays on when the page goes.
    h.openFirstCall();
    ASSERT_TRUE(h.settleUntil([&] { return h.recordingsShown(); }));
    // The task is kept in a local and not awaited here, since its load needs the clock that
    // loadStarted() moves afterwards.
    QCoro::Task<void> playing =
        h.container.read(audioPlayerProvider)
            .toggle(AudioClip{"voice-9", "https://files.example/voice-9.m4a"});
    h.loadStarted("https://files.example/voice-9.m4a");
    ASSERT_TRUE(h.settleUntil([&] { return h.player().viewFor("voice-9").isPlaying; }));
    // This takes the whole sheet away, not just the call page, hence the wait for sheet to become
    // null. voice-9 is not among the call's recordings and must not be stopped with them.
    h.navigator->pop();
    ASSERT_TRUE(h.settleUntil([&] { return h.sheet.isNull(); }));
    // Lets a stop triggered by the closing page take effect before the state is read.
    h.settle();
    EXPECT_TRUE(h.player().viewFor("voice-9").isPlaying);
}
