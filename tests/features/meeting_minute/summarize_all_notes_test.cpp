/*
 * Runs the flow of summarising a whole meeting, from the first request to the saved text, with the
 * real repository, API service and socket service talking to a fake server. SetUp registers the
 * HTTP replies, and start() listens to the notifier, which is enough to send the first summarize
 * request. The tests then wait for the channel to be confirmed, push events through the server and
 * check the notifier's state, the side sheet and the recorded requests. The flags holdSummarize
 * and refuse decide when and how that request is answered, so they are set before start().
 */
#include "record_flow_support.h"
#include "recording_toasts.h"
#include "socket_harness.h"

#include "base_repositories/api/base_api_service.h"
#include "common_widget/common_button.h"
#include "core/socket/reverb_providers.h"
#include "fake_http_responder.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/summarize_all_notes_notifier.h"
#include "features/meeting_minute/presentation/widgets/summarize_all_notes_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_subscription.h"

#include <QLabel>

namespace {

const QString kAllMinute = QStringLiteral("m8");
const QString kAllChannel = QStringLiteral("private-meeting-minute.m8");

// Summarising all key notes over the real socket and HTTP stacks against the fake backend.
// The summarize request can be held and answered later.
class SummarizeAllTest : public DraftFixture {
protected:
    void SetUp() override {
        DraftFixture::SetUp();
        BaseAPIService::Config config;
        config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
        config.versionName = QStringLiteral("1.0.0");
        config.links = socket.links;
        config.timeSource = &socket.time;
        // Returning the upper bound takes chance out of the draw, so a run repeats exactly.
        config.randomDraw = [](std::int64_t max) { return max; };
        api = std::make_unique<BaseAPIService>(socket.backend.httpBaseUrl(), config);
        repository = std::make_shared<MeetingMinuteRepositoryImpl>(
            std::make_shared<MeetingMinuteRemoteDatasource>(*api),
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao()),
            socket.service, socket.time);
        // A deferred route is handed a responder instead of returning a reply, so the answer can
        // be sent after the handler has ended. While holdSummarize is set the responder is parked
        // in held; otherwise it is answered right here.
        socket.backend.onDeferred("POST", "/meeting-minutes/{id}/summarize",
                                  [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                      if (holdSummarize) {
                                          held.push_back(responder);
                                          return;
                                      }
                                      responder->send(summarizeReply());
                                  });
        socket.backend.on("POST", "/meeting-minutes/{id}/summary", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"message", "Summary saved."}});
        });
        socket.backend.on("GET", "/meeting-minutes/{id}", [](const FakeHttpRequest& request) {
            return FakeHttpReply::json(
                200, QJsonObject{{"data", QJsonObject{{"id", request.param("id")},
                                                      {"title", "Weekly planning"}}}});
        });
        // AppToast keeps these pointers statically, beyond the life of one test, and both point at
        // members of this fixture. TearDown therefore sets them back to null.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&socket.time);
    }
    void TearDown() override {
        subscriptions.clear();
        DraftFixture::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // Reads refuse at the moment of sending, so a held request gets the outcome set at its
    // release, not the one set when it arrived.
    FakeHttpReply summarizeReply() const {
        return refuse ? FakeHttpReply::json(422, QJsonObject{{"message", "no_key_notes"}})
                      : FakeHttpReply::json(202, QJsonObject{{"message", "Summarizing."}});
    }
    // Clears the flag first, so a request arriving from here on is answered at once. The held
    // responders are answered in order of arrival and then forgotten, which keeps a second call
    // from answering one twice.
    void releaseSummarize() {
        holdSummarize = false;
        for (FakeHttpResponder* responder : held) {
            responder->send(summarizeReply());
        }
        held.clear();
    }
    ProviderContainer& start() {
        ProviderContainer& c =
            makeContainer(true, {reverbServiceProvider.overrideWithValue(socket.service),
                                 meetingMinuteRepositoryProvider.overrideWithValue(
                                     std::shared_ptr<MeetingMinuteRepository>(repository))});
        // Keeping the subscription leaves the provider listened to until TearDown. The callback is
        // empty because the tests read the state directly.
        subscriptions.push_back(c.listen(summarizeAllNotesNotifierProvider(kAllMinute), [] {}));
        return c;
    }
    SummarizeAllNotesNotifier& notifier() {
        return container->read(summarizeAllNotesNotifierProvider(kAllMinute));
    }
    const SummarizeAllNotesState& state() { return notifier().state(); }
    int summarizeRequests() const {
        return socket.backend.requestsTo("/meeting-minutes/m8/summarize", "POST").size();
    }
    void delta(const QString& text, int seq) {
        socket.backend.pushEvent(
            kAllChannel, "MeetingMinuteSummaryDelta",
            QJsonObject{{"meeting_minute_id", kAllMinute}, {"delta", text}, {"seq", seq}});
    }
    void complete(int total) {
        socket.backend.pushEvent(kAllChannel, "MeetingMinuteSummarized",
                                 QJsonObject{{"meeting_minute_id", kAllMinute}, {"total", total}});
    }
    // The predicate is never true, so the loop spins for the full time. This serves checks that
    // something does not happen, where there is no condition to wait for.
    void settle(int ms = 60) {
        spinDraftUntil([] { return false; }, ms);
    }

    // Declared before api and repository, which are given its clock and service, so it is
    // destroyed after them.
    SocketHarness socket;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<MeetingMinuteRepositoryImpl> repository;
    RecordingToasts toasts;
    std::vector<ProviderSubscription> subscriptions;
    bool holdSummarize = false;
    bool refuse = false;
    std::vector<FakeHttpResponder*> held;
};

TEST_F(SummarizeAllTest, OpeningSummarisesOnceThenSavesTheTextExactlyAsShown) {
    // Set before start(), since the request goes out as soon as the notifier is listened to.
    holdSummarize = true;
    start();
    ASSERT_TRUE(spinDraftUntil([&] { return summarizeRequests() == 1; }));
    // Neither the sheet built again nor Retry while the sequence runs asks again.
    for (int i = 0; i < 2; ++i) {
        SummarizeAllNotesSideSheet sheet(*container, kAllMinute, {});
        sheet.resize(520, 800);
        sheet.show();
        settle(20);
    }
    notifier().summarize();
    settle();
    EXPECT_EQ(summarizeRequests(), 1);
    EXPECT_EQ(state().phase, SummarizePhase::summarizing);
    releaseSummarize();
    // An event pushed before the channel is confirmed would find no subscriber, so the deltas wait
    // for it.
    ASSERT_TRUE(socket.waitConfirmed(kAllChannel));

    // The leading spaces and the trailing newline matter: the joined text must reach both the
    // state and the save request untrimmed.
    delta("  ## All notes", 1);
    delta("\n- agreed  \n", 2);
    ASSERT_TRUE(spinDraftUntil([&] { return state().phase == SummarizePhase::ready; }));
    ASSERT_TRUE(spinDraftUntil(
        [&] { return state().summary == QStringLiteral("  ## All notes\n- agreed  \n"); }));
    EXPECT_TRUE(state().isStreaming);
    EXPECT_FALSE(state().canSave()) << "not while text arrives";
    // Two chunks have arrived and the total is 2, so the stream ends without waiting for more.
    complete(2);
    ASSERT_TRUE(spinDraftUntil([&] { return !state().isStreaming; }));
    EXPECT_TRUE(state().canSave());

    // This listener causes the first GET of the detail, which is the baseline for seeing a second
    // one after the save.
    subscriptions.push_back(container->listen(meetingMinuteDetailProvider(kAllMinute), [] {}));
    ASSERT_TRUE(spinDraftUntil(
        [&] { return socket.backend.requestsTo("/meeting-minutes/m8", "GET").size() == 1; }));
    notifier().save();
    ASSERT_TRUE(spinDraftUntil([&] { return state().saved; }));
    EXPECT_EQ(socket.backend.requestsTo("/meeting-minutes/m8/summary", "POST")
                  .first()
                  .jsonObject()
                  .value("summary")
                  .toString(),
              QStringLiteral("  ## All notes\n- agreed  \n"));
    // The panel's detail reloads with the new summary.
    ASSERT_TRUE(spinDraftUntil(
        [&] { return socket.backend.requestsTo("/meeting-minutes/m8", "GET").size() == 2; }));
    EXPECT_EQ(summarizeRequests(), 1);
}

TEST_F(SummarizeAllTest, TheSheetShowsItsThreeBodiesAndCannotSaveABlankSummary) {
    refuse = true;
    start();
    QList<MeetingMinuteMember> members;
    for (const char* name : {"Aye", "Bo", "Chan"}) {
        MeetingMinuteMember member;
        member.id = QString::fromLatin1(name);
        member.name = QString::fromLatin1(name);
        members.push_back(member);
    }
    SummarizeAllNotesSideSheet sheet(*container, kAllMinute, members);
    sheet.resize(520, 800);
    sheet.show();
    EXPECT_EQ(sheet.memberChips().size(), 3);
    EXPECT_EQ(sheet.titleLabel()->text(), QStringLiteral("Summarize with AI"));

    // Refused: the error body, and the message toasted once.
    ASSERT_TRUE(
        spinDraftUntil([&] { return sheet.body() == SummarizeAllNotesSideSheet::Body::failed; }));
    EXPECT_EQ(toasts.texts(ToastKind::error).size(), 1);
    EXPECT_FALSE(sheet.footer()->isVisibleTo(&sheet));

    refuse = false;
    // After a failure this acts as a retry. The next line checks the body without spinning, so the
    // switch to summarizing has to happen within this call.
    notifier().summarize();
    EXPECT_EQ(sheet.body(), SummarizeAllNotesSideSheet::Body::summarizing);
    ASSERT_TRUE(socket.waitConfirmed(kAllChannel));
    ASSERT_TRUE(spinDraftUntil([&] { return summarizeRequests() == 2; }));
    // Blank text still counts as a chunk: it moves the body to ready and shows the streaming dot.
    // The empty label is checked once the stream has ended.
    delta("   \n ", 1);
    ASSERT_TRUE(
        spinDraftUntil([&] { return sheet.body() == SummarizeAllNotesSideSheet::Body::ready; }));
    EXPECT_TRUE(sheet.streamingDot()->isVisibleTo(&sheet));
    complete(1);
    ASSERT_TRUE(spinDraftUntil([&] { return !state().isStreaming; }));
    EXPECT_TRUE(sheet.emptyLabel()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.emptyLabel()->text(), QStringLiteral("No summary has been generated yet."));
    EXPECT_FALSE(sheet.summaryView()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.streamingDot()->isVisibleTo(&sheet));
    EXPECT_FALSE(sheet.saveButton()->canPress());
    EXPECT_FALSE(state().canSave());
}

TEST(ViewerCanGenerateAllNoteTest, OwnerOrCreatorOnly) {
    MeetingMinute withCreator;
    withCreator.creator = MeetingMinuteUser{.id = QStringLiteral("u1")};
    const MeetingMinute withoutCreator;
    struct Case {
        std::optional<QString> userId;
        bool owner;
        const MeetingMinute* minute;
        bool expected;
    };
    // Ownership alone is enough, even without a user id or a creator. Otherwise the id has to
    // equal the creator's: u1 matches u1, u2 does not. No id and an empty id both give false, and
    // so does u1 against a minute that has no creator.
    const Case cases[] = {
        {QStringLiteral("u9"), true, &withoutCreator, true},
        {std::nullopt, true, &withCreator, true},
        {std::nullopt, false, &withCreator, false},
        {QString(), false, &withCreator, false},
        {QStringLiteral("u1"), false, &withCreator, true},
        {QStringLiteral("u2"), false, &withCreator, false},
        {QStringLiteral("u1"), false, &withoutCreator, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewerCanGenerateAllNote(c.userId, c.owner, *c.minute), c.expected)
            << c.userId.value_or("<none>").toStdString() << " owner " << c.owner;
    }
}

} // namespace
