/*
 * Runs note creates, updates, deletes and PIN changes through the form notifier and checks what
 * they leave in the list, the unlocked bodies and the drafts. A test scripts the fake backend's
 * reply first, runs the form's task to its end, then looks at the notifier state, the preferences
 * and the captured log. The draft service is built before the container, which hands the same
 * instance to the providers, so a test can write through the form and read the store directly.
 * Expiry follows h.time, which the tests advance by hand, while spinUntil waits for work that
 * finishes in the background.
 */
#include "note_list_fixture.h"

#include "core/cleaners/shared_prefs_cleaner.h"
#include "dev_log_capture.h"
#include "features/auth/domain/session_handover_use_case.h"
#include "features/notes/data/services/note_draft_persistence_service.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"

namespace {

// The backend's answers to creates, updates and PIN changes carry the note under "data"; the error
// answers in these tests carry "message" instead.
QJsonObject noteReplyOf(const QJsonObject& row) {
    return QJsonObject{{"data", row}};
}

// Starts from the plain row and overwrites the lock flag and the body, so a test can pair a locked
// note with a body that is readable or empty.
QJsonObject lockedRow(const QString& id, bool locked, const QString& context) {
    QJsonObject row = noteRow(id, 1);
    row.insert("is_locked", locked);
    row.insert("context", context);
    return row;
}

} // namespace

// The action notifier, the unlocked store and the drafts in a session container over the
// fake backend, a real database file and preferences store, and virtual time.
class NoteActionsTest : public NoteListFixture {
protected:
    // The base set-up has to run first, because the draft service is built over its prefs. Sharing
    // that store lets a test check the "note_draft_..." keys themselves.
    void SetUp() override {
        NoteListFixture::SetUp();
        drafts = std::make_shared<NoteDraftPersistenceService>(prefs);
    }
    // The list is loaded before any form call, so a later change in shownIds or pageRequests comes
    // from the action under test and not from the first load.
    void startActions() {
        start();
        waitLoaded();
        container->read(noteDraftServiceProvider);
    }
    // Both company providers answer "c1", which is why drafts end up under "note_draft_c1" and
    // cached rows under "c1". Passing h.time puts the container's timers on the clock the tests
    // advance.
    void start() {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith(
                    [] { return std::make_unique<NoteTestSession>(QString()); }),
                socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
                noteCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
                noteRepositoryProvider.overrideWithValue(
                    std::static_pointer_cast<NoteRepository>(repository)),
                noteDraftServiceProvider.overrideWithValue(drafts),
            },
            &h.time);
        // The subscription is stored in the fixture and not dropped at the end of this call, so
        // the list keeps a listener while the form patches or reloads it.
        subscriptions.push_back(container->listen(noteListProvider, [] {}));
    }
    NoteFormNotifier& form() { return container->read(noteFormProvider); }
    NoteUnlockedStoreNotifier& unlocked() { return container->read(noteUnlockedStoreProvider); }
    // Drafts made here differ in their title alone, so an equality check tells which one was
    // loaded and also covers the body and the tag.
    NoteDraft draft(const char* title) {
        return NoteDraft{QString::fromLatin1(title),
                         QStringLiteral("[]"),
                         {Tag{.id = QStringLiteral("t1"), .name = QStringLiteral("Work")}}};
    }

    std::shared_ptr<NoteDraftPersistenceService> drafts;
};

TEST_F(NoteActionsTest, ACreateClearsTheDraftAndReloadsOnlyWhenItWorks) {
    cache("c1", noteRows(2, "s"));
    startActions();
    form().persistDraft(draft("Shopping"));
    // The write reaches the preferences after persistDraft has returned, so the key is polled for.
    ASSERT_TRUE(spinUntil([&] { return prefs->containsKey("note_draft_c1"); }));

    // A refused create has to leave the user's work alone: the draft still loads, the loading flag
    // is down, and no first page is requested.
    h.backend.onJson("POST", "/notes", 422, QJsonObject{{"message", "title_required"}});
    DevLogCapture log;
    EXPECT_FALSE(*runTask(form().createNote("[]", {}, "Shopping")));
    EXPECT_EQ(form().state().error, QStringLiteral("title_required"));
    EXPECT_FALSE(form().state().isLoading);
    EXPECT_TRUE(log.lines.contains("NoteFormNotifier: createNote error - title_required"));
    EXPECT_EQ(form().loadDraft(), draft("Shopping"));
    EXPECT_EQ(pageRequests(1), 0);

    // Scripting the same route again replaces the 422, and the successful retry also clears the
    // error it left.
    h.backend.onJson("POST", "/notes", 201, noteReplyOf(noteRow("made", 9)));
    EXPECT_TRUE(*runTask(form().createNote("[]", {}, "Shopping")));
    EXPECT_EQ(form().state().error, std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !prefs->containsKey("note_draft_c1"); }));
    // The list shows notes, so its load goes to the server.
    ASSERT_TRUE(spinUntil([&] { return pageRequests(1) == 1; }));
    waitLoaded();
    // The cache held only s0 and s1, so a third id must come from the server's page. That page has
    // no "made", which shows that the created note is not put into the list by hand.
    EXPECT_EQ(shownIds(), (QStringList{"s0", "s1", "s2"}));
}

// The body is unlocked at minute 0 and updated at minute 10. It is still there at minute 20, past
// the first deadline of 15, and gone at minute 25, which is 10 + 15.
TEST_F(NoteActionsTest, AnUpdateRenewsTheUnlockedBodyAndItsTime) {
    startActions();
    h.backend.onJson("POST", "/notes/u", 200, noteReplyOf(lockedRow("u", true, "[new body]")));
    h.backend.onJson("POST", "/notes/k", 200, noteReplyOf(lockedRow("k", true, "[k body]")));
    // The arguments are the body first and the note id second. Both are strings, so swapping them
    // would still compile.
    unlocked().put(QStringLiteral("[old body]"), QStringLiteral("u"));
    h.time.advance(600'000);
    EXPECT_TRUE(*runTask(form().updateNote("[new body]", "u", {}, "T")));
    EXPECT_EQ(unlocked().state().value("u").context, QStringLiteral("[new body]"));
    // The 15 minutes start again at the update.
    h.time.advance(600'000);
    EXPECT_TRUE(unlocked().contains("u"));
    h.time.advance(300'000);
    EXPECT_FALSE(unlocked().contains("u"));
    // A locked note that was not unlocked stays out of the store.
    EXPECT_TRUE(*runTask(form().updateNote("[k body]", "k", {}, "K")));
    EXPECT_FALSE(unlocked().contains("k"));
    // The updated body does reach the note's current detail, although the unlocked store takes no
    // entry for it.
    EXPECT_EQ(container->read(noteCurrentDetailProvider(QStringLiteral("k"))).state()->context,
              QStringLiteral("[k body]"));
}

TEST_F(NoteActionsTest, PinChangesPatchTheListAndForgetTheBody) {
    cache("c1", noteRows(3, "s"));
    startActions();
    h.backend.onJson("POST", "/notes/s1/password", 200, noteReplyOf(lockedRow("s1", true, "")));
    h.backend.onJson("POST", "/notes/hidden/password/remove", 200,
                     noteReplyOf(lockedRow("hidden", false, "[plain]")));
    // setPassword takes the id and then the PIN, while removePassword below takes the PIN and then
    // the id.
    EXPECT_TRUE(*runTask(form().setPassword("s1", "123456")));
    EXPECT_EQ(shownIds(), (QStringList{"s2", "s1", "s0"}));
    // The note keeps its place at index 1 and only its lock flag changes.
    EXPECT_TRUE(state().notes[1].isLocked);
    // Locking a note drops its cached row, so the count goes from 3 to 2 while the list still
    // shows all three notes.
    ASSERT_TRUE(spinUntil([&] { return rowCount("c1") == 2; }));
    EXPECT_EQ(pageRequests(1), 0) << "a PIN change does not reload";

    unlocked().put(QStringLiteral("[secret]"), QStringLiteral("hidden"));
    EXPECT_TRUE(*runTask(form().removePassword("123456", "hidden")));
    EXPECT_FALSE(unlocked().contains("hidden"));
    // "hidden" was never in the list, and the reply to its PIN removal must not add it.
    EXPECT_EQ(shownIds(), (QStringList{"s2", "s1", "s0"}));
}

TEST_F(NoteActionsTest, ADeleteDuringACreateLeavesTheCreatesFlag) {
    startActions();
    QPointer<FakeHttpResponder> pending;
    // The responder is kept unanswered, which holds the create in flight while the delete runs.
    // The QPointer turns null if the responder is destroyed.
    h.backend.onDeferred("POST", "/notes",
                         [&](const FakeHttpRequest&, FakeHttpResponder* r) { pending = r; });
    h.backend.onJson("DELETE", "/notes/x", 500, QJsonObject{{"message", "nope"}});
    // The request goes out before the task is waited for, so the task can be stored here and
    // handed to runTask once the reply has been sent.
    auto creating = form().createNote("[]", {}, "T");
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    EXPECT_TRUE(form().state().isLoading);
    EXPECT_FALSE(*runTask(form().deleteNote("x")));
    // Creating and deleting have separate flags. If the failed delete lowered isLoading, the form
    // would look idle while the create is still running.
    EXPECT_TRUE(form().state().isLoading);
    EXPECT_FALSE(form().state().isDeleting);
    EXPECT_EQ(form().state().error, QStringLiteral("nope"));
    pending->send(FakeHttpReply::json(201, noteReplyOf(noteRow("made", 2))));
    EXPECT_TRUE(*runTask(std::move(creating)));
    EXPECT_FALSE(form().state().isLoading);
    // The create's success also clears "nope", the error that the delete left in the shared state.
    EXPECT_EQ(form().state().error, std::nullopt);
}

TEST_F(NoteActionsTest, TheUnlockedStoreRelocksFifteenMinutesAfterTheLatestUnlock) {
    startActions();
    DevLogCapture log;
    // 10:00 and 10:10.
    unlocked().put(QStringLiteral("[a]"), QStringLiteral("n"));
    const auto first = unlocked().state();
    h.time.advance(600'000);
    unlocked().put(QStringLiteral("[b]"), QStringLiteral("n"));
    EXPECT_NE(&first, &unlocked().state());
    // 899 seconds after the second unlock is one second short of its deadline. The first unlock's
    // deadline, 900 seconds after 10:00, has passed by now without relocking.
    h.time.advance(899'000);
    EXPECT_EQ(unlocked().state().value("n").context, QStringLiteral("[b]"));
    h.time.advance(1'000);
    EXPECT_FALSE(unlocked().contains("n")) << "gone at 10:25";
    EXPECT_EQ(log.lines.filter("NoteUnlockedStore: relocked n").size(), 1);

    // Removed at 10:12: gone at once, and no relock later.
    unlocked().put(QStringLiteral("[c]"), QStringLiteral("m"));
    h.time.advance(120'000);
    unlocked().remove(QStringLiteral("m"));
    EXPECT_FALSE(unlocked().contains("m"));
    h.time.advance(900'000);
    // One line covers the removal and the 15 minutes after it; a timer that outlived the removal
    // would show up as a second.
    EXPECT_EQ(log.lines.filter("NoteUnlockedStore: relocked m").size(), 1);
    unlocked().remove(QStringLiteral("never"));
    // Removing an id that holds no body writes no relock line.
    EXPECT_TRUE(log.lines.filter("relocked never").isEmpty());
}

TEST_F(NoteActionsTest, DraftsAreKeptPerCompanyAndReadLeniently) {
    struct Case {
        const char* name;
        const char* stored;
        std::optional<NoteDraft> draft;
        bool logsFailure;
    };
    // A bad field costs only that field: tags that are no list become an empty list, and a null
    // title or a missing body reads as an empty string. Text that does not parse to an object
    // gives no draft and one log line.
    const Case cases[] = {
        {"tags of the wrong kind", R"({"title": "A", "tags": "x"})",
         NoteDraft{QStringLiteral("A"), QString(), {}}, false},
        {"entries that are no objects are skipped",
         R"({"title": null, "body": "[]", "tags": [1, {"id": "t"}]})",
         NoteDraft{QString(), QStringLiteral("[]"), {Tag{.id = QStringLiteral("t")}}}, false},
        {"damaged JSON", R"({"title": )", std::nullopt, true},
        {"not an object", R"(["A"])", std::nullopt, true},
        {"nothing stored", "", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        savePref("note_draft_c9", QString::fromLatin1(c.stored));
        // A new capture per case keeps the failure count to that case alone.
        DevLogCapture log;
        EXPECT_EQ(drafts->load("c9"), c.draft);
        EXPECT_EQ(log.lines.filter("NoteDraftPersistenceService: draft load failed").size(),
                  c.logsFailure ? 1 : 0);
        // A damaged draft stays stored.
        EXPECT_EQ(prefs->getString("note_draft_c9"), QString::fromLatin1(c.stored));
    }

    drafts->save("c1", draft("One"));
    drafts->save("c2", NoteDraft{QStringLiteral("Two"), QStringLiteral("[x]"), {}});
    ASSERT_TRUE(spinUntil([&] { return prefs->containsKey("note_draft_c2"); }));
    // The stored text is compared as a whole, so key names and their order matter. QJsonObject
    // sorts its keys and would put "body" first.
    EXPECT_EQ(prefs->getString("note_draft_c1"),
              QStringLiteral(R"({"title":"One","body":"[]","tags":[{"id":"t1","name":"Work"}]})"));
    EXPECT_EQ(drafts->load("c2")->title, QStringLiteral("Two"));
    drafts->clear("c1");
    ASSERT_TRUE(spinUntil([&] { return !prefs->containsKey("note_draft_c1"); }));
    EXPECT_TRUE(drafts->load("c2"));
}

TEST_F(NoteActionsTest, ADraftOfOneUserIsGoneWhenAnotherSignsIn) {
    // The cleaner works on the same prefs as the draft service, so what it wipes is what
    // drafts->load reads.
    SessionHandoverUseCase handover(
        {}, {std::make_shared<SharedPrefsCleaner>(PrefsScope::drafts, prefs)}, prefs);
    // The first call makes A the user that the later sign-ins are compared with.
    ASSERT_TRUE(runTask(handover.call(QStringLiteral("A"))));
    drafts->save("c1", draft("of A"));
    ASSERT_TRUE(spinUntil([&] { return prefs->containsKey("note_draft_c1"); }));

    ASSERT_TRUE(runTask(handover.call(QStringLiteral("A"))));
    EXPECT_EQ(drafts->load("c1"), draft("of A")) << "A signs in again: the draft stays";

    // The key "note_draft_c1" names the company and not the user, so without this wipe B would
    // open A's draft.
    ASSERT_TRUE(runTask(handover.call(QStringLiteral("B"))));
    EXPECT_EQ(drafts->load("c1"), std::nullopt) << "B signs in: A's draft is gone";
}
