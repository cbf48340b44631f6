/*
 * Drives a notes page and the pages, sheets and dialogs it opens against a fake HTTP backend,
 * checking what is shown and what was requested. A shared fixture registers the routes, builds a
 * provider container and a navigator around the page, and offers helpers that find the top route,
 * type PINs and count requests. A test first arranges the reply tables, then calls open(), usually
 * waitLoaded(), and only then acts. Real event-loop spinning lets replies arrive, while relocking,
 * back-off and debounce move only when the virtual clock is advanced. The mobile tests reuse the
 * fixture with a 600 pixel window.
 */
#include "note_editor_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/decor/swipe_action_row.h"
#include "common_widget/fields/common_otp_field.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/empty_state_view.h"
#include "core/socket/check/note_socket_check_coordinator.h"
#include "core/socket/check/socket_check_port.h"
#include "core/socket/check/socket_check_providers.h"
#include "fake_http_responder.h"
#include "features/notes/presentation/pages/note_detail_page.h"
#include "features/notes/presentation/pages/note_search_page.h"
#include "features/notes/presentation/pages/notes_page.h"
#include "features/notes/presentation/providers/note_form_notifier.h"
#include "features/notes/presentation/providers/note_unlock_notifier.h"
#include "features/notes/presentation/providers/note_unlocked_store_notifier.h"
#include "features/notes/presentation/widgets/create_note_side_sheet.h"
#include "features/notes/presentation/widgets/mobile_note_form_page.h"
#include "features/notes/presentation/widgets/note_detail_view.h"
#include "features/notes/presentation/widgets/note_list_view.h"
#include "features/notes/presentation/widgets/secured_note_panel.h"
#include "features/notes/presentation/widgets/set_note_password_side_sheet.h"
#include "features/tag/presentation/offered/tag_page.h"
#include "features/tag/presentation/offered/tag_type_ahead.h"

#include "common_widget/delta_content/delta_content.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QUrlQuery>

#include <map>
#include <set>

namespace {

// Counts the note checks the coordinator starts: each one reads the cursor first, and a
// cursor found is whispered.
class CountingNoteCheckPort final : public SocketCheckPort {
public:
    // The cursor is never nullopt, so a check that starts goes on to sendCheck. That makes
    // whispers a full count of the checks once the event loop has run.
    QCoro::Task<std::optional<QString>> cachedSince(QString, QString) override {
        ++reads;
        co_return QStringLiteral("2026-03-02T00:00:00Z");
    }
    // Success is reported at once, but no socket reply ever follows. A test that wants a second
    // check must therefore first move the virtual clock past the coordinator's wait.
    QCoro::Task<Result<bool>> sendCheck(QString, QString, QString) override {
        ++whispers;
        co_return Success<bool>{true};
    }
    // Does nothing and counts nothing, so a recheck asked for through the port changes neither
    // counter.
    void recheck(ProviderContainer&) override {}

    int reads = 0;
    int whispers = 0;
};

// Replaces the real sign-in with a finished session: a token, a user and a company are present
// from the first build, so no login request is needed before the page opens.
class NotesPageSession final : public SessionNotifier {
public:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = QStringLiteral("7")};
        state.hasCompany = true;
        return state;
    }
};

// A locked note as the list sends it: the title is readable but the body is empty. The unlock
// route below starts from the same row and overwrites the empty "context" with the real body.
QJsonObject lockedNoteRow(const QString& id, int hour) {
    QJsonObject row = noteRow(id, hour, -1, QStringLiteral("Locked ") + id);
    row.insert("is_locked", true);
    row.insert("context", "");
    return row;
}

// With withTime false the row says it is pinned but has no "pined_at" key. The pinned-only filter
// leaves such a row out, so both fields matter. The key's spelling is the one the rows carry and
// must be kept.
QJsonObject pinnedRow(const QString& id, int hour, bool withTime) {
    QJsonObject row = noteRow(id, hour, -1, QStringLiteral("Pinned ") + id);
    row.insert("is_pinned", true);
    if (withTime) {
        row.insert("pined_at", "2026-03-02T10:00:00Z");
    }
    return row;
}

// The notes page as the home of a navigator in a session container over the fake backend
// ("/notes" pages from `pages`, each one held while its number is in `heldPages`), a real
// database file, virtual time and a counting note check port.
class NotesPageTest : public NotesFixture {
protected:
    // The handlers read pages, failPages, heldPages and tagRows when a request arrives, not when
    // they are registered. A test can therefore change those members after SetUp and still affect
    // the next reply.
    void SetUp() override {
        NotesFixture::SetUp();
        drafts = std::make_shared<NoteDraftPersistenceService>(prefs);
        h.backend.onDeferred("GET", QStringLiteral("/notes"),
                             [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 // The query is recorded before the hold is decided, so
                                 // noteQueries also lists requests that are still unanswered.
                                 noteQueries << request.query.toString(QUrl::FullyDecoded);
                                 // A request without a page number reads as 0. The default table
                                 // has no page 0, so such a request is answered with 500.
                                 const int page = request.query.queryItemValue("page").toInt();
                                 if (heldPages.count(page)) {
                                     // One responder is kept per page number; a second request for
                                     // the same held page takes the place of the first.
                                     held[page] = responder;
                                     return;
                                 }
                                 responder->send(pageReply(page));
                             });
        h.backend.on("GET", QStringLiteral("/note-tags"), [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", tagRows}});
        });
        h.backend.on(
            "POST", QStringLiteral("/notes/k1/unlock"), [this](const FakeHttpRequest& request) {
                const QString pin =
                    QJsonDocument::fromJson(request.body).object().value("password").toString();
                // One PIN is accepted and any other text gets a 422 whose message the panel shows
                // word for word.
                if (pin != QLatin1String("123456")) {
                    return FakeHttpReply::json(422,
                                               QJsonObject{{"message", "Wrong PIN, try again"}});
                }
                // The reply still has is_locked set; only the body is added. Being unlocked is
                // thus a matter of the client's store, which is why relocking needs no further
                // request.
                QJsonObject row = lockedNoteRow("k1", 5);
                row.insert("context", "[{\"insert\":\"secret body\\n\"}]");
                return FakeHttpReply::json(200, QJsonObject{{"data", row}});
            });
        h.backend.on("DELETE", QStringLiteral("/notes/n1"), [this](const FakeHttpRequest&) {
            ++deletes;
            return FakeHttpReply::json(200, QJsonObject{{"message", "deleted"}});
        });
        // AppToast keeps static pointers to members of this fixture, so TearDown has to clear them
        // before the fixture is destroyed.
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Without animations, routes and swipes need no transition time, so the short settle()
        // calls are enough before the next check.
        Navigator::setAnimationsEnabled(false);
        SwipeActionRow::setAnimationsEnabled(false);
    }
    void TearDown() override {
        // The window goes first because the page in it was built with a reference to the
        // container. Disposing the container under a living page would leave the widgets with dead
        // providers.
        window.reset();
        // The container is null when a test never called open() or has already reset it, as the
        // table test does after each case.
        if (container) {
            container->dispose();
        }
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }

    // A page listed in failPages fails even if pages has rows for it, so a test can make a page
    // fail and later recover by clearing the set. A page in neither gets a 500 without a message.
    FakeHttpReply pageReply(int page) const {
        if (failPages.count(page)) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "Notes are resting"}});
        }
        const auto found = pages.find(page);
        return found == pages.end() ? FakeHttpReply::json(500, QJsonObject{})
                                    : FakeHttpReply::json(200, found->second);
    }
    void release(int page) {
        heldPages.erase(page);
        ASSERT_TRUE(spinUntil([&] { return held.count(page) && held[page]; }));
        held[page]->send(pageReply(page));
        held.erase(page);
    }

    // Builds a fresh container, window and page. Replies the first load should see must be
    // arranged before the call, since the load may run while it settles. The default width gives
    // the desktop layout with a detail area; 600 gives the mobile one. To open again in one test,
    // release the old window and container first.
    void open(int width = 1400) {
        // The overrides swap the session, company ids, repository, draft service, check port and
        // tag source for test ones. The container also gets the virtual clock, which is how
        // h.time.advance() can trigger a relock.
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith([] { return std::make_unique<NotesPageSession>(); }),
                socketCheckCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                noteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                noteRepositoryProvider.overrideWithValue(
                    std::static_pointer_cast<NoteRepository>(repository)),
                noteDraftServiceProvider.overrideWithValue(drafts),
                noteCheckPortProvider.overrideWithValue(
                    std::static_pointer_cast<SocketCheckPort>(port)),
                tagRemoteDatasourceProvider.overrideWithValue(
                    std::make_shared<TagRemoteDatasource>(*h.service)),
            },
            &h.time);
        window = std::make_unique<QWidget>();
        window->resize(width, 900);
        // The window owns the navigator through Qt parenting, and the page lives under the
        // navigator. Both raw pointers dangle after window.reset() until open() sets them again.
        navigator = new Navigator(window.get());
        navigator->resize(width, 900);
        page = new NotesPage(*container, navigator);
        navigator->setHome(page);
        window->show();
        settle();
    }
    // isLoading also turns false when the load fails, so the error case can wait here too. A
    // timeout records a failure and leaves this helper, but the calling test goes on to its next
    // line.
    void waitLoaded() {
        ASSERT_TRUE(
            spinUntil([&] { return !container->read(noteListProvider).state().isLoading; }));
        settle();
    }
    // The condition cannot come true, so the spin lasts its whole time and lets queued events and
    // replies be delivered. It does not move the virtual clock.
    void settle(int ms = 60) {
        spinUntil([] { return false; }, ms);
    }
    NoteListView* list() const { return page->list(); }
    QStringList rowTitles() const {
        QStringList titles;
        for (const NoteListRow& row : list()->rows()) {
            titles << row.card.title;
        }
        return titles;
    }
    // Gives the position in the list as shown, after filtering, or -1 when the note is not there.
    // Look it up again after a change to the list, as the tests do, instead of keeping the number.
    int rowOf(const QString& id) const {
        for (qsizetype i = 0; i < list()->rows().size(); ++i) {
            if (list()->rows()[i].note.id == id) {
                return int(i);
            }
        }
        return -1;
    }
    // Accepts a route whose view is a T or merely contains one, since a sheet may sit inside a
    // wrapping view. Only the current route is searched, so a page covered by another route is not
    // found. Returns nullptr without a route or a match.
    template <class T> T* onTop() const {
        Route* route = navigator->currentRoute();
        if (!route || !route->view()) {
            return nullptr;
        }
        if (T* itself = qobject_cast<T*>(route->view())) {
            return itself;
        }
        return route->view()->findChild<T*>();
    }
    // Returns nullptr unless the top route is a modal one that directly holds a confirm dialog. A
    // PIN sheet on top therefore gives nullptr, which lets tests assert that no question was
    // asked.
    CommonConfirmDialog* prompt() const {
        auto* route = qobject_cast<ModalRoute*>(navigator->currentRoute());
        return route ? qobject_cast<CommonConfirmDialog*>(route->content()) : nullptr;
    }
    // The keys are added to what the field already holds: "65" followed by "4321" makes 654321.
    // Clear the field first to enter a new PIN.
    void typePin(CommonOtpField* field, const QString& digits) {
        QTest::keyClicks(field->input(), digits);
        settle(30);
    }
    // Adds 1 for each recorded request of that page, whatever the answer was, so failed attempts
    // and retries count as well.
    int pageRequests(int number) const {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/notes", "GET")) {
            count += request.query.queryItemValue("page").toInt() == number;
        }
        return count;
    }

    std::shared_ptr<NoteDraftPersistenceService> drafts;
    // Shared with the container's override, so the test can read the counters while the
    // coordinator uses the same object.
    std::shared_ptr<CountingNoteCheckPort> port = std::make_shared<CountingNoteCheckPort>();
    // The default list puts n1 at row 0, the locked k1 at row 1 and n2 at row 2. Several tests
    // rely on this order and on these titles.
    std::map<int, QJsonObject> pages{
        {1, notePage(QJsonArray{noteRow("n1", 9, -1, "Groceries"), lockedNoteRow("k1", 8),
                                noteRow("n2", 7, -1, "Plans")},
                     1, 1)}};
    // Page numbers whose requests stay open, used to keep the page in its loading state.
    std::set<int> heldPages;
    // Page numbers answered with 500 and the text "Notes are resting".
    std::set<int> failPages;
    std::map<int, FakeHttpResponder*> held;
    QStringList noteQueries;
    QJsonArray tagRows{tagRow("t1", "Work"), tagRow("t2", "Home")};
    int deletes = 0;
    RecordingToasts toasts;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    Navigator* navigator = nullptr;
    NotesPage* page = nullptr;
};

// Runs a table of cases, each with its own container and window, so no provider state passes from
// one case to the next.
TEST_F(NotesPageTest, ContentFollowsTheListStateTheFiltersAndTheStore) {
    struct Case {
        const char* name;
        QJsonArray rows;
        bool fail = false;
        QString failMessage;
        bool pinnedOnly = false;
        QString search;
        // An index into the rows left after filtering, not into the rows the server sent.
        int selected = 0;
        NotesPage::Content content;
        QStringList titles;
        // Left unset, the empty view is not checked at all; otherwise it says whether a subtitle
        // is expected under the title.
        std::optional<bool> subtitle;
        QString selectedTitle;
    };
    const std::vector<Case> cases{
        {.name = "notes in server order, the first selected",
         .rows = {noteRow("a", 3, -1, "A"), noteRow("b", 2, -1, "B")},
         .content = NotesPage::Content::list,
         .titles = {"A", "B"},
         .selectedTitle = "A"},
        {.name = "pinned only hides a pin without its time",
         .rows = {pinnedRow("p", 3, true), pinnedRow("q", 2, false), noteRow("c", 1, -1, "C")},
         .pinnedOnly = true,
         .content = NotesPage::Content::list,
         .titles = {"Pinned p"},
         .selectedTitle = "Pinned p"},
        {.name = "pinned only and nothing pinned: no subtitle",
         .rows = {noteRow("c", 1, -1, "C")},
         .pinnedOnly = true,
         .content = NotesPage::Content::empty,
         .subtitle = false},
        {.name = "no notes and no filter: the subtitle",
         .rows = {},
         .content = NotesPage::Content::empty,
         .subtitle = true},
        {.name = "blank search counts as none",
         .rows = {},
         .search = "   ",
         .content = NotesPage::Content::empty,
         .subtitle = true},
        {.name = "a real search leaves the subtitle out",
         .rows = {},
         .search = "zz",
         .content = NotesPage::Content::empty,
         .subtitle = false},
        {.name = "a selection past the end shows the first note",
         .rows = {noteRow("a", 3, -1, "A"), noteRow("b", 2, -1, "B")},
         .selected = 7,
         .content = NotesPage::Content::list,
         .titles = {"A", "B"},
         .selectedTitle = "A"},
        {.name = "a refusal is shown resolved",
         .rows = {},
         .fail = true,
         .content = NotesPage::Content::error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before open(), because opening the page starts the load that reads it.
        pages[1] = notePage(c.rows, 1, 1);
        if (c.fail) {
            failPages.insert(1);
        } else {
            failPages.clear();
        }
        open();
        // The filters change after the page is up, so the page has to follow its providers and not
        // just read them once when built.
        container->read(noteShowPinnedOnlyProvider).set(c.pinnedOnly);
        // Cases without a search leave the provider untouched and so also cover its initial value.
        if (!c.search.isEmpty()) {
            container->read(noteSearchQueryProvider).set(c.search);
        }
        container->read(noteSelectedIndexProvider).set(c.selected);
        waitLoaded();
        EXPECT_EQ(page->content(), c.content);
        if (c.content == NotesPage::Content::list) {
            EXPECT_EQ(rowTitles(), c.titles);
            auto* detail = qobject_cast<NoteDetailView*>(page->detailArea());
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(detail->titleLabel()->text(), c.selectedTitle);
            // The others are faded.
            for (const NoteListRow& row : list()->rows()) {
                // Titles are distinct within a case, so comparing them is enough to tell the
                // selected row from the rest.
                EXPECT_EQ(row.dimmed, row.card.title != c.selectedTitle);
            }
        }
        if (c.subtitle) {
            EXPECT_EQ(page->emptyState()->title(), QStringLiteral("No notes found"));
            EXPECT_EQ(page->emptyState()->hasSubtitle(), *c.subtitle);
        }
        if (c.content == NotesPage::Content::error) {
            EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("Notes are resting"));
        }
        // Same order as in TearDown: widgets, then providers. Resetting the pointer keeps TearDown
        // from disposing the last container a second time.
        window.reset();
        container->dispose();
        container.reset();
        // Each case opens without a cache.
        awaitCache(local->clearAll());
    }
}

TEST_F(NotesPageTest, LoadingShowsOverAnEmptyListAndTheOfflineViewRetries) {
    heldPages.insert(1);
    open();
    EXPECT_EQ(page->content(), NotesPage::Content::loading);
    // Held before the route below takes the next requests.
    ASSERT_TRUE(spinUntil([&] {
        const auto found = held.find(1);
        return found != held.end() && found->second;
    }));
    // The server cannot be reached: the no-connection view, whose retry loads again.
    h.backend.onDeferred(
        "GET", QStringLiteral("/notes"),
        [](const FakeHttpRequest&, FakeHttpResponder* responder) { responder->abort(); });
    held[1]->abort();
    held.clear();
    // Replay-safe reads are retried after a back-off of virtual time.
    ASSERT_TRUE(spinUntil([&] {
        h.time.advance(1000);
        return page->content() == NotesPage::Content::disconnected;
    }));
    // Taken before the click, so the later comparison proves that the button itself sent a
    // request.
    const int before = int(h.backend.requestsTo("/notes", "GET").size());
    h.backend.on("GET", QStringLiteral("/notes"),
                 [this](const FakeHttpRequest&) { return FakeHttpReply::json(200, pages[1]); });
    QTest::mouseClick(page->disconnectedView()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return page->content() == NotesPage::Content::list; }));
    EXPECT_GT(h.backend.requestsTo("/notes", "GET").size(), before);
    EXPECT_EQ(rowTitles(), (QStringList{"Groceries", "Locked k1", "Plans"}));
}

TEST_F(NotesPageTest, ALockedNoteUnlocksWithItsPinAndRelocksAfter900Seconds) {
    open();
    waitLoaded();
    const int locked = rowOf("k1");
    ASSERT_GE(locked, 0);
    // Locked: the placeholder, no trash, "Locked Note".
    EXPECT_FALSE(list()->layoutOf(locked)->preview());
    EXPECT_TRUE(list()->layoutOf(locked)->trashRect().isEmpty());
    EXPECT_EQ(list()->layoutOf(locked)->lockLabelText(), QStringLiteral("Locked Note"));
    EXPECT_FALSE(list()->layoutOf(rowOf("n1"))->trashRect().isEmpty());

    // At this width a tap selects the note and fills the detail area instead of pushing a page.
    list()->act(locked, NoteCardAction::tap);
    settle();
    auto* panel = qobject_cast<SecuredNotePanel*>(page->detailArea());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("secured_k1"));
    // The field's name says what it is, never what was typed.
    typePin(panel->pinField(), QStringLiteral("65"));
    EXPECT_EQ(panel->pinField()->input()->accessibleName(), QStringLiteral("PIN"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(panel->pinField()->input());
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->text(QAccessible::Name).contains(QLatin1String("65")));
    EXPECT_FALSE(field->text(QAccessible::Value).contains(QLatin1String("65")));

    // A wrong PIN: the server's text in red, kept until the first edit.
    typePin(panel->pinField(), QStringLiteral("4321"));
    ASSERT_TRUE(spinUntil([&] { return !panel->errorText().isEmpty(); }));
    EXPECT_EQ(panel->errorText(), QStringLiteral("Wrong PIN, try again"));
    EXPECT_EQ(panel->pinField()->text(), QStringLiteral("654321"));
    // One edit clears the message although the remaining five digits are not sent again.
    QTest::keyClick(panel->pinField()->input(), Qt::Key_Backspace);
    EXPECT_TRUE(panel->errorText().isEmpty());

    panel->pinField()->clear();
    typePin(panel->pinField(), QStringLiteral("123456"));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<NoteDetailView*>(page->detailArea()); }));
    auto* detail = qobject_cast<NoteDetailView*>(page->detailArea());
    EXPECT_TRUE(detail->body()->textView().readableText().contains(QLatin1String("secret body")));
    // The layout is fetched again after unlocking because the row is laid out anew when its body
    // becomes visible.
    const NoteCardLayout* card = list()->layoutOf(rowOf("k1"));
    ASSERT_NE(card->preview(), nullptr);
    EXPECT_FALSE(card->trashRect().isEmpty());
    EXPECT_EQ(card->lockLabelText(), QStringLiteral("Unlocked Note"));
    EXPECT_TRUE(list()->actionNames(rowOf("k1")).contains(QStringLiteral("Lock Note")));

    // 900 s later it relocks: the panel is back with an empty field.
    h.time.advance(NoteUnlockedStoreNotifier::relockMs);
    settle();
    // The first panel was replaced by the note's view on unlocking, so the old pointer must not be
    // used and the new panel is looked up.
    panel = qobject_cast<SecuredNotePanel*>(page->detailArea());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->pinField()->text().isEmpty());
    EXPECT_EQ(list()->layoutOf(rowOf("k1"))->lockLabelText(), QStringLiteral("Locked Note"));

    // "Lock Note" relocks at once.
    container->read(noteUnlockedStoreProvider).put(QStringLiteral("[{\"insert\":\"x\\n\"}]"), "k1");
    settle();
    ASSERT_NE(qobject_cast<NoteDetailView*>(page->detailArea()), nullptr);
    list()->act(rowOf("k1"), NoteCardAction::lockAgain);
    settle();
    EXPECT_NE(qobject_cast<SecuredNotePanel*>(page->detailArea()), nullptr);
}

TEST_F(NotesPageTest, UnlockFailuresReadAsMessagesUnderTheField) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        QString shown;
    };
    // The second case covers a reply that succeeds by status but carries no note: it counts as a
    // failure and shows the general text instead of the server's "ok".
    const std::vector<Case> cases{
        {"422 with a message key", FakeHttpReply::json(422, QJsonObject{{"message", "Wrong PIN"}}),
         "Wrong PIN"},
        {"200 without data", FakeHttpReply::json(200, QJsonObject{{"message", "ok"}}),
         "Something went wrong. Please try again."},
    };
    open();
    waitLoaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes over from the fixture's unlock route, so here even 123456 is refused.
        h.backend.on("POST", QStringLiteral("/notes/k1/unlock"),
                     [reply = c.reply](const FakeHttpRequest&) { return reply; });
        // The panel is built directly under the window, outside the page, so its errors are tested
        // without the detail area switching. It is deleted at the end of each case to start the
        // next with an empty field.
        auto* panel = new SecuredNotePanel(*container, QStringLiteral("k1"), window.get());
        panel->show();
        typePin(panel->pinField(), QStringLiteral("123456"));
        ASSERT_TRUE(spinUntil([&] { return !panel->errorText().isEmpty(); }));
        EXPECT_EQ(panel->errorText(), c.shown);
        // A failed unlock must leave nothing in the store, or the list would show the note as
        // unlocked.
        EXPECT_FALSE(container->read(noteUnlockedStoreProvider).contains("k1"));
        delete panel;
    }
    // Letters and extra digits: only six digits are kept.
    auto* panel = new SecuredNotePanel(*container, QStringLiteral("k1"), window.get());
    // Letters and the dash drop out, leaving 12345678, which is then cut to its first six digits.
    // Setting the text directly covers input that does not come key by key.
    panel->pinField()->setText(QStringLiteral("12ab34-5678"));
    EXPECT_EQ(panel->pinField()->text(), QStringLiteral("123456"));
    delete panel;
}

TEST_F(NotesPageTest, ThePinSheetConfirmsByModeAndKeepsTheDigitsOnFailure) {
    open();
    waitLoaded();
    int passwordPosts = 0;
    // Empty until the request reaches the backend, so has_value() doubles as the sign that it was
    // sent.
    std::optional<FakeHttpResponder*> heldPassword;
    h.backend.onDeferred("POST", QStringLiteral("/notes/n1/password"),
                         [&](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             ++passwordPosts;
                             heldPassword = responder;
                         });
    // change with equal PINs keeps "Confirm" disabled.
    {
        // This sheet lives on the stack and is on no route, since only the state of its button is
        // of interest.
        SetNotePasswordSideSheet sheet(*container, NotePasswordMode::change, "n1");
        typePin(sheet.currentPinField(), "111111");
        typePin(sheet.newPinField(), "111111");
        EXPECT_FALSE(sheet.confirmButton()->isEnabled());
        sheet.newPinField()->clear();
        typePin(sheet.newPinField(), "222222");
        EXPECT_TRUE(sheet.confirmButton()->isEnabled());
    }
    // remove: cancelling the dialog sends nothing.
    QCoro::Task<void> removing =
        SetNotePasswordSideSheet::show(page, *container, NotePasswordMode::remove, "n1");
    ASSERT_TRUE(spinUntil([&] { return onTop<SetNotePasswordSideSheet>(); }));
    auto* sheet = onTop<SetNotePasswordSideSheet>();
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Remove lock to this note."));
    // Five digits are one too few; the next call adds the sixth and completes 123456.
    typePin(sheet->currentPinField(), "12345");
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    typePin(sheet->currentPinField(), "6");
    QCoro::Task<void> confirming = sheet->confirm();
    ASSERT_TRUE(spinUntil([&] { return prompt(); }));
    EXPECT_EQ(prompt()->findChild<QLabel*>()->text().isEmpty(), false);
    // Closing the dialog with false is the answer "no". The sheet stays open after it and has to
    // be closed separately below.
    Route::closeRouteOf(prompt(), false);
    settle();
    EXPECT_EQ(h.backend.requestsTo("/notes/n1/password/remove", "POST").size(), 0);
    Route::closeRouteOf(sheet);
    settle();

    // set: no dialog; "Confirm" loads while the request is held; a failure toasts, keeps digits.
    QCoro::Task<void> setting =
        SetNotePasswordSideSheet::show(page, *container, NotePasswordMode::set, "n1");
    ASSERT_TRUE(spinUntil([&] { return onTop<SetNotePasswordSideSheet>(); }));
    sheet = onTop<SetNotePasswordSideSheet>();
    EXPECT_NE(sheet->forgotWarning(), nullptr);
    typePin(sheet->newPinField(), "246810");
    QCoro::Task<void> pressing = sheet->confirm();
    ASSERT_TRUE(spinUntil([&] { return heldPassword.has_value(); }));
    // The request is already out at this point, so no dialog can have come before it.
    EXPECT_EQ(prompt(), nullptr);
    EXPECT_TRUE(sheet->confirmButton()->isLoading());
    EXPECT_FALSE(sheet->confirmButton()->isEnabled());
    (*heldPassword)->send(FakeHttpReply::json(422, QJsonObject{{"message", "PIN too simple"}}));
    ASSERT_TRUE(spinUntil([&] { return !toasts.texts().isEmpty(); }));
    EXPECT_EQ(toasts.texts().last(), QStringLiteral("PIN too simple"));
    // The very same sheet must still be on top: a failure neither closes it nor builds a new one,
    // so the user can correct the PIN.
    EXPECT_EQ(onTop<SetNotePasswordSideSheet>(), sheet);
    EXPECT_EQ(sheet->newPinField()->text(), QStringLiteral("246810"));
    EXPECT_EQ(passwordPosts, 1);
    Route::closeRouteOf(sheet);
    settle();
}

TEST_F(NotesPageTest, DeleteAsksFirstAndIsIgnoredWhileANoteActionRuns) {
    open();
    waitLoaded();
    // Row 2 is chosen so that the final check for 0 shows a real change made by the delete.
    container->read(noteSelectedIndexProvider).set(2);
    // A pin held on the server keeps the form busy: a delete is ignored.
    std::optional<FakeHttpResponder*> heldPin;
    h.backend.onDeferred(
        "POST", QStringLiteral("/notes/n2/pin"),
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { heldPin = responder; });
    list()->act(rowOf("n2"), NoteCardAction::pin);
    ASSERT_TRUE(spinUntil([&] { return heldPin.has_value(); }));
    // Called directly, past the card, so the refusal is seen to come from the page's own check and
    // not from a disabled icon.
    QCoro::Task<void> ignored = page->confirmAndDelete("n1");
    settle();
    EXPECT_EQ(prompt(), nullptr);
    (*heldPin)->send(FakeHttpReply::json(500, QJsonObject{{"message", "no"}}));
    // Lets the failed pin finish and free the form; the delete that follows would otherwise be
    // ignored as well.
    settle();

    list()->press(rowOf("n1"), NoteCardHit::trash);
    ASSERT_TRUE(spinUntil([&] { return prompt(); }));
    Route::closeRouteOf(prompt(), true);
    ASSERT_TRUE(spinUntil([&] { return deletes == 1; }));
    settle();
    // The selection goes back to the first note after a delete, even though the deleted note was
    // not the selected one.
    EXPECT_EQ(container->read(noteSelectedIndexProvider).state(), 0);
}

TEST_F(NotesPageTest, ScrollingToTheEndLoadsPage2OnceAndTapToRetryAsksAgain) {
    // The last two numbers differ, which tells the list that a second page follows; page 2 carries
    // 2, 2 and ends the list.
    pages[1] = notePage(noteRows(30, "p"), 1, 2);
    pages[2] = notePage(noteRows(5, "q"), 2, 2);
    failPages.insert(2);
    open(1400);
    waitLoaded();
    ASSERT_EQ(list()->rows().size(), 30);
    QScrollBar* bar = list()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // A second scroll event near the end, while the request for page 2 may still be running or has
    // failed, must not send another.
    bar->setValue(bar->maximum() - 10);
    ASSERT_TRUE(spinUntil([&] { return list()->footer() == NoteListView::Footer::failed; }));
    EXPECT_EQ(pageRequests(2), 1);
    EXPECT_EQ(list()->footerMessage(), QStringLiteral("Notes are resting"));
    failPages.clear();
    list()->retry();
    // 30 rows from page 1 and 5 from page 2. Together with the failed attempt, page 2 has then
    // been asked for twice.
    ASSERT_TRUE(spinUntil([&] { return list()->rows().size() == 35; }));
    EXPECT_EQ(pageRequests(2), 2);
    EXPECT_EQ(list()->footer(), NoteListView::Footer::none);
}

TEST_F(NotesPageTest, LayoutsAreMadeOncePerNoteAndWidthAndARelockRepaintsOneRow) {
    pages[1] = notePage(noteRows(12, "r"), 1, 1);
    open();
    waitLoaded();
    // One layout for each of the 12 rows. The count is a running total, so the checks below
    // compare differences.
    const int made = list()->layoutCount();
    EXPECT_EQ(made, 12);
    // Scrolling and repainting lay out nothing.
    list()->verticalScrollBar()->setValue(200);
    list()->viewport()->repaint();
    list()->verticalScrollBar()->setValue(0);
    list()->viewport()->repaint();
    EXPECT_EQ(list()->layoutCount(), made);
    // One unlocked note relocked: that row alone is laid out and drawn again.
    container->read(noteUnlockedStoreProvider).put(QStringLiteral("[{\"insert\":\"b\\n\"}]"), "r3");
    settle();
    list()->viewport()->repaint();
    const int afterPut = list()->layoutCount();
    container->read(noteUnlockedStoreProvider).remove("r3");
    settle();
    // Exactly one more layout: a full rebuild of the list would have added 12.
    EXPECT_EQ(list()->layoutCount(), afterPut + 1);
}

TEST_F(NotesPageTest, BrokenAndHugeBodiesPreviewInTwoLines) {
    QJsonObject broken = noteRow("b1", 3, -1, "Broken");
    // The JSON breaks off inside a string, so it cannot be parsed and the raw text has to serve as
    // the body.
    broken.insert("context", "[{\"insert\": \"unterminated");
    QJsonObject huge = noteRow("b2", 2, -1, "Huge");
    huge.insert("context", QString(200 * 1024, QLatin1Char('w')));
    QJsonObject nameless = noteRow("b3", 1, -1, "Tagged");
    // The tag has an id but no name; the card shows "-" in its place, as checked below.
    nameless.insert("tags", QJsonArray{QJsonObject{{"id", "t9"}}});
    pages[1] = notePage(QJsonArray{broken, huge, nameless}, 1, 1);
    open();
    waitLoaded();
    ASSERT_EQ(list()->rows().size(), 3);
    const NoteCardLayout* first = list()->layoutOf(0);
    const NoteCardLayout* second = list()->layoutOf(1);
    ASSERT_TRUE(first->preview() && second->preview());
    EXPECT_TRUE(first->preview()->readableText().contains(QLatin1String("unterminated")));
    // 200 KB of text takes the room of two lines, as a one-line body does.
    EXPECT_LE(second->previewRect().height(), list()->layoutOf(2)->previewRect().height() + 4);
    EXPECT_EQ(list()->layoutOf(2)->tagTexts(), QStringList{"-"});
    // The detail renders the broken body as text.
    auto* detail = qobject_cast<NoteDetailView*>(page->detailArea());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->body()->textView().readableText().contains(QLatin1String("unterminated")));
}

TEST_F(NotesPageTest, ScreenReadersSeeRowsByTitleWithTheirActions) {
    open();
    waitLoaded();
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(list());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->childCount(), 3);
    QStringList names;
    for (int i = 0; i < view->childCount(); ++i) {
        names << view->child(i)->text(QAccessible::Name);
        EXPECT_EQ(view->child(i)->role(), QAccessible::ListItem);
    }
    EXPECT_EQ(names, (QStringList{"Groceries", "Locked k1", "Plans"}));
    QAccessibleActionInterface* actions = view->child(0)->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The order of the names matters here. The open note offers delete and lock, while the locked
    // one offers removing or changing its PIN and no delete.
    EXPECT_EQ(actions->actionNames(),
              (QStringList{"Press", "Pin", "Delete", "Do you want to lock this message?"}));
    QAccessibleActionInterface* lockedActions = view->child(1)->actionInterface();
    EXPECT_EQ(lockedActions->actionNames(),
              (QStringList{"Press", "Pin", "Remove PIN", "Change PIN"}));
    // Runs the action by its name, as assistive software does, and must reach the same sheet as
    // the card's own menu.
    lockedActions->doAction(QStringLiteral("Change PIN"));
    ASSERT_TRUE(spinUntil([&] { return onTop<SetNotePasswordSideSheet>(); }));
    EXPECT_EQ(onTop<SetNotePasswordSideSheet>()->mode(), NotePasswordMode::change);
    Route::closeRouteOf(onTop<SetNotePasswordSideSheet>());
    settle();
}

// Adds nothing to the fixture; it groups the narrow-window tests under their own name, and each of
// them passes 600 to open().
class NotesPageMobileTest : public NotesPageTest {};

TEST_F(NotesPageMobileTest, SwipeDeleteIsOfferedOnlyOnNotesThatShowTheirBody) {
    open(600);
    waitLoaded();
    ASSERT_FALSE(page->isDesktop());
    EXPECT_EQ(list()->swipeKey(rowOf("n1")), QStringLiteral("delete-swipe-n1"));
    // An empty key means the row has no swipe, and setSwipeOpen reports this by returning false.
    EXPECT_TRUE(list()->swipeKey(rowOf("k1")).isEmpty());
    EXPECT_FALSE(list()->setSwipeOpen(rowOf("k1"), true));
    // No trash icon on mobile cards: delete is the swipe.
    EXPECT_TRUE(list()->layoutOf(rowOf("n1"))->trashRect().isEmpty());
    // With its body in the store the note counts as unlocked, and the swipe appears without a
    // reload.
    container->read(noteUnlockedStoreProvider).put(QStringLiteral("[{\"insert\":\"x\\n\"}]"), "k1");
    settle();
    EXPECT_EQ(list()->swipeKey(rowOf("k1")), QStringLiteral("delete-swipe-k1"));
    // The open swipe's red action asks before deleting.
    ASSERT_TRUE(list()->setSwipeOpen(rowOf("n1"), true));
    const QRect row = list()->rowRect(rowOf("n1"));
    // The click lands 20 pixels inside the right edge, where the opened row uncovers its action.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      QPoint(row.right() - 20, row.center().y()));
    ASSERT_TRUE(spinUntil([&] { return prompt(); }));
    Route::closeRouteOf(prompt(), false);
    settle();
    EXPECT_EQ(deletes, 0);
}

TEST_F(NotesPageMobileTest, ClosingTheDetailSearchOrTagPageAsksForOneNoteCheck) {
    open(600);
    waitLoaded();
    // Closes the top route, lets the check start, then moves the clock past the coordinator's
    // wait: 6000 ms is more than its 5 s. Without that step the next closing would start no check
    // and the counts would fall behind.
    const auto closeTop = [&] {
        Route::closeRouteOf(navigator->currentRoute()->view());
        settle();
        // The coordinator waits 5 s for a reply before it takes another check.
        h.time.advance(6000);
        settle();
    };
    list()->act(rowOf("n1"), NoteCardAction::tap);
    ASSERT_TRUE(spinUntil([&] { return onTop<NoteDetailPage>(); }));
    // Opening the detail asks for nothing; the check belongs to the closing.
    EXPECT_EQ(port->whispers, 0);
    closeTop();
    EXPECT_EQ(port->whispers, 1);

    page->showSearchNotePage();
    ASSERT_TRUE(spinUntil([&] { return onTop<NoteSearchPage>(); }));
    // A result's own detail page asks for no check when it closes.
    auto* search = onTop<NoteSearchPage>();
    search->searchField()->setText(QStringLiteral("Plans"));
    search->onSearch();
    ASSERT_TRUE(spinUntil([&] { return search->results() == NoteSearchPage::Results::list; }));
    search->list()->act(0, NoteCardAction::tap);
    ASSERT_TRUE(spinUntil([&] { return onTop<NoteDetailPage>(); }));
    closeTop();
    // Still 1: this detail page was opened by the search page, so its closing is not followed by a
    // check. Closing the search page itself then makes it 2.
    EXPECT_EQ(port->whispers, 1);
    ASSERT_TRUE(spinUntil([&] { return onTop<NoteSearchPage>(); }));
    closeTop();
    EXPECT_EQ(port->whispers, 2);

    // pushAndRecheck is called directly with a tag page, which shows that the check depends on the
    // way a page is pushed and not on its type.
    QCoro::Task<void> tags = page->pushAndRecheck(new TagPage(*container));
    ASSERT_TRUE(spinUntil([&] { return onTop<TagPage>(); }));
    closeTop();
    EXPECT_EQ(port->whispers, 3);
}

TEST_F(NotesPageMobileTest, DeletingFromTheEditorOnTheDetailPageClosesIt) {
    open(600);
    waitLoaded();
    list()->act(rowOf("n1"), NoteCardAction::tap);
    ASSERT_TRUE(spinUntil([&] { return onTop<NoteDetailPage>(); }));
    auto* detail = onTop<NoteDetailPage>();
    ASSERT_NE(detail->detailView(), nullptr);
    QCoro::Task<void> editing = detail->edit();
    ASSERT_TRUE(spinUntil([&] { return onTop<MobileNoteFormPage>(); }));
    auto* editor = onTop<MobileNoteFormPage>();
    QCoro::Task<void> deleting = editor->onDelete();
    ASSERT_TRUE(spinUntil([&] { return prompt(); }));
    Route::closeRouteOf(prompt(), true);
    ASSERT_TRUE(spinUntil([&] { return deletes == 1; }));
    // A single route left means that the dialog, the editor and the detail page have all closed,
    // so no page of a deleted note stays behind.
    ASSERT_TRUE(spinUntil([&] { return navigator->routes().size() == 1; }));
    EXPECT_EQ(navigator->currentRoute()->view(), page);
}

TEST_F(NotesPageMobileTest, ATagAloneSearchesAndClosingTheSearchLeavesTheListUnfiltered) {
    open(600);
    waitLoaded();
    page->showSearchNotePage();
    ASSERT_TRUE(spinUntil([&] { return onTop<NoteSearchPage>(); }));
    auto* search = onTop<NoteSearchPage>();
    EXPECT_EQ(search->results(), NoteSearchPage::Results::hint);
    // Spaces alone do not count as a search text, and no tag is chosen yet.
    search->searchField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(search->canSearch());
    // Choosing "Work" alone enables the search, which sends an empty text.
    QTest::keyClicks(search->tagField()->typeAhead()->lineEdit(), "wo");
    // Suggestions wait for a pause in typing measured on the virtual clock, so the clock has to
    // move before they can appear.
    h.time.advance(300);
    ASSERT_TRUE(
        spinUntil([&] { return search->tagField()->typeAhead()->suggestions().size() == 1; }));
    // Of "Work" and "Home" only the first matches "wo", so row 0 is the tag t1 that the query must
    // carry.
    search->tagField()->typeAhead()->selectRow(0);
    EXPECT_TRUE(search->canSearch());
    // Emptied so that the next entry can only come from a request made after this point; the same
    // is done before closing the page.
    noteQueries.clear();
    search->onSearch();
    ASSERT_TRUE(spinUntil([&] { return !noteQueries.isEmpty(); }));
    const QUrlQuery sent(noteQueries.last());
    EXPECT_EQ(sent.allQueryItemValues(QStringLiteral("tags[]")), QStringList{"t1"});
    // The search key may be missing or present with no value; both mean that no text was sent.
    EXPECT_FALSE(sent.hasQueryItem(QStringLiteral("search")) &&
                 !sent.queryItemValue(QStringLiteral("search")).isEmpty());
    ASSERT_TRUE(spinUntil([&] { return search->results() == NoteSearchPage::Results::list; }));

    noteQueries.clear();
    // Closing the page makes the list load again, and that new request shows whether the tag
    // filter was really dropped.
    Route::closeRouteOf(search);
    ASSERT_TRUE(spinUntil([&] { return !noteQueries.isEmpty(); }));
    const QUrlQuery after(noteQueries.last());
    EXPECT_FALSE(after.hasQueryItem(QStringLiteral("tags[]")));
    EXPECT_TRUE(after.queryItemValue(QStringLiteral("search")).isEmpty());
    // The shared tag provider is checked as well, because a tag left there would filter a later
    // load.
    EXPECT_TRUE(container->read(noteSelectedTagIdsProvider).state().isEmpty());
}

} // namespace
