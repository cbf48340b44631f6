/*
 * Checks the key notes of a meeting minute from the HTTP reply up to the widget: loading and
 * saving the user's own note, its local draft, member cards that fetch a cut note on demand,
 * translations shown in place of a text, and the editing sheet. KeyNoteTest wires real data
 * sources to a fake backend and puts the widgets under one navigator; KeyNoteSheetTest adds
 * replies that are held back, so busy states can be seen. A test registers its reply, starts the
 * action, spins the event loop until a condition holds, and then checks.
 */
#include "api_harness.h"
#include "record_flow_support.h"
#include "recording_toasts.h"

#include "common_widget/buttons/ai_gradient_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "fake_http_responder.h"
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/datasources/meeting_note_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/data/services/meeting_key_note_draft_persistence_service.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_note_providers.h"
#include "features/meeting_minute/presentation/widgets/meeting_key_note_side_sheet.h"
#include "features/meeting_minute/presentation/widgets/meeting_text_translate_action.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"
#include "features/translate/domain/usecases/translate_text_use_case.h"
#include "features/translate/presentation/offered/text_translation_notifier.h"
#include "features/translate/presentation/offered/translate_toggle.h"
#include "features/translate/presentation/translate_providers.h"
#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"
#include "utils/shared_pref_utils.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {

// The cards, the sheet and the request paths must all use this id. Several tests spell it out as
// "m7", so changing it here alone would break them.
constexpr char kKeyNoteMinute[] = "m7";
// A note the list cut: the whole one is fetched per member.
const QString kCutPreview =
    QStringLiteral(R"([{"insert":"Ship the export "},{"insert":"before Fri)");
// Same opening words as the cut preview, so tests tell the two apart by comparing the complete
// JSON or the ending "before Friday.".
const QString kWholeNote = QStringLiteral(R"([{"insert":"Ship the export before Friday.\n"}])");

// Translates at once: "<code>: <TEXT>", or fails with `failWith`.
class FakeKeyNoteTranslation : public TranslateTextUseCase {
public:
    // Mutable because `call` is const and still has to record what it was asked.
    mutable QStringList asked;
    // While this holds a value, even an empty string, calls fail with it; nullopt makes them
    // succeed.
    std::optional<QString> failWith;

    QCoro::Task<Result<TextTranslation>> call(QString text, QString languageCode) const override {
        asked << text;
        if (failWith) {
            co_return Failure{*failWith};
        }
        // The upper-cased text with its language code in front cannot be mistaken for the source:
        // "Hello" for "en" becomes "en: HELLO".
        co_return Success<TextTranslation>{
            {languageCode, languageCode + QStringLiteral(": ") + text.toUpper()}};
    }
};

MeetingMinuteMember keyNoteMember(const QString& id, const QString& name, const QString& note,
                                  bool truncated) {
    MeetingMinuteMember member;
    member.id = id;
    member.name = name;
    member.keyNote = note;
    member.isTruncated = truncated;
    return member;
}

// Key notes against the fake backend: a signed-in "u1", real preferences, a navigator for the
// sheets and a recording toast service.
class KeyNoteTest : public DraftFixture {
protected:
    void SetUp() override {
        DraftFixture::SetUp();
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        // The preferences are loaded to the end before the draft service and the container start
        // to use them.
        ASSERT_TRUE(runTask(prefs->init()).has_value());
        drafts = std::make_shared<MeetingKeyNoteDraftPersistenceService>(prefs);
        translation = std::make_shared<FakeKeyNoteTranslation>();
        auto repository = std::make_shared<MeetingMinuteRepositoryImpl>(
            std::make_shared<MeetingMinuteRemoteDatasource>(*h.service),
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao()), nullptr,
            h.time);
        // The overrides have to be in place when the container is made. The translation use case
        // is shared with the fixture, so a test can change `failWith` later and the next call sees
        // it.
        makeContainer(
            true,
            {meetingMinuteRepositoryProvider.overrideWithValue(
                 std::shared_ptr<MeetingMinuteRepository>(repository)),
             meetingNoteRemoteDatasourceProvider.overrideWithValue(
                 std::make_shared<MeetingNoteRemoteDatasource>(*h.service)),
             meetingKeyNoteDraftServiceProvider.overrideWithValue(drafts),
             messageRefactorRemoteDataSourceProvider.overrideWithValue(
                 std::shared_ptr<MessageRefactorRemoteDataSource>(
                     std::make_shared<MessageRefactorRemoteDataSourceImpl>(*h.service))),
             translateTextUseCaseProvider.overrideWith(
                 [this](Ref&) -> std::shared_ptr<TranslateTextUseCase> { return translation; })});
        AppToast::setOverlayService(&toasts);
        // Toasts run on the harness clock, while the sheet's draft wait runs on the base fixture's
        // `time`. Advancing one does not move the other, so a test must pick the clock it means.
        AppToast::setTimeSource(&h.time);
        Navigator::setAnimationsEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(1400, 900);
        // The window is the parent and owns the navigator, so the raw `navigator` and `home`
        // pointers are valid only until TearDown resets the window.
        navigator = new Navigator(window.get());
        navigator->resize(1400, 900);
        home = new QWidget;
        navigator->setHome(home);
        window->show();
        // The clipboard is shared by the whole process. Text left by an earlier test could
        // otherwise satisfy a copy check here.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        // Cards and sheets were built on a reference to the container, so the widgets go before
        // the base class tears its state down. The toast service is unset last, so a toast raised
        // during teardown still has a live receiver.
        window.reset();
        DraftFixture::TearDown();
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // The whole note of a member, answered with `status` and `body`.
    void serveMemberNote(const QString& userId, int status, const QJsonValue& body) {
        h.backend.onJson("GET",
                         QStringLiteral("/meeting-minutes/%1/members/%2/note")
                             .arg(QLatin1String(kKeyNoteMinute), userId),
                         status, body);
    }
    // Counts the requests made so far for one member's whole note. Tests use it to show that a
    // note was fetched once, again, or not at all.
    int memberNoteRequests(const QString& userId) const {
        return h.backend
            .requestsTo(QStringLiteral("/meeting-minutes/%1/members/%2/note")
                            .arg(QLatin1String(kKeyNoteMinute), userId))
            .size();
    }
    MemberKeyNoteCard* card(const MeetingMinuteMember& member) {
        // On the navigator's page, as in the detail panel, so its sheets find the navigator.
        auto* made =
            new MemberKeyNoteCard(*container, kKeyNoteMinute, "Design review", member, home);
        // There is no layout on the home page, so the card is given a width of 600 and its own
        // preferred height by hand.
        made->resize(600, made->sizeHint().height());
        made->show();
        return made;
    }
    // Searches only the current route. A sheet covered by a dialog is therefore not found, and a
    // missing route or view gives null instead of a crash, which lets callers poll it.
    template <class T> T* onTop() const {
        Route* route = navigator->currentRoute();
        return route && route->view() ? route->view()->findChild<T*>() : nullptr;
    }
    // A confirm dialog is the content of a modal route. Any other current route gives null, which
    // tests read as "no prompt is open".
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<MeetingKeyNoteDraftPersistenceService> drafts;
    std::shared_ptr<FakeKeyNoteTranslation> translation;
    RecordingToasts toasts;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    QWidget* home = nullptr;
};

// ---- the user's own note ----

TEST_F(KeyNoteTest, TheOwnNoteLoadsAsTheReplyAllowsAndNeverFailsForMissingNotes) {
    // `content` tells two outcomes apart: an optional holding an empty string is a note without
    // text, while nullopt means no note could be loaded and goes with an error. A 404 or a list is
    // the first kind, a 204 the second.
    struct LoadCase {
        const char* name;
        int status;
        QJsonValue body;
        std::optional<QString> content;
        std::optional<QString> error;
    };
    const LoadCase cases[] = {
        {"no note yet", 404, QJsonObject{{"message", "Key note not found."}}, QString(),
         std::nullopt},
        {"a list", 200, QJsonArray{1, 2}, QString(), std::nullopt},
        {"wrapped", 200,
         QJsonObject{{"data", QJsonObject{{"key_note", "Plan"}, {"status", "draft"}}}},
         QStringLiteral("Plan"), std::nullopt},
        {"bare with null", 200, QJsonObject{{"key_note", QJsonValue()}}, QString(), std::nullopt},
        {"no content", 204, QJsonValue(), std::nullopt, QStringLiteral("Failed to load key note")},
    };
    int minute = 0;
    for (const LoadCase& each : cases) {
        // A fresh id per case, n1 to n5, gives each its own route and its own provider state, so
        // one case cannot pass on what another loaded.
        const QString id = QStringLiteral("n%1").arg(++minute);
        h.backend.onJson("GET", QStringLiteral("/meeting-minutes/%1/my-note").arg(id), each.status,
                         each.body);
        const ProviderSubscription watching =
            container->listen(meetingNoteEditorProvider(id), [](const MeetingNoteEditorState&) {});
        MeetingNoteEditorNotifier& editor = container->read(meetingNoteEditorProvider(id));
        // Checked before the event loop runs again, so the first read of the provider must itself
        // have set the loading flag.
        EXPECT_TRUE(editor.state().isLoading) << each.name;
        ASSERT_TRUE(spinDraftUntil([&] { return editor.state().loaded; })) << each.name;
        EXPECT_FALSE(editor.state().isLoading) << each.name;
        EXPECT_EQ(editor.state().initialContent, each.content) << each.name;
        EXPECT_EQ(editor.state().error, each.error) << each.name;
    }
}

TEST_F(KeyNoteTest, ASaveWhileAnotherRunsIsDroppedAndTheFirstSetsTheSavedStatus) {
    h.backend.onJson("GET", "/meeting-minutes/m7/my-note", 404, QJsonObject{});
    // Filled when the POST arrives, so a non-null value also tells that the request is on its way.
    // QPointer turns null by itself if the responder is destroyed.
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred(
        "POST", "/meeting-minutes/m7/my-note",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    const ProviderSubscription watching = container->listen(
        meetingNoteEditorProvider(kKeyNoteMinute), [](const MeetingNoteEditorState&) {});
    MeetingNoteEditorNotifier& editor = container->read(meetingNoteEditorProvider(kKeyNoteMinute));
    // Dropped while the note loads.
    TaskResult<void> early(editor.saveDraft("too early"));
    // Done without spinning the loop: the call returned at once instead of waiting for the load.
    EXPECT_TRUE(early.isDone());
    ASSERT_TRUE(spinDraftUntil([&] { return editor.state().loaded; }));

    TaskResult<void> draft(editor.saveDraft("Plan A"));
    // The saving flag is set before the request is answered, and it is what makes the `submit`
    // below return early.
    EXPECT_TRUE(editor.state().isSavingDraft);
    TaskResult<void> submit(editor.submit("Plan B"));
    EXPECT_TRUE(submit.isDone()) << "dropped, not queued";
    EXPECT_FALSE(editor.state().isSubmitting);
    ASSERT_TRUE(spinDraftUntil([&] { return !held.isNull(); }));
    // The first save finishes only here, so "Plan B" was refused while "Plan A" was truly still
    // running.
    held->send(FakeHttpReply::json(201, QJsonObject{{"message", "ok"}}));
    ASSERT_TRUE(spinDraftUntil([&] { return draft.isDone(); }));

    EXPECT_EQ(editor.state().savedStatus, MeetingNoteStatus::draft);
    EXPECT_FALSE(editor.state().isSavingDraft);
    const QList<FakeHttpRequest> posts =
        h.backend.requestsTo("/meeting-minutes/m7/my-note", "POST");
    // One POST in total shows that neither "too early" nor "Plan B" was sent later, after the
    // running work had ended.
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.first().jsonObject(),
              (QJsonObject{{"key_note", "Plan A"}, {"status", "draft"}}));
}

TEST_F(KeyNoteTest, TheLocalDraftIsPerMinuteAndAnEmptyTextIsNoDraft) {
    drafts->save("[{\"insert\":\"x\\n\"}]", "m1");
    drafts->save("", "m2");
    // Waits until the empty text is really stored. Without this, the nullopt expected for m2 could
    // just mean that the save had not happened yet.
    ASSERT_TRUE(spinDraftUntil([&] { return prefs->containsKey("meeting_key_note_draft_m2"); }));
    EXPECT_EQ(drafts->load("m1"), QStringLiteral("[{\"insert\":\"x\\n\"}]"));
    EXPECT_EQ(drafts->load("m2"), std::nullopt);
    // m3 was never saved, so a missing key and a stored empty text look the same to the caller.
    EXPECT_EQ(drafts->load("m3"), std::nullopt);
    drafts->clear("m1");
    // Read straight after `clear` with no spin between, so the removal must be visible to `load`
    // at once.
    EXPECT_EQ(drafts->load("m1"), std::nullopt);
}

// ---- member cards ----

TEST_F(KeyNoteTest, ANoteThatIsNotCutNeverAsksTheServerAndCopiesItsReadableText) {
    MemberKeyNoteCard* shown =
        card(keyNoteMember("u2", "Ko Ko", R"([{"insert":"Agreed to pilot.\n"}])", false));
    // `isVisibleTo` asks whether the toggle would show if the card did, so the result does not
    // depend on the state of the window around it.
    EXPECT_FALSE(shown->seeMoreToggle()->isVisibleTo(shown));
    EXPECT_EQ(shown->body()->options().maxLines, std::nullopt);
    // Expand and collapse once; neither may start a fetch, as the list already delivered the whole
    // note.
    shown->toggleExpanded();
    shown->toggleExpanded();
    TaskResult<void> copying(shown->copyNote());
    ASSERT_TRUE(spinDraftUntil([&] { return copying.isDone(); }));
    EXPECT_EQ(memberNoteRequests("u2"), 0);
    // The copy is the plain text of the delta, without the JSON and without the newline that
    // closes it.
    EXPECT_EQ(clipboardText(), "Agreed to pilot.");
    EXPECT_EQ(toasts.texts(), QStringList{"Copied"});
}

TEST_F(KeyNoteTest, ACutNoteIsFetchedOnceOnTheFirstExpandAndKeptWhenCollapsed) {
    serveMemberNote("u2", 200, QJsonObject{{"data", QJsonObject{{"key_note", kWholeNote}}}});
    MemberKeyNoteCard* shown = card(keyNoteMember("u2", "Ko Ko", kCutPreview, true));
    EXPECT_TRUE(shown->isCollapsed());
    EXPECT_EQ(shown->seeMoreLabel()->text(), "See More");
    EXPECT_EQ(shown->body()->options().maxLines, 4);
    // The cut delta's readable beginning, never its raw JSON.
    EXPECT_TRUE(shown->shownContent().startsWith("Ship the export"));
    EXPECT_FALSE(shown->shownContent().contains("insert"));

    QTest::mouseClick(shown->seeMoreToggle(), Qt::LeftButton);
    // Busy is set within the click itself, before the reply can arrive.
    EXPECT_TRUE(shown->isSeeMoreBusy());
    ASSERT_TRUE(spinDraftUntil([&] { return shown->shownContent() == kWholeNote; }));
    EXPECT_FALSE(shown->isSeeMoreBusy());
    EXPECT_EQ(shown->seeMoreLabel()->text(), "See Less");
    // Expanding lifts the limit of 4 lines altogether.
    EXPECT_EQ(shown->body()->options().maxLines, std::nullopt);

    QTest::mouseClick(shown->seeMoreToggle(), Qt::LeftButton);
    EXPECT_EQ(shown->seeMoreLabel()->text(), "See More");
    EXPECT_EQ(shown->readableText(), "Ship the export before Friday.") << "collapsing keeps it";
    // The third click expands again from the kept note. The new content shows without a spin, and
    // the request count stays at 1.
    QTest::mouseClick(shown->seeMoreToggle(), Qt::LeftButton);
    EXPECT_EQ(shown->shownContent(), kWholeNote);
    EXPECT_EQ(memberNoteRequests("u2"), 1);
}

TEST_F(KeyNoteTest, AnEmptyWholeNoteCountsAsFetchedAndAReplyThatIsNoObjectIsEmpty) {
    for (const QJsonValue& body : {QJsonValue(QJsonObject{{"data", QJsonObject{{"key_note", ""}}}}),
                                   QJsonValue(QJsonArray{"not", "an object"})}) {
        // Separate member ids keep the two bodies apart: the array goes to u4 and the object to
        // u3, so each starts with no fetch and a request count of 0.
        const QString id = body.isArray() ? QStringLiteral("u4") : QStringLiteral("u3");
        serveMemberNote(id, 200, body);
        MemberKeyNoteCard* shown = card(keyNoteMember(id, "Ma Ma", kCutPreview, true));
        shown->toggleExpanded();
        ASSERT_TRUE(spinDraftUntil([&] { return !shown->isSeeMoreBusy(); }));
        // The preview gives way to the empty answer. QString() compares equal to "", so this does
        // not tell a null string from an empty one.
        EXPECT_EQ(shown->shownContent(), QString()) << qPrintable(id);
        // Collapse, then expand again. If the card judged "fetched" by whether it has text, the
        // empty note would be requested a second time here.
        shown->toggleExpanded();
        shown->toggleExpanded();
        EXPECT_EQ(memberNoteRequests(id), 1) << qPrintable(id);
        EXPECT_TRUE(toasts.texts().isEmpty()) << qPrintable(id);
    }
}

TEST_F(KeyNoteTest, CopyOfACutNoteFetchesItFirstAndCopiesNothingWhenThatFails) {
    serveMemberNote("u2", 200, QJsonObject{{"data", QJsonObject{{"key_note", kWholeNote}}}});
    MemberKeyNoteCard* whole = card(keyNoteMember("u2", "Ko Ko", kCutPreview, true));
    TaskResult<void> copying(whole->copyNote());
    ASSERT_TRUE(spinDraftUntil([&] { return copying.isDone(); }));
    EXPECT_EQ(clipboardText(), "Ship the export before Friday.");
    EXPECT_TRUE(whole->isCollapsed()) << "copying does not expand";
    // Copying goes through the same fetch as See More, and one request is enough for it.
    EXPECT_EQ(memberNoteRequests("u2"), 1);

    // Emptied so that the text of the successful copy above is not taken for the result of the
    // failing one.
    QGuiApplication::clipboard()->clear();
    serveMemberNote("u5", 422, QJsonObject{{"message", "note_not_visible"}});
    MemberKeyNoteCard* refused = card(keyNoteMember("u5", "Su Su", kCutPreview, true));
    TaskResult<void> failing(refused->copyNote());
    ASSERT_TRUE(spinDraftUntil([&] { return failing.isDone(); }));
    EXPECT_EQ(clipboardText(), QString());
    // The server's message reaches the user with its underscores turned into spaces.
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"note not visible"});
    EXPECT_EQ(
        container->read(memberKeyNoteNotifierProvider(MemberKeyNoteKey{"m7", "u5"})).state().error,
        std::nullopt)
        << "cleared once shown";
    // The preview stays and See More can be tapped again.
    EXPECT_TRUE(refused->shownContent().startsWith("Ship the export"));
    refused->toggleExpanded();
    // The copy made the first request and this expand the second: a failed fetch is not remembered
    // as done, unlike an empty one.
    ASSERT_TRUE(spinDraftUntil([&] { return memberNoteRequests("u5") == 2; }));
}

TEST_F(KeyNoteTest, BrokenHugeOrStrangeNotesShowAsText) {
    struct OddCase {
        const char* name;
        QString note;
        bool truncated;
    };
    // Inputs that do not parse cleanly or are very large. The third repeats 20 characters 5000
    // times, which is 100,000 characters; the last names a user that no test data defines.
    const OddCase cases[] = {
        {"broken delta", QStringLiteral(R"([{"insert":"Half an op)"), false},
        {"broken delta, cut", QStringLiteral(R"([{"insert":"Half an op)"), true},
        {"100 KB", QStringLiteral("Long meeting notes. ").repeated(5000), false},
        {"unknown mention", QStringLiteral("Ask @[Nobody](user:999) about it"), false},
    };
    for (const OddCase& each : cases) {
        MemberKeyNoteCard* shown = card(keyNoteMember("u9", "Odd", each.note, each.truncated));
        // Paints right now instead of at the next event, so trouble in drawing shows up in the
        // case that caused it.
        shown->repaint();
        EXPECT_FALSE(shown->readableText().trimmed().isEmpty()) << each.name;
        EXPECT_TRUE(shown->body()->isVisibleTo(shown)) << each.name;
        // Takes the card off the home page before the next case adds its own.
        delete shown;
    }
}

TEST_F(KeyNoteTest, OnlyTheOwnCardOffersSummarizeAndEditAndBothOpenTheSameSheet) {
    // The signed-in user is u1, so that row is the own card and u2 is somebody else's. The lists
    // are compared in order, so moving a menu entry also fails the test.
    struct MenuCase {
        const char* memberId;
        QList<KeyNoteMenuAction> actions;
    };
    for (const MenuCase& each :
         {MenuCase{"u1",
                   {KeyNoteMenuAction::summarizeAi, KeyNoteMenuAction::edit,
                    KeyNoteMenuAction::translate, KeyNoteMenuAction::copy}},
          MenuCase{"u2", {KeyNoteMenuAction::translate, KeyNoteMenuAction::copy}}}) {
        MemberKeyNoteCard* shown = card(keyNoteMember(each.memberId, "Aye", "Note", false));
        EXPECT_EQ(shown->actionsMenu()->actions(), each.actions) << each.memberId;
    }
    // With no note on the server the sheet opens empty and unchanged, so the close button below
    // works without a prompt.
    h.backend.onJson("GET", "/meeting-minutes/m7/my-note", 404, QJsonObject{});
    MemberKeyNoteCard* own = card(keyNoteMember("u1", "Aye", "Note", false));
    for (KeyNoteMenuAction action : {KeyNoteMenuAction::summarizeAi, KeyNoteMenuAction::edit}) {
        own->runMenuAction(action);
        MeetingKeyNoteSideSheet* sheet = nullptr;
        // The assignment inside the predicate is intended: it keeps the sheet for the lines below,
        // and its null value means "keep waiting".
        ASSERT_TRUE(spinDraftUntil([&] { return (sheet = onTop<MeetingKeyNoteSideSheet>()); }));
        EXPECT_EQ(sheet->minuteId(), "m7");
        ASSERT_TRUE(spinDraftUntil([&] { return !sheet->isShowingSpinner(); }));
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        // Waits for the sheet to leave, so the next action cannot pass by finding the one opened
        // before.
        ASSERT_TRUE(spinDraftUntil([&] { return !onTop<MeetingKeyNoteSideSheet>(); }));
    }
}

TEST_F(KeyNoteTest, NameColoursComeFromAHashThatIsTheSameInEveryProcess) {
    // Literal hashes are the proof of the rule: a hash with a per-process seed could agree with
    // itself in one run but not with these numbers in the next. The colours are written as alpha,
    // red, green, blue and are fully opaque.
    struct ColourCase {
        const char* id;
        quint32 hash;
        QRgb colour;
    };
    for (const ColourCase& each :
         {ColourCase{"u1", 0x0442a7f3u, 0xFF00BFA5}, ColourCase{"42", 0x87e38583u, 0xFFE53935},
          ColourCase{"member-7", 0x30d10227u, 0xFFFF9800},
          ColourCase{"မောင်", 0xe94b9c3cu, 0xFF4CAF50}}) {
        // The last id is not ASCII, so it has to be decoded as UTF-8 to give the expected hash.
        const QString id = QString::fromUtf8(each.id);
        EXPECT_EQ(keyNoteNameHash(id), each.hash) << each.id;
        EXPECT_EQ(keyNoteNameColor(id).rgba(), each.colour) << each.id;
    }
}

// ---- translation ----

TEST_F(KeyNoteTest, ATranslationShowsOnlyForItsSourceTextAndTheToggleSwitchesBack) {
    MemberKeyNoteCard* shown = card(keyNoteMember("u2", "Ko Ko", "Agreed to pilot.", false));
    // There is nothing to switch to until a translation exists.
    EXPECT_FALSE(shown->translateToggle()->isVisibleTo(shown));
    const QString key = keyNoteTranslationKey("m7", "u2");
    EXPECT_EQ(key, "keynote:m7:u2");
    const AppLocalizations& english = AppLocalizations::orEnglish(nullptr);
    // The text passed in is the card's readable text. The display later compares its current text
    // with this source, so passing the raw delta of a note would not match.
    TaskResult<bool> translating(
        translateMeetingTextInto(*container, english, key, "my", shown->readableText()));
    ASSERT_TRUE(spinDraftUntil([&] { return translating.isDone(); }));
    EXPECT_TRUE(translating.get());
    EXPECT_TRUE(shown->translationLabel()->isVisibleTo(shown));
    EXPECT_EQ(shown->translationLabel()->text(), "my: AGREED TO PILOT.");
    // The translation label takes the place of the body, so exactly one of the two is on view.
    EXPECT_FALSE(shown->body()->isVisibleTo(shown));
    EXPECT_EQ(shown->translateToggle()->text(), "Show Original Text");

    QTest::mouseClick(shown->translateToggle(), Qt::LeftButton);
    EXPECT_TRUE(shown->body()->isVisibleTo(shown));
    EXPECT_EQ(shown->translateToggle()->text(), "Show Translated Text");

    // Another text under the same key: the old translation no longer counts.
    const MeetingTextDisplay edited = meetingTextDisplay(
        container->read(textTranslationProvider).state(), key, "Agreed to pilot twice.");
    // The stored translation belongs to "Agreed to pilot.", so the edited text under the same key
    // falls back to the original.
    EXPECT_FALSE(edited.hasTranslation);
    EXPECT_EQ(edited.text, "Agreed to pilot twice.");
    // Other keys are untouched.
    EXPECT_FALSE(meetingTextDisplay(container->read(textTranslationProvider).state(),
                                    summaryTranslationKey("m7"), "Agreed to pilot.")
                     .hasTranslation);
}

TEST_F(KeyNoteTest, AFailedTranslationToastsOnlyANonEmptyErrorAndAlwaysClearsIt) {
    struct FailCase {
        const char* error;
        QStringList toasts;
    };
    const AppLocalizations& english = AppLocalizations::orEnglish(nullptr);
    for (const FailCase& each :
         {FailCase{"", {}}, FailCase{"translation_quota_reached", {"translation quota reached"}}}) {
        toasts.shown.clear();
        // Moves the toast clock past the repeat window, so a toast from one case cannot suppress
        // one in the next.
        h.time.advance(3000);
        // An empty string is still a failure: the call returns false and no toast appears. The
        // named error is shown with spaces for its underscores.
        translation->failWith = QString::fromUtf8(each.error);
        TaskResult<bool> translating(translateMeetingTextInto(
            *container, english, transcriptTranslationKey("m7"), "en", "Hello"));
        ASSERT_TRUE(spinDraftUntil([&] { return translating.isDone(); }));
        EXPECT_FALSE(translating.get());
        EXPECT_EQ(toasts.texts(ToastKind::error), each.toasts) << each.error;
        // Cleared in both cases, so an old error does not stay behind in the shared translation
        // state.
        EXPECT_EQ(container->read(textTranslationProvider).state().error, std::nullopt)
            << each.error;
    }
}

// ---- the key-note sheet ----

class KeyNoteSheetTest : public KeyNoteTest {
protected:
    // The routes are registered before a sheet can ask for them. GET answers at once, while both
    // POSTs only store their responder, so a save or rewrite stays pending until the test sends a
    // reply.
    void SetUp() override {
        KeyNoteTest::SetUp();
        h.backend.on("GET", "/meeting-minutes/m7/my-note", [this](const FakeHttpRequest&) {
            // `serverNote` is read when the request comes in, so a test may set it after SetUp but
            // must do so before `open`. Left unset, the reply is a 404 and the sheet starts empty.
            return serverNote ? FakeHttpReply::json(
                                    200, QJsonObject{{"data", QJsonObject{{"key_note", *serverNote},
                                                                          {"status", "draft"}}}})
                              : FakeHttpReply::json(404, QJsonObject{});
        });
        h.backend.onDeferred(
            "POST", "/meeting-minutes/m7/my-note",
            [this](const FakeHttpRequest&, FakeHttpResponder* responder) { heldSave = responder; });
        h.backend.onDeferred("POST", "/message/refactor",
                             [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
                                 heldRewrite = responder;
                             });
    }

    MeetingKeyNoteSideSheet* open() {
        // The task ends when the sheet closes, and `closed` reads exactly that. Opening again
        // replaces it, so it speaks only for the latest sheet.
        shown = std::make_unique<TaskResult<void>>(
            showMeetingKeyNoteSheet(navigator, *container, "m7", "Design review"));
        MeetingKeyNoteSideSheet* sheet = nullptr;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // this function returns a pointer. It can therefore be null, and callers check it before
        // use.
        EXPECT_TRUE(spinDraftUntil([&] { return (sheet = onTop<MeetingKeyNoteSideSheet>()); }));
        EXPECT_TRUE(spinDraftUntil([&] { return sheet && !sheet->isShowingSpinner(); }));
        return sheet;
    }
    static void type(MeetingKeyNoteSideSheet* sheet, const QString& text) {
        // Replaces the entire text except the last character, the newline that ends the document.
        // Typing "b" over "a" leaves "b", not "ab".
        sheet->controller()->replaceText(0, sheet->controller()->length() - 1, text);
    }
    std::optional<QString> storedDraft() const { return drafts->load("m7"); }
    bool closed() const { return shown && shown->isDone(); }

    std::optional<QString> serverNote;
    QPointer<FakeHttpResponder> heldSave;
    QPointer<FakeHttpResponder> heldRewrite;
    std::unique_ptr<TaskResult<void>> shown;
};

TEST_F(KeyNoteSheetTest, TheDraftIsWritten400msAfterTheLastEditAndClearedWhenBackToTheBaseline) {
    serverNote = QStringLiteral(R"([{"insert":"Server note\n"}])");
    MeetingKeyNoteSideSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->controller()->plainText().trimmed(), "Server note");
    EXPECT_FALSE(sheet->hasUnsavedChanges());
    // Saving needs a change, while generating only needs some text, so the unchanged server note
    // blocks one button and allows the other.
    EXPECT_FALSE(sheet->saveDraftButton()->hasAction());
    EXPECT_TRUE(sheet->generateButton()->canPress());

    type(sheet, "Server note, more");
    time.advance(300);
    type(sheet, "Server note, more and more");
    // 600 ms after the first edit but only 300 ms after the second. A wait that did not restart
    // would have written at 400 ms.
    time.advance(300);
    EXPECT_EQ(storedDraft(), std::nullopt) << "each edit restarts the wait";
    // Now 400 ms have passed since the second edit, and the draft is there.
    time.advance(100);
    ASSERT_TRUE(storedDraft().has_value());
    EXPECT_EQ(*storedDraft(), sheet->editorDeltaJson());
    EXPECT_TRUE(sheet->saveDraftButton()->hasAction());

    // Typed back to the server note, the text has nothing left to keep, so the stored draft is
    // removed and not just left as it was.
    type(sheet, "Server note");
    time.advance(400);
    EXPECT_EQ(storedDraft(), std::nullopt) << "equal to the server note";
    // Creates a new draft first, so that the blank case below has something to remove.
    type(sheet, "Back again");
    time.advance(400);
    ASSERT_TRUE(storedDraft().has_value());
    // Spaces differ from the server note but still count as no draft.
    type(sheet, "   ");
    time.advance(400);
    EXPECT_EQ(storedDraft(), std::nullopt) << "blank";
}

TEST_F(KeyNoteSheetTest, AValidDifferentLocalDraftSeedsTheEditorAndMarksChanges) {
    serverNote = QStringLiteral(R"([{"insert":"Server note\n"}])");
    struct RestoreCase {
        const char* name;
        std::optional<QString> draft;
        QString shown;
        bool changes;
    };
    // A draft wins over the server note only if it is delta JSON and differs from it. An equal one
    // must not mark changes, or closing would ask about nothing; plain text is ignored and the
    // server note is shown.
    const RestoreCase cases[] = {
        {"no draft", std::nullopt, "Server note", false},
        {"a different draft", QStringLiteral(R"([{"insert":"Local words\n"}])"), "Local words",
         true},
        {"the same as the server", QStringLiteral(R"([{"insert":"Server note\n"}])"), "Server note",
         false},
        {"not delta JSON", QStringLiteral("Local words, plain"), "Server note", false},
    };
    // Becomes null when the sheet is destroyed. It starts out null, so the first case does not
    // wait.
    QPointer<MeetingKeyNoteSideSheet> lastSheet;
    for (const RestoreCase& each : cases) {
        // The sheet closed before writes its last draft when it goes; wait for that first.
        ASSERT_TRUE(spinDraftUntil([&] {
            // Delivers pending `deleteLater` deletions directly, so the wait does not depend on
            // when the event loop would get to them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return lastSheet.isNull();
        })) << each.name;
        // The draft has to be stored before `open`, because the sheet takes its starting text from
        // it while loading.
        if (each.draft) {
            drafts->save(*each.draft, "m7");
        } else {
            drafts->clear("m7");
        }
        MeetingKeyNoteSideSheet* sheet = open();
        ASSERT_NE(sheet, nullptr) << each.name;
        lastSheet = sheet;
        EXPECT_EQ(sheet->controller()->plainText().trimmed(), each.shown) << each.name;
        EXPECT_EQ(sheet->hasUnsavedChanges(), each.changes) << each.name;
        sheet->requestClose();
        // Only a sheet with changes asks before closing. The cancel button stands for Discard, so
        // the sheet closes without a save; the others close straight away.
        if (each.changes) {
            ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; })) << each.name;
            QTest::mouseClick(prompt()->cancelButton(), Qt::LeftButton);
        }
        ASSERT_TRUE(spinDraftUntil([&] { return closed(); })) << each.name;
    }
}

TEST_F(KeyNoteSheetTest, SaveDraftKeepsTheSheetOpenAndDiscardRemovesTheLocalDraft) {
    MeetingKeyNoteSideSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->generateButton()->canPress()) << "nothing typed";
    type(sheet, "First thoughts");
    time.advance(400);
    ASSERT_TRUE(storedDraft().has_value());
    QTest::mouseClick(sheet->saveDraftButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return !heldSave.isNull(); }));
    EXPECT_TRUE(sheet->saveDraftButton()->isLoading());
    // The reply is still held, so the save is running. The request to close is dropped, with
    // neither a prompt now nor a close later when the save ends.
    sheet->requestClose();
    EXPECT_FALSE(closed()) << "closing is ignored while saving";
    EXPECT_EQ(prompt(), nullptr);
    heldSave->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(spinDraftUntil([&] { return !toasts.texts(ToastKind::success).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::success), QStringList{"Draft saved successfully"});
    EXPECT_EQ(h.backend.requestsTo("/meeting-minutes/m7/my-note", "POST")
                  .first()
                  .jsonObject()
                  .value("status")
                  .toString(),
              "draft");
    EXPECT_FALSE(closed());
    // The saved text becomes the new baseline. That is why the local draft goes away although the
    // editor still shows "First thoughts".
    EXPECT_FALSE(sheet->hasUnsavedChanges());
    EXPECT_EQ(storedDraft(), std::nullopt) << "the editor equals what was saved";

    type(sheet, "Second thoughts");
    // Lets the draft be written, so that its absence after Discard is a removal and not a draft
    // that never existed.
    time.advance(400);
    ASSERT_TRUE(storedDraft().has_value());
    sheet->requestClose();
    ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; }));
    EXPECT_EQ(prompt()->titleLabel()->text(), "Save Changes?");
    EXPECT_EQ(prompt()->confirmButton()->text(), "Save Draft");
    EXPECT_EQ(prompt()->cancelButton()->text(), "Discard");
    QTest::mouseClick(prompt()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return closed(); }));
    // Closing writes no last draft after a Discard.
    EXPECT_EQ(storedDraft(), std::nullopt);
}

TEST_F(KeyNoteSheetTest, RecordAppearsOnlyAfterAGenerateAndClosesTheSheetOnSuccess) {
    MeetingKeyNoteSideSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    type(sheet, "rough notes");
    EXPECT_TRUE(sheet->generateButton()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->recordButton()->isVisibleTo(sheet));
    QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return !heldRewrite.isNull(); }));
    EXPECT_TRUE(sheet->generateButton()->isLoading());
    // There are unsaved changes here, so the save button is off only because of the running
    // rewrite.
    EXPECT_FALSE(sheet->saveDraftButton()->hasAction()) << "busy while rewriting";
    // The rewritten note travels as delta JSON inside the `message` string, and the editor shows
    // it as formatted text.
    heldRewrite->send(FakeHttpReply::json(
        200, QJsonObject{{"message", R"([{"insert":"Rough notes, reviewed.\n"}])"}}));
    ASSERT_TRUE(spinDraftUntil([&] { return sheet->isAiGenerated(); }));
    EXPECT_EQ(sheet->controller()->plainText().trimmed(), "Rough notes, reviewed.");
    EXPECT_TRUE(sheet->recordButton()->isVisibleTo(sheet));
    // Record takes the place of Generate once a rewrite has arrived.
    EXPECT_FALSE(sheet->generateButton()->isVisibleTo(sheet));
    EXPECT_EQ(sheet->recordButton()->text(), "Record");

    QTest::mouseClick(sheet->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return !heldSave.isNull(); }));
    // Record posts the same route as Save Draft; the status "submitted" instead of "draft" is what
    // sets them apart.
    EXPECT_EQ(h.backend.requestsTo("/meeting-minutes/m7/my-note", "POST")
                  .first()
                  .jsonObject()
                  .value("status")
                  .toString(),
              "submitted");
    heldSave->send(FakeHttpReply::json(201, QJsonObject{}));
    ASSERT_TRUE(spinDraftUntil([&] { return closed(); }));
    // Unlike Save Draft, a successful Record shows no success toast: the sheet closing is the
    // sign.
    EXPECT_TRUE(toasts.texts(ToastKind::success).isEmpty());
    EXPECT_EQ(storedDraft(), std::nullopt);
}

TEST_F(KeyNoteSheetTest, ClosingWhileARewriteLoadsOffersCloseAnywayAndKeepsTheLocalDraft) {
    MeetingKeyNoteSideSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    // The test does not advance `time` after typing, so the draft found at the end does not come
    // from a 400 ms step made here; closing has to keep the text.
    type(sheet, "keep me");
    QTest::mouseClick(sheet->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return !heldRewrite.isNull(); }));
    sheet->requestClose();
    ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; }));
    // Saving is not possible while the rewrite runs, so this prompt differs from "Save Changes?":
    // its confirm button closes the sheet, where the other one saves.
    EXPECT_EQ(prompt()->titleLabel()->text(), "Can't save yet");
    EXPECT_EQ(prompt()->confirmButton()->text(), "Close Anyway");
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return closed(); }));
    ASSERT_TRUE(storedDraft().has_value());
    EXPECT_TRUE(storedDraft()->contains("keep me"));
}

TEST_F(KeyNoteSheetTest, AFailedSaveShowsItsMessageAndTheSheetStaysOpenWithItsChanges) {
    MeetingKeyNoteSideSheet* sheet = open();
    ASSERT_NE(sheet, nullptr);
    type(sheet, "Words");
    sheet->requestClose();
    ASSERT_TRUE(spinDraftUntil([&] { return prompt() != nullptr; }));
    // Confirm means Save Draft here, so the sheet waits for the reply before it may close.
    QTest::mouseClick(prompt()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(spinDraftUntil([&] { return !heldSave.isNull(); }));
    // 202 is a success code in HTTP, but the save does not accept it; the other tests save with
    // 200 and 201.
    heldSave->send(FakeHttpReply::json(202, QJsonObject{}));
    ASSERT_TRUE(spinDraftUntil([&] { return !toasts.texts(ToastKind::error).isEmpty(); }));
    EXPECT_EQ(toasts.texts(ToastKind::error), QStringList{"Failed to save key note"});
    EXPECT_FALSE(closed());
    // The baseline moves only on a successful save, so the words still count as unsaved and can be
    // sent again.
    EXPECT_TRUE(sheet->hasUnsavedChanges());
    // The error is cleared once its toast was shown, so it does not linger in the editor state.
    EXPECT_EQ(container->read(meetingNoteEditorProvider("m7")).state().error, std::nullopt);
}

} // namespace
