/*
 * Types queries into the conversation search and checks its state and the requests it sends. A
 * fake clock drives the pause after typing, while the answers come from a handler that filters a
 * list of rows by name. So a test first advances the clock to start the run and then waits for the
 * answer to arrive. One test holds the reply to clear the search in between, another goes offline
 * to search the loaded rows, and the last reads the provider without a listener to see it expire.
 */
#include "chat_section_fixture.h"

#include "core/network/connectivity_providers.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/providers/conversation_search_notifier.h"

#include <QUrlQuery>

namespace {

// A chat-list row named `name` with slug "q<n>".
QJsonObject conversationSearchRow(int n, const QJsonValue& name, const QJsonObject& more = {}) {
    // The name is a QJsonValue so that a row can also have a null one. Fields in more are inserted
    // last, so they replace a default of the same key as well as add new ones.
    QJsonObject row{{"id", QStringLiteral("qc%1").arg(n)},
                    {"slug", QStringLiteral("q%1").arg(n)},
                    {"name", name},
                    {"ai_action", "none"},
                    {"is_external_enabled", false},
                    {"unseen_messages_count", 0},
                    {"created_at", chatTime(n)},
                    {"updated_at", chatTime(n)}};
    for (auto it = more.begin(); it != more.end(); ++it) {
        row.insert(it.key(), it.value());
    }
    return row;
}

// Keeps the order of the rows, so comparing the slugs checks the order as well.
QStringList conversationSearchSlugs(const QList<Conversation>& rows) {
    QStringList slugs;
    for (const Conversation& row : rows) {
        slugs << row.slug;
    }
    return slugs;
}

} // namespace

class ConversationSearchTest : public ChatSectionTest {
protected:
    void SetUp() override {
        ChatSectionTest::SetUp();
        // The server matches names case-insensitively; rows of other lists (archived, in a
        // collection) come back too and the search leaves them out.
        rows_ = QJsonArray{conversationSearchRow(1, "Harbour Office"),
                           conversationSearchRow(2, "harbour crew", {{"is_confidential", true}}),
                           conversationSearchRow(3, "Harbour archive", {{"is_archived", true}}),
                           conversationSearchRow(4, "Harbour folder", {{"collection_id", "col1"}}),
                           conversationSearchRow(5, "Freight yard")};
        // Reads rows_ and failuresLeft_ at each request, so a test can change either after SetUp.
        h.backend.on("GET", "/conversation/list", [this](const FakeHttpRequest& r) {
            // Counts every list request, with a search or without: a value of 1 makes the next one
            // fail and the one after it succeed.
            if (failuresLeft_ > 0) {
                --failuresLeft_;
                return FakeHttpReply::json(400, QJsonObject{{"message", "Search is down"}});
            }
            // A plain list load has no search item, which gives an empty string here; every name
            // contains that, so all rows are returned.
            const QString search = r.query.queryItemValue(QStringLiteral("search"));
            QJsonArray found;
            for (const QJsonValue& row : rows_) {
                if (row[QStringLiteral("name")].toString().contains(search, Qt::CaseInsensitive)) {
                    found.append(row);
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", found}});
        });
    }

    // Listens once, on the first call, with a callback that does nothing. The listener keeps the
    // provider alive while the clock moves; with only reads it would expire, as the last test
    // shows.
    ConversationSearchNotifier& notifier() {
        if (!subscription_) {
            subscription_ = std::make_unique<QObject>();
            container->listen(conversationSearchProvider(key), subscription_.get(),
                              [](const ConversationSearchState&) {});
        }
        return container->read(conversationSearchProvider(key));
    }

    // Leaves out list requests without a search item, so loading the list does not count as a
    // search.
    QStringList searches() const {
        QStringList sent;
        for (const FakeHttpRequest& r :
             h.backend.requestsTo(QStringLiteral("/conversation/list"))) {
            if (r.query.hasQueryItem(QStringLiteral("search"))) {
                sent << r.query.queryItemValue(QStringLiteral("search"));
            }
        }
        return sent;
    }

    // isSearching is already true during the typing pause, so advance the clock past the 300 ms
    // first; otherwise this waits for a run that has not started.
    bool settled() {
        return until([&] { return !notifier().state().isSearching; });
    }

    const ConversationListKey key{QStringLiteral("co1"), ConversationListType::chat};
    QJsonArray rows_;
    int failuresLeft_ = 0;
    std::unique_ptr<QObject> subscription_;
};

TEST_F(ConversationSearchTest, TypingPausesBeforeOneServerSearchAndATrailingSpaceIsTheSameQuery) {
    ConversationSearchNotifier& search = notifier();
    // Traced on the clock: "H" at 0 would be due at 300, "  Harbour" at 200 replaces it and is due
    // at 500, and "Harbour " at 400 trims to the same query and leaves 500 standing. So nothing is
    // sent at 499 and one search at 500.
    search.search(QStringLiteral("H"));
    h.time.advance(200);
    search.search(QStringLiteral("  Harbour"));
    h.time.advance(200);
    // The same query: the wait begun by "  Harbour" stays, due 100 ms from here.
    search.search(QStringLiteral("Harbour "));
    EXPECT_TRUE(search.state().isSearching);
    EXPECT_EQ(search.state().query, QStringLiteral("Harbour"));
    h.time.advance(99);
    // Gives a request sent too early the chance to arrive, so the empty list below means
    // something.
    drainEvents();
    EXPECT_TRUE(searches().isEmpty()) << "still typing";

    h.time.advance(1);
    ASSERT_TRUE(settled());
    EXPECT_EQ(searches(), QStringList{QStringLiteral("Harbour")});
    const FakeHttpRequest sent = h.backend.requestsTo(QStringLiteral("/conversation/list")).last();
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("company_id")), QStringLiteral("co1"));
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    // The backend matched rows 1 to 4; 3 is archived and 4 lies in a collection, so two are left.
    EXPECT_EQ(conversationSearchSlugs(search.state().results), (QStringList{"q1", "q2"}));
    EXPECT_EQ(search.state().error, std::nullopt);
    // Found rows teach the session which conversations are confidential.
    EXPECT_TRUE(container->read(isConversationConfidentialProvider(QStringLiteral("q2"))));
    EXPECT_FALSE(container->read(isConversationConfidentialProvider(QStringLiteral("q1"))));

    // The shown result stays for the same query; nothing is asked again.
    search.search(QStringLiteral("Harbour  "));
    h.time.advance(1000);
    drainEvents();
    EXPECT_EQ(searches().size(), 1);
    EXPECT_FALSE(search.state().isSearching);
}

TEST_F(ConversationSearchTest, ClearingDuringASearchDropsTheLateAnswer) {
    ConversationSearchNotifier& search = notifier();
    hold("GET", "/conversation/list");
    search.search(QStringLiteral("Harbour"));
    h.time.advance(300);
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));

    // Blanks trim to an empty query, which resets the state at once although the request is still
    // out.
    search.search(QStringLiteral("   "));
    EXPECT_EQ(search.state(), ConversationSearchState{});
    release(0, 200, QJsonObject{{"data", QJsonArray{conversationSearchRow(1, "Harbour Office")}}});
    // The dropped answer changes no state that could be waited for, so the log line is the sign
    // that it was handled. Without this wait the check below could pass before the answer came in.
    ASSERT_TRUE(until([&] {
        return h.log.lines.filter(QStringLiteral("overtaken search answer was dropped")).size() ==
               1;
    }));
    EXPECT_EQ(search.state(), ConversationSearchState{});

    // A clearing also cancels a run still waiting for the pause.
    search.search(QStringLiteral("Freight"));
    search.search(QString());
    h.time.advance(1000);
    drainEvents();
    // The released request is still counted, so 1 means that "Freight" never reached the backend.
    EXPECT_EQ(heldCount(), 1);
    EXPECT_EQ(search.state(), ConversationSearchState{});
}

TEST_F(ConversationSearchTest, AFailureKeepsTheResultsAndTheSameQuerySearchesAgain) {
    ConversationSearchNotifier& search = notifier();
    search.search(QStringLiteral("harbour"));
    h.time.advance(300);
    ASSERT_TRUE(settled());
    ASSERT_EQ(conversationSearchSlugs(search.state().results), (QStringList{"q1", "q2"}));

    // Set only after the first search succeeded, so there are results for the failure to leave in
    // place.
    failuresLeft_ = 1;
    search.search(QStringLiteral("Freight"));
    h.time.advance(300);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(search.state().error.has_value());
    EXPECT_FALSE(search.state().error->isEmpty());
    EXPECT_EQ(conversationSearchSlugs(search.state().results), (QStringList{"q1", "q2"}));

    // After a success the same query would be ignored; after a failure it runs again. The old
    // error goes at once, and the usual pause applies.
    search.search(QStringLiteral("Freight"));
    EXPECT_TRUE(search.state().isSearching);
    EXPECT_EQ(search.state().error, std::nullopt);
    h.time.advance(300);
    ASSERT_TRUE(settled());
    EXPECT_EQ(searches(), (QStringList{"harbour", "Freight", "Freight"}));
    EXPECT_EQ(conversationSearchSlugs(search.state().results), QStringList{"q5"});
    EXPECT_EQ(search.state().error, std::nullopt);
}

TEST_F(ConversationSearchTest, OfflineFiltersTheLoadedRowsByNameWhateverTheCase) {
    rows_ = QJsonArray{conversationSearchRow(1, "harbour office"),
                       conversationSearchRow(2, "Freight yard"),
                       conversationSearchRow(6, QJsonValue::Null)};
    finish(container->read(conversationListProvider(key)).loadConversations());
    ASSERT_EQ(container->read(conversationListProvider(key)).state().conversations.size(), 3);
    // Taken after the load and before going offline, so it includes the load's own request.
    const int before = int(h.backend.requestsTo(QStringLiteral("/conversation/list")).size());
    container->read(checkHasInternetProvider).set(false);

    ConversationSearchNotifier& search = notifier();
    struct Case {
        const char* query;
        QStringList slugs;
    };
    // "o" occurs in "harbour office" but not in "Freight yard", and the row with the null name
    // matches none of these queries.
    for (const Case& c :
         {Case{"HARBOUR", {"q1"}}, Case{"yArD", {"q2"}}, Case{"o", {"q1"}}, Case{"nobody", {}}}) {
        SCOPED_TRACE(c.query);
        search.search(QString::fromUtf8(c.query));
        // There is no reply to wait for, so the result has to be there as soon as the pause is
        // over.
        h.time.advance(300);
        EXPECT_FALSE(search.state().isSearching);
        EXPECT_EQ(search.state().error, std::nullopt);
        EXPECT_EQ(conversationSearchSlugs(search.state().results), c.slugs);
    }
    EXPECT_EQ(h.backend.requestsTo(QStringLiteral("/conversation/list")).size(), before)
        << "offline, nothing is asked";
}

TEST_F(ConversationSearchTest, TheSearchOutlivesItsPageForThirtySeconds) {
    {
        // Reads the container directly, because notifier() would add a listener and the search
        // would never expire.
        ConversationSearchNotifier& search = container->read(conversationSearchProvider(key));
        search.search(QStringLiteral("Harbour"));
        h.time.advance(300);
        ASSERT_TRUE(until(
            [&] { return !container->read(conversationSearchProvider(key)).state().isSearching; }));
    }
    h.time.advance(20'000);
    ASSERT_TRUE(container->exists(conversationSearchProvider(key)));
    EXPECT_EQ(
        conversationSearchSlugs(container->read(conversationSearchProvider(key)).state().results),
        (QStringList{"q1", "q2"}));
    // 20 and 11 seconds make 31, just over the limit. The reads at 20 seconds must not start the
    // time again, or the search would still exist here.
    h.time.advance(11'000);
    drainEvents();
    EXPECT_FALSE(container->exists(conversationSearchProvider(key)));
}
