/*
 * Checks message search with one notifier per conversation and tab: the parameters sent, when a
 * request is skipped, paging, overlapping searches, failures, logging and lifetime. Typed text is
 * first reduced to the query that matters for the tab, and ensureLoaded compares this with the
 * query already loaded before it asks the server. The fake backend keeps the requests it received,
 * so the tests judge behaviour by what was asked as well as by the resulting state. Held replies
 * let a test act while a search is still running.
 */
#include "chat_state_fixture.h"
#include "dev_log_capture.h"

#include "features/conversation/presentation/providers/message_search_notifier.h"

#include <QUrlQuery>

namespace {

const QString kSearchSlug = QStringLiteral("search-chat");

// Row n gets the id "m" plus n and the minute n, so a higher number is a newer message. The given
// order is kept, which lets a test send rows unsorted.
QJsonArray searchRows(const QList<int>& minutes) {
    QJsonArray rows;
    for (int minute : minutes) {
        rows.append(chatRow(QStringLiteral("m%1").arg(minute), minute));
    }
    return rows;
}

// What the server was asked, one "name=value" per parameter, sorted, the slug left out.
QStringList askedParameters(const FakeHttpRequest& request) {
    QStringList asked;
    // Names are compared decoded, so "type[]" appears as written. A name that occurs twice gives
    // two entries.
    for (const auto& [name, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        if (name != QLatin1String("slug")) {
            asked.append(name + QLatin1Char('=') + value);
        }
    }
    asked.sort();
    return asked;
}

class MessageSearchTest : public ChatStateTest {
protected:
    // Reads the notifier without subscribing to it. Repeated calls give the same one as long as
    // the container still holds it for that slug and tab.
    MessageSearchNotifier& searchTab(int tab, const QString& slug = kSearchSlug) {
        return container->read(messageSearchProvider(MessageSearchKey{slug, tab}));
    }
    QList<FakeHttpRequest> searches() const {
        return h.backend.requestsTo(QStringLiteral("/message/search"));
    }
};

struct TabParamsCase {
    const char* name;
    int tab;
    QString typed;
    QStringList asked; // empty: no request at all
};

class MessageSearchParamsTest : public MessageSearchTest,
                                public testing::WithParamInterface<TabParamsCase> {};

TEST_P(MessageSearchParamsTest, EachTabSendsItsFilterForTheTypedQuery) {
    const TabParamsCase& c = GetParam();
    h.backend.onJson("GET", "/message/search", 200, chatListReply(searchRows({3, 2})));
    MessageSearchNotifier& search = searchTab(c.tab);
    finish(search.ensureLoaded(c.typed));

    const QList<FakeHttpRequest> asked = searches();
    if (c.asked.isEmpty()) {
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_TRUE(search.state().messages.isEmpty());
        // No value means that nothing was loaded, which differs from having loaded a blank query.
        EXPECT_FALSE(search.loadedQuery().has_value());
        return;
    }
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("slug")), kSearchSlug);
    // A first load asks for page 1 with 15 rows on the tabs that send a request.
    QStringList expected = c.asked + QStringList{"page=1", "per_page=15"};
    expected.sort();
    EXPECT_EQ(askedParameters(asked[0]), expected);
    EXPECT_EQ(messageIds(search.state().messages), (QStringList{"m3", "m2"}));
}

// Surrounding spaces are removed before sending. A blank text sends nothing on tab 0, drops the
// name filter on tab 1 and becomes "." on tab 3. Tab 2 sends its two types and leaves the typed
// text out.
INSTANTIATE_TEST_SUITE_P(
    Tabs, MessageSearchParamsTest,
    testing::Values(
        TabParamsCase{"MessageTrimmed", 0, QStringLiteral("  cement  "), {"content=cement"}},
        TabParamsCase{"MessageBlankAsksNothing", 0, QStringLiteral("   "), {}},
        TabParamsCase{
            "FileByName", 1, QStringLiteral(" invoice "), {"file_name=invoice", "type[]=document"}},
        TabParamsCase{"FileListsAllWhenBlank", 1, QString(), {"type[]=document"}},
        TabParamsCase{
            "MediaIgnoresTheQuery", 2, QStringLiteral("pallets"), {"type[]=image", "type[]=video"}},
        TabParamsCase{"LinkByText", 3, QStringLiteral(" example.com "), {"link=example.com"}},
        TabParamsCase{"LinkDotWhenBlank", 3, QString(), {"link=."}}),
    [](const testing::TestParamInfo<TabParamsCase>& info) { return info.param.name; });

TEST_F(MessageSearchTest, ImageAndVideoSearchesOnceWhateverIsTyped) {
    h.backend.onJson("GET", "/message/search", 200, chatListReply(searchRows({5, 4})));
    MessageSearchNotifier& media = searchTab(int(MessageSearchTab::media));
    for (const QString& typed : {QString(), QStringLiteral("cats"), QStringLiteral(" dogs ")}) {
        finish(media.ensureLoaded(typed));
    }
    // On this tab each typed text comes down to the same blank query, so the second and third
    // calls find it already loaded.
    EXPECT_EQ(searches().size(), 1);
    EXPECT_EQ(media.loadedQuery(), QString());
    EXPECT_EQ(media.state().messages.size(), 2);
}

TEST_F(MessageSearchTest, ErasingTheMessageQueryEmptiesTheResultsWithoutAsking) {
    h.backend.onJson("GET", "/message/search", 200, chatListReply(searchRows({5, 4})));
    MessageSearchNotifier& text = searchTab(int(MessageSearchTab::message));
    finish(text.ensureLoaded(QStringLiteral("truck")));
    finish(text.ensureLoaded(QStringLiteral("truck "))); // the same effective query
    ASSERT_EQ(searches().size(), 1);
    ASSERT_EQ(text.state().messages.size(), 2);

    // A blank query on this tab has no results to fetch, so the old ones are removed locally and
    // the request count stays at one.
    finish(text.ensureLoaded(QString()));
    EXPECT_EQ(searches().size(), 1);
    EXPECT_TRUE(text.state().messages.isEmpty());
    EXPECT_FALSE(text.state().hasMore);
    EXPECT_FALSE(text.loadedQuery().has_value());
}

TEST_F(MessageSearchTest, TheSecondPageMergesByIdNewestFirstAndTheLastPageEndsPaging) {
    // The server's order is not trusted; page 2 repeats m6 with a newer body.
    h.backend.on("GET", "/message/search", [](const FakeHttpRequest& r) {
        if (r.query.queryItemValue(QStringLiteral("page")) == QLatin1String("2")) {
            QJsonArray rows = searchRows({4, 6, 5});
            // m6 is sent again in the middle of page 2 with a new text, so the merge has to
            // replace the stored copy as well as avoid a duplicate.
            QJsonObject again = rows[1].toObject();
            again.insert("message", "Text m6 edited");
            rows[1] = again;
            return FakeHttpReply::json(200, chatListReply(rows, 2, 2));
        }
        return FakeHttpReply::json(200, chatListReply(searchRows({7, 9, 6, 8}), 1, 2));
    });
    MessageSearchNotifier& text = searchTab(int(MessageSearchTab::message));
    finish(text.search(QStringLiteral("text")));
    EXPECT_EQ(messageIds(text.state().messages), (QStringList{"m9", "m8", "m7", "m6"}));
    EXPECT_TRUE(text.state().hasMore);
    // The number names the page to ask for next, not the one just loaded: 2 after the first page
    // and 3 after the second.
    EXPECT_EQ(text.state().currentPage, 2);

    finish(text.loadMore(QStringLiteral("text")));
    // Four rows plus three make six, because m6 is on both pages, and they are sorted anew from
    // newest to oldest.
    EXPECT_EQ(messageIds(text.state().messages), (QStringList{"m9", "m8", "m7", "m6", "m5", "m4"}));
    EXPECT_EQ(text.state().messageById(QStringLiteral("m6"))->content,
              QStringLiteral("Text m6 edited"));
    EXPECT_FALSE(text.state().hasMore);
    EXPECT_EQ(text.state().currentPage, 3);

    // With hasMore false this sends nothing, so the pages asked for remain 1 and 2.
    finish(text.loadMore(QStringLiteral("text")));
    EXPECT_EQ(searches().size(), 2);
    QList<QString> pages;
    for (const FakeHttpRequest& r : searches()) {
        pages.append(r.query.queryItemValue(QStringLiteral("page")));
    }
    EXPECT_EQ(pages, (QList<QString>{"1", "2"}));
}

TEST_F(MessageSearchTest, ASearchDuringASearchIsDroppedAndClearingDropsTheLateAnswer) {
    hold("GET", "/message/search");
    MessageSearchNotifier& text = searchTab(int(MessageSearchTab::message));
    // The task is kept and not awaited, because its reply is held back until release is called.
    QCoro::Task<void> first = text.search(QStringLiteral("cement"));
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // The second search ends while the first is still open. It is dropped, not queued, so "truck"
    // is not sent after the first answer arrives either.
    finish(text.search(QStringLiteral("truck")));
    drainEvents();
    EXPECT_EQ(searches().size(), 1);
    release(0, 200, chatListReply(searchRows({2, 1})));
    finish(std::move(first));
    EXPECT_EQ(text.loadedQuery(), QStringLiteral("cement"));
    EXPECT_EQ(text.state().messages.size(), 2);

    QCoro::Task<void> second = text.search(QStringLiteral("gate"));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    // Cleared while the request is still out. The reply with m9 then comes in and must neither
    // fill the list nor leave loading switched on.
    text.clearSearch();
    release(1, 200, chatListReply(searchRows({9})));
    finish(std::move(second));
    EXPECT_TRUE(text.state().messages.isEmpty());
    EXPECT_FALSE(text.state().isLoading);
    EXPECT_FALSE(text.loadedQuery().has_value());
}

TEST_F(MessageSearchTest, AFailureKeepsTheResultsAndTellsItsText) {
    h.backend.onJson("GET", "/message/search", 200, chatListReply(searchRows({2, 1})));
    MessageSearchNotifier& link = searchTab(int(MessageSearchTab::link));
    finish(link.search(QString()));
    ASSERT_EQ(link.state().messages.size(), 2);

    // Replaces the earlier reply, so the first search succeeded and the next one fails.
    h.backend.onJson("GET", "/message/search", 500, QJsonObject{{"message", "Server error"}});
    finish(link.search(QStringLiteral("example")));
    EXPECT_EQ(link.state().messages.size(), 2);
    ASSERT_TRUE(link.state().error.has_value());
    EXPECT_FALSE(link.state().error->isEmpty());
    EXPECT_FALSE(link.state().isLoading);
    EXPECT_EQ(link.loadedQuery(), QString()); // still the query of the results shown
}

TEST_F(MessageSearchTest, TheLogNamesTheQueryLengthNotItsText) {
    h.backend.onJson("GET", "/message/search", 200, chatListReply(searchRows({1})));
    // Created before the search, so that the lines written during it are captured.
    DevLogCapture log;
    const QString typed = QStringLiteral("thandar.aye@example.com");
    finish(searchTab(int(MessageSearchTab::message)).search(typed));

    // The typed text has 23 characters, and that number is what the log may show in its place.
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("MessageSearchNotifier: Searching messages: slug=search-chat tab=0 "
                       "query=<23 chars> page=1")))
        << log.lines.join('\n').toStdString();
    // Looks at every captured line, so the text must not appear in a message from another class
    // either.
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("thandar"))) << line.toStdString();
    }
}

TEST_F(MessageSearchTest, ATabStaysThirtySecondsAfterCreationAndAfterEachSearch) {
    h.backend.onJson("GET", "/message/search", 200, chatListReply(searchRows({1})));
    const auto provider = messageSearchProvider(MessageSearchKey{kSearchSlug, 1});
    // Created without a listener, so it stays only for as long as the notifier holds itself.
    searchTab(1);
    h.advance(20'000);
    drainEvents();
    ASSERT_TRUE(container->exists(provider));
    // The search at 20 s starts the thirty seconds again, moving the end from 30 s to 50 s.
    finish(searchTab(1).search(QString()));

    h.advance(20'000); // 40 s after creation, 20 s after the search
    drainEvents();
    EXPECT_TRUE(container->exists(provider));
    // A newly built notifier would have no messages, so the one row shows that the tab was kept
    // and not recreated by this read.
    EXPECT_EQ(searchTab(1).state().messages.size(), 1);

    // This reaches 51 s, just past the end at 50 s.
    h.advance(11'000);
    EXPECT_TRUE(until([&] { return !container->exists(provider); }));
}

} // namespace
