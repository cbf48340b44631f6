/*
 * Runs the meeting list's notifier in a container over a fake backend and a real database. Page
 * requests are answered from a table keyed by page number, or parked until the test releases them,
 * and the change check gets one configurable reply. A test can fill these tables, start the
 * container, which loads page 1, and then change the tables to shape later answers, since they are
 * read at request time. Helpers run the event loop and count the requests that went out.
 */
#pragma once

#include "api_harness.h"
#include "fake_http_responder.h"
#include "list_cache_fixture.h"

#include "core/socket/check/socket_check_providers.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "framework/state/provider_subscription.h"

#include <QJsonArray>
#include <QPointer>

#include <map>
#include <set>

// A page of minutes with these ids, all on the list's day.
inline QJsonObject minuteListPage(const QStringList& ids, int page, int lastPage,
                                  const QString& title = QStringLiteral("Shown")) {
    QJsonArray rows;
    // Counts down, so the rows come newest first in the order of the ids: "a" at 20:00, "b" at
    // 19:00. The hour isn't zero-padded, so eleven ids (20 down to 10) are the limit for two-digit
    // hours.
    int hour = 20;
    for (const QString& id : ids) {
        rows.append(QJsonObject{{"id", id},
                                {"title", title},
                                {"meeting_at", QStringLiteral("2026-03-02T%1:00:00Z").arg(hour--)},
                                {"updated_at", "2026-03-02T06:00:00Z"}});
    }
    return {{"data", rows}, {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}}};
}

// A null time leaves the key out of the reply altogether. need_to_sync is true in every reply, so
// the outcome turns on the time and the reset flag.
inline QJsonObject minuteCheckReply(const char* latest, bool reset = false) {
    QJsonObject reply{{"need_to_sync", true}, {"reset", reset}};
    if (latest) {
        reply.insert("latest_updated_at", latest);
    }
    return reply;
}

// The list notifier in a session container over the fake backend (pages and the check
// answered from the tables below, or held until released) and a real database file.
class MeetingMinuteListFixture : public ListCacheFixture {
protected:
    static constexpr const char* company = "c1";

    void SetUp() override {
        ListCacheFixture::SetUp();
        local =
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao(), prefs);
        repository = std::make_shared<MeetingMinuteRepositoryImpl>(
            std::make_shared<MeetingMinuteRemoteDatasource>(*h.service), local, nullptr, h.time);
        h.backend.onDeferred("GET", QStringLiteral("/meeting-minutes"),
                             [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                                 const int page = request.query.queryItemValue("page").toInt();
                                 // The responder is kept unanswered, which leaves the list loading
                                 // until release() is called for this page.
                                 if (heldPages.count(page)) {
                                     held[page] = responder;
                                     return;
                                 }
                                 responder->send(pageReply(page));
                             });
        h.backend.on(
            "GET", QStringLiteral("/meeting-minutes/check"), [this](const FakeHttpRequest&) {
                return checkStatus == 200 ? FakeHttpReply::json(200, checkBody)
                                          : FakeHttpReply::json(checkStatus, QJsonObject{});
            });
    }
    // Tests also call this by hand to start over, so it has to cope with a second call and with a
    // container already reset.
    void TearDown() override {
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
    }

    FakeHttpReply pageReply(int page) const {
        if (unreadablePage) {
            return *unreadablePage;
        }
        const auto found = pages.find(page);
        if (found == pages.end()) {
            // A reply of the wrong shape: the list's own failure text.
            return FakeHttpReply::json(200, QJsonArray{});
        }
        return FakeHttpReply::json(200, found->second);
    }
    // Answers a held page with what the table holds now.
    void release(int page) {
        // Taken off the hold list first, so a later request for this page is answered at once. The
        // wait covers a request not yet sent, and the pointer check a responder deleted in the
        // meantime.
        heldPages.erase(page);
        ASSERT_TRUE(spinUntil([&] { return held.count(page) && held[page]; }));
        held[page]->send(pageReply(page));
        held.erase(page);
    }

    // The container with the list alive; waits for its first load.
    void start(bool waitForLoad = true) {
        container = std::make_unique<ProviderContainer>(
            std::vector<ProviderOverride>{
                meetingMinuteRepositoryProvider.overrideWithValue(repository),
                meetingMinuteCompanyIdProvider.overrideWithValue(QString::fromLatin1(company)),
            },
            &h.time);
        subscriptions.push_back(container->listen(meetingMinuteListNotifierProvider, [] {}));
        subscriptions.push_back(container->listen(selectedMeetingMinuteProvider, [] {}));
        if (waitForLoad) {
            waitLoaded();
            // The baseline check is stored in the background.
            ASSERT_TRUE(spinUntil([&] { return checkRequests() >= 1; }));
            // A counted request isn't yet a stored answer, so this runs the event loop for its
            // full time; the condition is never true.
            spinUntil([] { return false; }, 30);
        }
    }
    void waitLoaded() {
        // The request count keeps this from passing before the load has begun, when isLoading may
        // not be set yet.
        ASSERT_TRUE(spinUntil([&] { return pageRequests(1) > 0 && !state().isLoading; }));
    }

    MeetingMinuteListNotifier& list() { return container->read(meetingMinuteListNotifierProvider); }
    const MeetingMinuteListState& state() { return list().state(); }
    QStringList shownIds() {
        QStringList ids;
        for (const MeetingMinute& minute : state().minutes) {
            ids << minute.id;
        }
        return ids;
    }
    int pageRequests(int page) const {
        int count = 0;
        for (const FakeHttpRequest& request : h.backend.requestsTo("/meeting-minutes", "GET")) {
            count += request.query.queryItemValue("page").toInt() == page;
        }
        return count;
    }
    int checkRequests() const {
        return h.backend.requestsTo("/meeting-minutes/check", "GET").size();
    }
    // Lets any reload the last step started go out and finish.
    void settle() {
        // A reload may start a little later, while isLoading is still false, so a fixed wait comes
        // first. Neither result is checked; the caller's own expectations decide.
        spinUntil([] { return false; }, 50);
        spinUntil([&] { return !state().isLoading; });
    }

    ApiHarness h;
    std::shared_ptr<MeetingMinuteLocalDataSource> local;
    std::shared_ptr<MeetingMinuteRepositoryImpl> repository;
    std::unique_ptr<ProviderContainer> container;
    std::vector<ProviderSubscription> subscriptions;
    // Page 1 of 2, with no entry for page 2: loading more fails until a test adds one.
    std::map<int, QJsonObject> pages{{1, minuteListPage({"a", "b"}, 1, 2)}};
    // Set: every page is answered with this.
    std::optional<FakeHttpReply> unreadablePage;
    std::set<int> heldPages;
    // QPointer turns null when a responder is deleted, so release() never sends on a dangling one.
    std::map<int, QPointer<FakeHttpResponder>> held;
    int checkStatus = 200;
    QJsonObject checkBody = minuteCheckReply("2026-03-02T06:00:00Z");
};
