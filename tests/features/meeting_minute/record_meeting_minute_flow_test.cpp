/*
 * Tests the flow from a recorded transcript to a saved summary, first through the notifier alone
 * and then through the two side sheets. Requests go over HTTP to the fake backend, which records
 * them in order, while summary text comes back as events on the minute's socket channel. A test
 * calls start to insert a draft and keep the notifier alive, then compares the requests sent, the
 * draft rows left and the notifier's state. Two virtual clocks are in play: the container uses the
 * fixture's own, while HTTP, the repository and toasts use the socket harness's.
 */
#include "record_flow_support.h"
#include "recording_toasts.h"
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "common_widget/buttons/ai_gradient_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "core/socket/reverb_providers.h"
#include "fake_http_responder.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_template_providers.h"
#include "features/meeting_minute/presentation/providers/record_meeting_minute_notifier.h"
#include "features/meeting_minute/presentation/widgets/record_meeting_minute_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/summarize_with_ai_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "features/meeting_minute/presentation/widgets/transcript_paragraph_view.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_subscription.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

#include <map>

namespace {

const QString kFlowMinute = QStringLiteral("m7");
// Ends in the minute id above, so the two have to change together.
const QString kFlowChannel = QStringLiteral("private-meeting-minute.m7");
const QString kFlowDraft = QStringLiteral("draft-7");

// The record flow over the real socket and HTTP stacks against the fake backend, with the
// draft table in a real database file. The transcript save can be held and answered later.
class RecordFlowTest : public DraftFixture {
protected:
    void SetUp() override {
        // Runs first because it opens the database from which the local data source below is made.
        DraftFixture::SetUp();
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.versionName = QStringLiteral("1.0.0");
        config.links = socket.links;
        config.timeSource = &socket.time;
        // Returns the upper bound on each draw, which keeps drawn values the same from run to run.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        repository = std::make_shared<MeetingMinuteRepositoryImpl>(
            std::make_shared<MeetingMinuteRemoteDatasource>(*api),
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao()),
            socket.service, socket.time);
        // The transcript save is the POST on the bare minute path. Its responder is either parked
        // in held, which leaves the request open, or answered at once.
        socket.backend.onDeferred("POST", "/meeting-minutes/{id}",
                                  [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                      if (holdTranscript) {
                                          held.push_back(responder);
                                          return;
                                      }
                                      responder->send(transcriptReply());
                                  });
        // This reply only acknowledges the request. The summary text has to be pushed over the
        // socket by the test.
        socket.backend.on("POST", "/meeting-minutes/{id}/summarize", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(202, QJsonObject{{"message", "Summarizing."}});
        });
        socket.backend.on("POST", "/meeting-minutes/{id}/summary", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"message", "Summary saved."}});
        });
        socket.backend.on("GET", "/meeting-minutes/{id}", [](const FakeHttpRequest& request) {
            return FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonObject{{"id", request.param("id")},
                                                      {"title", "Weekly planning"}}}});
        });
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&socket.time);
    }
    void TearDown() override {
        // Subscriptions go before the base class disposes the containers they listen to. The toast
        // hooks are static and point at members of this fixture, so they are cleared before those
        // members are destroyed.
        subscriptions.clear();
        DraftFixture::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Reads the flag when the reply is made, so a held request gets the verdict in force at its
    // release, not at its arrival.
    FakeHttpReply transcriptReply() const {
        return refuseTranscript
                   ? FakeHttpReply::json(422, QJsonObject{{"message", "transcript_too_long"}})
                   : FakeHttpReply::json(200, QJsonObject{{"message", "Transcript saved."}});
    }
    void releaseTranscripts() {
        // Cleared first, so that a save triggered from here on is answered instead of being parked
        // again.
        holdTranscript = false;
        for (FakeHttpResponder* responder : held) {
            responder->send(transcriptReply());
        }
        held.clear();
    }

    ProviderContainer& start(const QString& minuteId = kFlowMinute) {
        // The row and the key carry the same draft id and transcript but different lengths:
        // insertDraft stores 42 seconds and the key says 95. A request with 95 therefore took its
        // value from the key.
        insertDraft(kFlowDraft, "We met.\n\nWe agreed.", "", kDraftNoonTime(), minuteId);
        key = RecordMeetingMinuteSheetKey{.audioPath = QString(),
                                          .draftId = kFlowDraft,
                                          .eventId = QStringLiteral("e7"),
                                          .initialTranscript =
                                              QStringLiteral("We met.\n\nWe agreed."),
                                          .meetingMinuteId = minuteId,
                                          .recordingSeconds = 95};
        ProviderContainer& c =
            makeContainer(true, {reverbServiceProvider.overrideWithValue(socket.service),
                                 meetingMinuteRepositoryProvider.overrideWithValue(
                                     std::shared_ptr<MeetingMinuteRepository>(repository))});
        // Keeps the notifier alive for the whole test. Once the last subscription is dropped it is
        // disposed, as the first test checks.
        subscriptions.push_back(c.listen(recordMeetingMinuteNotifierProvider(key), [] {}));
        return c;
    }
    static QDateTime kDraftNoonTime() { return QDateTime(QDate(2026, 3, 2), QTime(12, 0)); }

    // Needs start to have run, since the container and the key are set there. The notifier is
    // looked up again on each call.
    RecordMeetingMinuteNotifier& flow() {
        return container->read(recordMeetingMinuteNotifierProvider(key));
    }
    const RecordMeetingMinuteState& state() { return flow().state(); }

    // "transcript" and "summarize" and "summary" requests in order.
    QStringList sent() const {
        QStringList kinds;
        // Only POSTs under the minutes path count; the detail GET is left out. A path that ends in
        // neither known suffix is taken for a transcript save.
        for (const FakeHttpRequest& request : socket.backend.requests()) {
            if (request.method != "POST" || !request.path.startsWith("/meeting-minutes/")) {
                continue;
            }
            kinds << (request.path.endsWith("/summarize") ? QStringLiteral("summarize")
                      : request.path.endsWith("/summary") ? QStringLiteral("summary")
                                                          : QStringLiteral("transcript"));
        }
        return kinds;
    }
    QList<FakeHttpRequest> transcriptRequests() const {
        return socket.backend.requestsTo("/meeting-minutes/" + key.meetingMinuteId, "POST");
    }
    // The condition never holds, so this always spins for the full time. It gives an unwanted
    // request the chance to show up before a test asserts that there is none.
    void settle(int ms = 60) {
        spinDraftUntil([] { return false; }, ms);
    }
    // The sequence number starts at 1 for the first piece of a summary and goes up by one with
    // each piece.
    void delta(const QString& text, int seq) {
        socket.backend.pushEvent(
            kFlowChannel, "MeetingMinuteSummaryDelta",
            QJsonObject{{"meeting_minute_id", kFlowMinute}, {"delta", text}, {"seq", seq}});
    }

    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<MeetingMinuteRepositoryImpl> repository;
    RecordingToasts toasts;
    RecordMeetingMinuteSheetKey key;
    std::vector<ProviderSubscription> subscriptions;
    bool holdTranscript = false;
    bool refuseTranscript = false;
    // Responders of requests still open, not owned here. releaseTranscripts answers each one once
    // and empties the list.
    std::vector<FakeHttpResponder*> held;
};

TEST_F(RecordFlowTest, WithoutAnEditSummarizeSendsTheTranscriptOnceThenTheRequest) {
    start();
    // Chosen before summarize, so that the request below has to carry this id as template_id.
    container->read(currentMeetingMinuteTemplateIdProvider).set(QStringLiteral("tpl-2"));
    TaskResult<void> summarizing(flow().summarize());
    // Checked before the event loop has run at all, so the flag must be set in the synchronous
    // part of summarize.
    EXPECT_TRUE(state().isSummarizing) << "set before the first wait";
    ASSERT_TRUE(spinDraftUntil([&] { return summarizing.isDone(); }));
    EXPECT_EQ(sent(), (QStringList{"transcript", "summarize"}));
    const QJsonObject body = transcriptRequests().first().jsonObject();
    EXPECT_EQ(body.value("transcript").toString(), "We met.\n\nWe agreed.");
    EXPECT_EQ(body.value("recording_time").toInt(), 95);
    EXPECT_EQ(socket.backend.requestsTo("/meeting-minutes/m7/summarize", "POST")
                  .first()
                  .jsonObject()
                  .value("template_id")
                  .toString(),
              "tpl-2");
    EXPECT_EQ(draftCount(), 0) << "consumed after the accepted save";
    // Events are pushed only after the subscription is confirmed, as the channel would otherwise
    // have no listener for them.
    ASSERT_TRUE(socket.waitConfirmed(kFlowChannel));

    // Streaming: "Done" stays disabled until the text is complete.
    delta("## Sum", 1);
    // The pieces are joined without a separator: "## Sum" and "mary" become "## Summary".
    delta("mary", 2);
    ASSERT_TRUE(spinDraftUntil([&] { return state().summary == QStringLiteral("## Summary"); }));
    EXPECT_TRUE(state().isStreaming);
    EXPECT_FALSE(state().isSummarizing);
    EXPECT_FALSE(state().canFinish());
    // The total of 2 matches the two pieces sent above, so the stream is complete with this event.
    socket.backend.pushEvent(kFlowChannel, "MeetingMinuteSummarized",
                             QJsonObject{{"meeting_minute_id", kFlowMinute}, {"total", 2}});
    ASSERT_TRUE(spinDraftUntil([&] { return !state().isStreaming; }));
    EXPECT_TRUE(state().canFinish());

    // Done: the unchanged transcript is not sent again; the summary is; the detail reloads.
    subscriptions.push_back(container->listen(meetingMinuteDetailProvider(kFlowMinute), [] {}));
    ASSERT_TRUE(spinDraftUntil(
        [&] { return socket.backend.requestsTo("/meeting-minutes/m7", "GET").size() == 1; }));
    TaskResult<bool> saving(flow().save());
    ASSERT_TRUE(spinDraftUntil([&] { return saving.isDone(); }));
    EXPECT_TRUE(saving.get());
    EXPECT_EQ(sent(), (QStringList{"transcript", "summarize", "summary"}));
    EXPECT_EQ(socket.backend.requestsTo("/meeting-minutes/m7/summary", "POST")
                  .first()
                  .jsonObject()
                  .value("summary")
                  .toString(),
              "## Summary");
    EXPECT_TRUE(spinDraftUntil([&] {
        return socket.backend.requestsTo("/meeting-minutes/m7", "GET").size() == 2;
    })) << "the detail was invalidated";

    // Closing both sheets disposes the notifier, its stream and the channel subscription.
    subscriptions.clear();
    // Moves the container's clock, not the socket's, to let the disposal of the now unused
    // notifier run.
    time.advance(1);
    EXPECT_FALSE(container->exists(recordMeetingMinuteNotifierProvider(key)));
    EXPECT_TRUE(spinDraftUntil([&] { return !socket.backend.isSubscribed(kFlowChannel); }));
}

TEST_F(RecordFlowTest, AnEditIsSentAtOnceAndSummarizeJoinsTheSaveInFlight) {
    start();
    // Set before the edit, because the edit starts its save at once and that request has to stay
    // open.
    holdTranscript = true;
    flow().applyEditedTranscript(QStringLiteral("We met.\n\nWe agreed on Friday."));
    ASSERT_TRUE(spinDraftUntil([&] { return held.size() == 1; }));
    // Joins the running save: summarize has to wait for it, not post the same transcript a second
    // time.
    TaskResult<void> summarizing(flow().summarize());
    settle();
    EXPECT_EQ(sent(), (QStringList{"transcript"})) << "nothing more while the save is out";
    EXPECT_EQ(draftCount(), 1) << "the draft stays until the server accepted";
    // The outer optional tells whether the database task finished, the inner one whether a row was
    // found.
    const auto stored = runTask(db->transcriptDraftsDao().latestRestorable(), 10000);
    ASSERT_TRUE(stored && stored->has_value());
    EXPECT_EQ((*stored)->transcript, "We met.\n\nWe agreed on Friday.") << "the copy follows";

    releaseTranscripts();
    ASSERT_TRUE(spinDraftUntil([&] { return summarizing.isDone(); }));
    EXPECT_EQ(sent(), (QStringList{"transcript", "summarize"}));
    EXPECT_EQ(draftCount(), 0);

    // Only surrounding blanks differ: nothing is sent.
    flow().applyEditedTranscript(QStringLiteral("  We met.\n\nWe agreed on Friday.\n\n "));
    settle();
    EXPECT_EQ(transcriptRequests().size(), 1);
}

TEST_F(RecordFlowTest, ARefusedTranscriptKeepsTheDraftAndReportsTheError) {
    start();
    // Makes the backend answer 422, so the flow stops at the save: no summarize request follows
    // and the draft row stays.
    refuseTranscript = true;
    TaskResult<void> summarizing(flow().summarize());
    ASSERT_TRUE(spinDraftUntil([&] { return summarizing.isDone(); }));
    EXPECT_TRUE(state().summarizeFailed);
    EXPECT_FALSE(state().isSummarizing);
    ASSERT_TRUE(state().error.has_value());
    EXPECT_FALSE(state().error->isEmpty());
    EXPECT_EQ(sent(), (QStringList{"transcript"}));
    EXPECT_EQ(draftCount(), 1);

    // The next attempt sends the transcript again.
    refuseTranscript = false;
    // The refused text does not count as saved, so save posts it again although it has not
    // changed. No summary request follows, because no summary was produced.
    TaskResult<bool> saving(flow().save());
    ASSERT_TRUE(spinDraftUntil([&] { return saving.isDone(); }));
    EXPECT_TRUE(saving.get());
    EXPECT_EQ(sent(), (QStringList{"transcript", "transcript"}));
    EXPECT_EQ(draftCount(), 0);
}

TEST_F(RecordFlowTest, WithoutAMinuteNothingIsSentAndSkipDiscardsTheDraft) {
    // The empty id stands for a recording without a minute. Summarize then fails without a
    // request, while save still reports success and removes the draft.
    start(QString());
    TaskResult<void> summarizing(flow().summarize());
    ASSERT_TRUE(spinDraftUntil([&] { return summarizing.isDone(); }));
    EXPECT_TRUE(state().summarizeFailed);
    flow().applyEditedTranscript(QStringLiteral("Edited"));
    TaskResult<bool> saving(flow().save());
    ASSERT_TRUE(spinDraftUntil([&] { return saving.isDone(); }));
    EXPECT_TRUE(saving.get());
    // Gives a stray request time to arrive, so that the empty list below means something.
    settle();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(draftCount(), 0);
    EXPECT_TRUE(log.lines.contains(
        "RecordMeetingMinuteNotifier: save: no meeting_minute_id — nothing to persist"));
}

TEST_F(RecordFlowTest, SaveWhileStreamingSendsOnlyTheTranscript) {
    start();
    TaskResult<void> summarizing(flow().summarize());
    ASSERT_TRUE(spinDraftUntil([&] { return summarizing.isDone(); }));
    ASSERT_TRUE(socket.waitConfirmed(kFlowChannel));
    // The edit starts its own save, and the later save call must not add another: just one
    // transcript request follows the summarize request.
    flow().applyEditedTranscript(QStringLiteral("Changed while streaming"));
    delta("Half a summ", 1);
    // Half a summary is on screen at this point. It must not be stored, so no summary request is
    // expected after save.
    ASSERT_TRUE(spinDraftUntil([&] { return state().isStreaming; }));
    TaskResult<bool> saving(flow().save());
    ASSERT_TRUE(spinDraftUntil([&] { return saving.isDone(); }));
    EXPECT_TRUE(saving.get());
    EXPECT_EQ(sent(), (QStringList{"transcript", "summarize", "transcript"}));
}

// ---- the sheets ----

class RecordSheetsTest : public RecordFlowTest {
protected:
    void SetUp() override {
        RecordFlowTest::SetUp();
        // Without animations, sheets open and close without a transition to wait for.
        Navigator::setAnimationsEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        // Owned by the window as its Qt parent, so the plain pointer is valid only until the
        // window is reset.
        navigator = new Navigator(window.get());
        navigator->resize(1400, 900);
        navigator->setHome(new QLabel("home"));
        window->show();
    }
    void TearDown() override {
        // The window takes the navigator and open sheets with it. This happens before the base
        // TearDown disposes the container that the sheets were given.
        window.reset();
        RecordFlowTest::TearDown();
    }
    // Looks in the current route only and returns null when that route holds no such widget, so
    // callers spin until the sheet they expect is on top.
    template <class T> T* top() const {
        Route* route = navigator->currentRoute();
        return route ? route->view()->findChild<T*>() : nullptr;
    }

    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
};

TEST_F(RecordSheetsTest, TheRecordSheetWalksBothStepsAndTheSummarySheetItsBodies) {
    ProviderContainer& c = start();
    // The result is done only when the sheet has closed, which the end of the test uses to detect
    // that.
    TaskResult<void> shown(showRecordMeetingMinuteSheet(navigator, c, key));
    RecordMeetingMinuteSideSheet* sheet = nullptr;
    // The condition assigns the pointer as it polls, so the sheet is known once the wait succeeds.
    ASSERT_TRUE(spinDraftUntil([&] { return (sheet = top<RecordMeetingMinuteSideSheet>()); }));
    EXPECT_EQ(sheet->titleLabel()->text(), "Record Meeting Minute");
    EXPECT_EQ(sheet->questionLabel()->text(), "Do you want to edit the transcript?");
    EXPECT_EQ(sheet->boxLabel()->text(), "Edit Transcription");
    EXPECT_EQ(sheet->paragraphs()->paragraphs(), (QStringList{"We met.", "We agreed."}));
    EXPECT_TRUE(sheet->isPillActive(1));
    EXPECT_FALSE(sheet->isPillActive(2));
    EXPECT_GE(sheet->width(), 560) << "40 % of a 1400 px window";
    EXPECT_TRUE(sheet->editButton()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->summarizeButton()->isVisibleTo(sheet));

    // On the first step, skip only moves on to the second: the sheet stays open and the labels and
    // pills change.
    QTest::mouseClick(sheet->skipButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->questionLabel()->text(), "Do you want to summarize the meeting?");
    EXPECT_EQ(sheet->boxLabel()->text(), "Transcription");
    EXPECT_TRUE(sheet->isPillActive(2));
    EXPECT_TRUE(sheet->summarizeButton()->isVisibleTo(sheet));

    QTest::mouseClick(sheet->summarizeButton(), Qt::LeftButton);
    SummarizeWithAiSideSheet* summary = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] { return (summary = top<SummarizeWithAiSideSheet>()); }));
    EXPECT_EQ(summary->titleLabel()->text(), "Summarize with AI");
    // The summary sheet opens while the requests are still running, and its footer stays hidden
    // until there is text. Underneath, the record sheet shows its button as loading and blocks
    // skip.
    EXPECT_EQ(summary->body(), SummarizeWithAiSideSheet::Body::loading);
    EXPECT_EQ(summary->loadingLabel()->text(), "Summarizing with AI…");
    EXPECT_FALSE(summary->footer()->isVisibleTo(summary));
    EXPECT_TRUE(sheet->summarizeButton()->isLoading());
    EXPECT_FALSE(sheet->skipButton()->hasAction());

    // Two requests means the transcript save and the summarize request are both out. Only after
    // that is the channel awaited and text pushed.
    ASSERT_TRUE(spinDraftUntil([&] { return sent().size() == 2; }));
    ASSERT_TRUE(socket.waitConfirmed(kFlowChannel));
    // The first piece is enough to switch the sheet from loading to result, with the Done button
    // still disabled.
    delta("## Decisions\n\n- Ship it", 1);
    ASSERT_TRUE(
        spinDraftUntil([&] { return summary->body() == SummarizeWithAiSideSheet::Body::result; }));
    EXPECT_TRUE(summary->summaryView()->summary().contains("Ship it"));
    EXPECT_TRUE(summary->footer()->isVisibleTo(summary));
    EXPECT_FALSE(summary->doneButton()->canPress()) << "still streaming";
    // Carries no total, unlike the event in the first notifier test, and still has to end the
    // stream and enable Done.
    socket.backend.pushEvent(kFlowChannel, "MeetingMinuteSummarized",
                             QJsonObject{{"meeting_minute_id", kFlowMinute}});
    ASSERT_TRUE(spinDraftUntil([&] { return summary->doneButton()->canPress(); }));

    QTest::mouseClick(summary->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return shown.isDone(); }));
    // The home route counts as one, so a depth of 1 means that no sheet is left.
    EXPECT_EQ(navigator->depth(), 1) << "both sheets closed";
    EXPECT_EQ(sent(), (QStringList{"transcript", "summarize", "summary"}));
}

TEST_F(RecordSheetsTest, AFailedSummaryShowsTheErrorBodyAndTheRecordSheetToasts) {
    ProviderContainer& c = start();
    refuseTranscript = true;
    TaskResult<void> shown(showRecordMeetingMinuteSheet(navigator, c, key));
    RecordMeetingMinuteSideSheet* sheet = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] { return (sheet = top<RecordMeetingMinuteSideSheet>()); }));
    // Goes to the second step through the notifier instead of the skip button; the sheet follows
    // the same state.
    flow().goToSummarizeStep();
    QTest::mouseClick(sheet->summarizeButton(), Qt::LeftButton);
    SummarizeWithAiSideSheet* summary = nullptr;
    ASSERT_TRUE(spinDraftUntil([&] { return (summary = top<SummarizeWithAiSideSheet>()); }));
    // The refused save ends the flow before summarize is requested, so the sheet goes from loading
    // to error and its footer stays hidden.
    ASSERT_TRUE(
        spinDraftUntil([&] { return summary->body() == SummarizeWithAiSideSheet::Body::error; }));
    EXPECT_FALSE(summary->footer()->isVisibleTo(summary));
    // The list has exactly one entry, so the failure is toasted once. The 422 message
    // "transcript_too_long" appears as readable text, not as the raw code.
    EXPECT_EQ(toasts.texts(ToastKind::error), (QStringList{"transcript too long"}))
        << "through the server-error table";
    EXPECT_EQ(draftCount(), 1);
}

} // namespace
