/*
 * Runs the note list against a fake backend, with the backend's answers kept in plain fields that
 * a test changes as it goes. The handlers registered in SetUp read those fields when they reply,
 * so a body set after start() still counts. A test fills the cache, preferences and `pages` first,
 * then calls start() and waitLoaded(). To catch a load in flight it puts the page number in
 * `heldPages` before the request goes out, waits for the responder to appear in `held`, and then
 * calls release().
 */
#pragma once

#include "notes_test_support.h"

#include "core/socket/check/socket_check_providers.h"
#include "fake_http_responder.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "framework/state/provider_subscription.h"

#include <QPointer>

#include <map>
#include <set>

// A session with a company and, when `userId` is given, a signed-in user.
class NoteTestSession final : public SessionNotifier {
public:
    explicit NoteTestSession(QString userId) : userId_(std::move(userId)) {}

protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        if (!userId_.isEmpty()) {
            state.user = User{.id = userId_};
        }
        state.hasCompany = true;
        return state;
    }

private:
    QString userId_;
};

// The note list in a session container over the fake backend ("/notes" pages answered from
// `pages`, or held until released) and a real database file.
class NoteListFixture : public NotesFixture {
protected:
    void SetUp() override {
        NotesFixture::SetUp();
        h.backend.onDeferred("GET", QStringLiteral("/notes"),
                             [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 // A missing or unreadable page number becomes 0, which has no
                                 // entry in the default `pages` and so gets a 500.
                                 const int page = request.query.queryItemValue("page").toInt();
                                 if (heldPages.count(page)) {
                                     // A second request for the same held page replaces this
                                     // entry, so release() answers the newest one.
                                     held[page] = responder;
                                     return;
                                 }
                                 responder->send(pageReply(page));
                             });
        h.backend.on("GET", QStringLiteral("/notes/check"), [this](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, checkBody);
        });
        h.backend.on("GET", QStringLiteral("/notes/sync"),
                     [this](const FakeHttpRequest&) { return FakeHttpReply::json(200, syncBody); });
    }
    void TearDown() override {
        // Subscriptions go before the container they came from. The null check below lets a test
        // dispose and reset the container itself and still have this run again at its end.
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
    }

    FakeHttpReply pageReply(int page) const {
        if (failPages) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
        }
        const auto found = pages.find(page);
        return found == pages.end() ? FakeHttpReply::json(500, QJsonObject{})
                                    : FakeHttpReply::json(200, found->second);
    }
    void release(int page) {
        // Taken off hold first, so later requests for this page are answered at once. The reply is
        // built here, from `pages` and `failPages` as they are now and not as they were when the
        // request came in.
        heldPages.erase(page);
        ASSERT_TRUE(spinUntil([&] { return held.count(page) && held[page]; }));
        held[page]->send(pageReply(page));
        held.erase(page);
    }

    void start() {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                sessionProvider.overrideWith(
                    [] { return std::make_unique<NoteTestSession>(QString()); }),
                socketCheckCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                noteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
                noteRepositoryProvider.overrideWithValue(
                    std::static_pointer_cast<NoteRepository>(repository)),
            },
            &h.time);
        subscriptions.push_back(container->listen(noteListProvider, [] {}));
    }
    void waitLoaded() {
        ASSERT_TRUE(spinUntil([&] { return !state().isLoading; }));
        settle();
    }
    // Lets the writes a step started without waiting finish.
    void settle() {
        // The condition never holds, so the wait uses up its whole limit of 60.
        spinUntil([] { return false; }, 60);
    }

    NoteListNotifier& list() { return container->read(noteListProvider); }
    const NoteListState& state() { return list().state(); }
    QStringList shownIds() { return noteIds(state().notes); }
    int pageRequests(int page) const {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/notes", "GET")) {
            count += request.query.queryItemValue("page").toInt() == page;
        }
        return count;
    }
    int requestsTo(const char* path) const { return h.backend.requestsTo(path, "GET").size(); }
    void postSocketResult(SocketCheckResult result) {
        container->read(noteSocketCheckResultProvider).post(std::move(result));
    }

    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    std::map<int, QJsonObject> pages{{1, notePage(noteRows(3, "s"), 1, 1)}};
    bool failPages = false;
    std::set<int> heldPages;
    // A QPointer turns null when its responder is destroyed, so release() checks the pointer as
    // well as the key.
    std::map<int, QPointer<FakeHttpResponder>> held;
    QJsonObject checkBody{{"need_to_sync", false}};
    QJsonObject syncBody{{"data", QJsonArray()}};
};
