/*
 * Drives the message search sheet through its widgets against a fake server, checking what it
 * shows and how many requests it sends. SetUp routes /message/search to searchReply, openSheet
 * shows the sheet from a coroutine, and type sends key presses to its field. Tests move the clock
 * with h.advance, so they decide when the pause after typing ends, then wait with until or
 * drainEvents for the outcome. The id the sheet closes with arrives through the shared picked
 * value, and the request count tells kept results from a fresh search.
 */
#include "chat_section_fixture.h"

#include "common_widget/fields/common_search_field.h"
#include "features/conversation/presentation/chat/sheets/message_search_side_sheet.h"
#include "features/conversation/presentation/providers/message_search_notifier.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"

#include <QLineEdit>
#include <QMultiHash>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kFindSlug = QStringLiteral("find-chat");
const QSize kFindWindow(1280, 800);

QJsonObject textHit(const QString& id, int minute, const QString& text) {
    QJsonObject row = chatRow(id, minute);
    row.insert("message", text);
    return row;
}

// Makes one message without text and with one attachment per name. Attachment ids join the message
// id and the name, such as f2-invoice.pdf, so names within one message have to differ.
QJsonObject fileHit(const QString& id, int minute, const QStringList& names) {
    QJsonObject row = chatRow(id, minute);
    row.insert("message", "");
    row.insert("message_type", "file");
    QJsonArray files;
    for (const QString& name : names) {
        files.append(QJsonObject{{"id", id + "-" + name},
                                 {"data_type", "file"},
                                 {"file_url", "/files/" + name},
                                 {"file_name", name}});
    }
    row.insert("attachments", files);
    return row;
}

// The server's search over a small conversation: "cement" finds two messages, the File
// tab lists one message with two documents, and nothing else is found.
FakeHttpReply searchReply(const FakeHttpRequest& r) {
    QJsonArray rows;
    // A multi-hash keeps repeated names such as type[], which values() returns together. value()
    // gives an empty string for a name that was not sent, so the comparisons below fail for it.
    QMultiHash<QString, QString> asked;
    for (const auto& [name, value] : r.query.queryItems(QUrl::FullyDecoded)) {
        asked.insert(name, value);
    }
    if (asked.value(QStringLiteral("content")) == QLatin1String("truck")) {
        // Fifteen on page 1, five more on page 2.
        const bool second = asked.value(QStringLiteral("page")) == QLatin1String("2");
        // Rows run from high to low across both pages: page 1 counts i from 20 down to 6, page 2
        // from 5 down to 1. A request without a page gets page 1.
        for (int i = second ? 5 : 20; i > (second ? 0 : 5); --i) {
            rows.append(
                textHit(QStringLiteral("t%1").arg(i), i, QStringLiteral("Truck %1").arg(i)));
        }
        return FakeHttpReply::json(200, chatListReply(rows, second ? 2 : 1, 2));
    }
    if (asked.value(QStringLiteral("content")) == QLatin1String("cement")) {
        rows = {textHit("m3", 3, "Cement arrives Thursday"), textHit("m1", 1, "Cement price")};
    } else if (asked.values(QStringLiteral("type[]")) == QStringList{"document"} &&
               !asked.contains(QStringLiteral("file_name"))) {
        // Needs document as the sole type and no file_name, as on a blank File tab. A request that
        // carries file_name gets no rows, which is the answer the "zzz" step needs.
        rows = {fileHit("f2", 2, {"invoice.pdf", "survey.docx"})};
    } else if (asked.contains(QStringLiteral("link"))) {
        // Any link value gets l4, so the rows alone cannot tell a blank Link search from one with
        // text.
        rows = {textHit("l4", 4, "Prices at https://example.com/prices")};
    }
    return FakeHttpReply::json(200, chatListReply(rows));
}

class MessageSearchSheetTest : public ChatSectionTest {
protected:
    void SetUp() override {
        ChatSectionTest::SetUp();
        h.backend.on("GET", "/message/search", searchReply);
        openWindow(kFindWindow);
    }

    // Opens the sheet as the chat page does and waits until it shows.
    MessageSearchSideSheet* openSheet(const QString& slug = kFindSlug) {
        // Each opening gets its own slot. The outer optional stays empty while the sheet is open;
        // after it closes, the inner one holds the picked id, or nothing if no row was picked. The
        // coroutine shares ownership, so an earlier run never writes into a later slot.
        picked = std::make_shared<std::optional<std::optional<QString>>>();
        auto keep = picked;
        // The lambda captures nothing, because captures would die with the temporary lambda while
        // the coroutine's parameters live on in its frame. The container is passed by reference
        // and has to outlive the task, which runningSheet owns.
        runningSheet =
            [](QWidget* context, ProviderContainer& c, QString slug,
               std::shared_ptr<std::optional<std::optional<QString>>> out) -> QCoro::Task<void> {
            QCoro::Task<std::optional<QString>> showing = showMessageSearchSideSheet(
                context, c, std::move(slug), [](const QString&) { return QColor(Qt::darkCyan); });
            const std::optional<QString> id = co_await showing;
            *out = id;
        }(host(), *container, slug, keep);
        MessageSearchSideSheet* sheet = nullptr;
        // A timeout is not reported here, so the caller may get null or a hidden sheet. findChild
        // would also find a sheet from an earlier opening, so a test that reopens must first wait
        // for the old one to go.
        until([&] {
            sheet = navigator->findChild<MessageSearchSideSheet*>();
            return sheet && sheet->isVisible();
        });
        drainEvents();
        return sheet;
    }

    // Sends one key press per character at the cursor, so "cem" followed by "ent" leaves "cement"
    // in the field.
    static void type(MessageSearchSideSheet* sheet, const QString& text) {
        QTest::keyClicks(sheet->searchField()->lineEdit(), text);
    }

    int searchRequests() const { return requests(QStringLiteral("/message/search")); }

    std::shared_ptr<std::optional<std::optional<QString>>> picked;
    std::optional<QCoro::Task<void>> runningSheet;
};

TEST_F(MessageSearchSheetTest, TypingSearchesAfterThePauseAndAPickedRowClosesWithItsId) {
    MessageSearchSideSheet* sheet = openSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::prompt);
    EXPECT_EQ(sheet->statusText(), QStringLiteral("Type something to search messages"));
    QStringList tabs;
    for (int i = 0; i < sheet->tabBar()->count(); ++i) {
        // QTabBar takes a single ampersand as a shortcut mark, so a literal one is stored doubled
        // and has to be folded back before comparing.
        tabs.append(sheet->tabBar()->tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&")));
    }
    EXPECT_EQ(tabs, (QStringList{"Message", "File", "Image & Video", "Link"}));

    type(sheet, QStringLiteral("cement"));
    EXPECT_TRUE(sheet->isWaiting());
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::loading);
    // Stops one millisecond short of the pause to prove that nothing is sent early; the next
    // advance of 1 completes it.
    h.advance(MessageSearchSideSheet::debounceMs - 1);
    drainEvents();
    EXPECT_EQ(searchRequests(), 0);
    h.advance(1);
    ASSERT_TRUE(until([&] { return sheet->body() == MessageSearchSideSheet::Body::results; }));
    EXPECT_EQ(searchRequests(), 1); // one search for the whole word
    EXPECT_EQ(sheet->rowMessageIds(), (QStringList{"m3", "m1"}));
    EXPECT_EQ(sheet->rows()[0]->accessibleName(), QStringLiteral("Peer: Cement arrives Thursday"));

    QTest::mouseClick(sheet->rows()[1], Qt::LeftButton);
    ASSERT_TRUE(until([&] { return picked->has_value(); }));
    // The second dereference reaches the inner optional, and comparing that with a string simply
    // fails if the sheet closed without a pick.
    EXPECT_EQ(**picked, QStringLiteral("m1"));
}

TEST_F(MessageSearchSheetTest, SwitchingTabsKeepsEachTabsResultsAndEnterSearchesAtOnce) {
    MessageSearchSideSheet* sheet = openSheet();
    sheet->tabBar()->setCurrentIndex(int(MessageSearchTab::file));
    // A blank File tab lists every document at once: one row per file.
    ASSERT_TRUE(until([&] { return sheet->body() == MessageSearchSideSheet::Body::results; }));
    EXPECT_EQ(sheet->rowMessageIds(), (QStringList{"f2", "f2"}));
    EXPECT_EQ(searchRequests(), 1);

    sheet->tabBar()->setCurrentIndex(int(MessageSearchTab::message));
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::prompt);
    sheet->tabBar()->setCurrentIndex(int(MessageSearchTab::file));
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::results);
    EXPECT_EQ(sheet->rowMessageIds(), (QStringList{"f2", "f2"}));
    drainEvents();
    EXPECT_EQ(searchRequests(), 1);

    type(sheet, QStringLiteral("zzz"));
    // Return comes while the pause is still running and has to send the search without the clock
    // moving, taking the count from 1 to 2.
    QTest::keyClick(sheet->searchField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(until([&] { return sheet->body() == MessageSearchSideSheet::Body::empty; }));
    EXPECT_EQ(searchRequests(), 2);
    EXPECT_EQ(sheet->statusTitle(), QStringLiteral("No data here"));
    EXPECT_EQ(sheet->statusText(), QStringLiteral("No files found for \"zzz\""));
    // The pause after typing finds the same query already searched.
    h.advance(MessageSearchSideSheet::debounceMs);
    drainEvents();
    EXPECT_EQ(searchRequests(), 2);
}

TEST_F(MessageSearchSheetTest, ReopeningRestoresTheQueryAndTabWithTheirResults) {
    MessageSearchSideSheet* sheet = openSheet();
    sheet->tabBar()->setCurrentIndex(int(MessageSearchTab::link));
    ASSERT_TRUE(until([&] { return sheet->body() == MessageSearchSideSheet::Body::results; }));
    EXPECT_EQ(h.backend.requestsTo("/message/search").last().query.queryItemValue("link"), ".");
    type(sheet, QStringLiteral("example"));
    h.advance(MessageSearchSideSheet::debounceMs);
    // Rows from the blank Link search are already on screen and the second search returns the same
    // l4, so the request count has to show that it ran.
    ASSERT_TRUE(until([&] { return searchRequests() == 2 && !sheet->isWaiting(); }));
    ASSERT_TRUE(until([&] { return sheet->body() == MessageSearchSideSheet::Body::results; }));

    navigator->pop();
    ASSERT_TRUE(until([&] { return picked->has_value(); }));
    EXPECT_FALSE(picked->value().has_value());
    ASSERT_TRUE(until([&] { return !navigator->findChild<MessageSearchSideSheet*>(); }));

    sheet = openSheet();
    EXPECT_EQ(sheet->currentTab(), int(MessageSearchTab::link));
    EXPECT_EQ(sheet->tabBar()->currentIndex(), int(MessageSearchTab::link));
    EXPECT_EQ(sheet->searchField()->text(), QStringLiteral("example"));
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::results);
    EXPECT_EQ(sheet->rowMessageIds(), QStringList{"l4"});
    // Still the two requests of the first opening, so the rows were restored and not fetched
    // again.
    EXPECT_EQ(searchRequests(), 2);
    navigator->pop();
    ASSERT_TRUE(until([&] { return !navigator->findChild<MessageSearchSideSheet*>(); }));

    // Another conversation starts blank on "Message".
    sheet = openSheet(QStringLiteral("other-chat"));
    EXPECT_EQ(sheet->currentTab(), int(MessageSearchTab::message));
    EXPECT_TRUE(sheet->searchField()->text().isEmpty());
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::prompt);
}

TEST_F(MessageSearchSheetTest, ScrollingNearTheEndLoadsTheNextPageButNotWhileTyping) {
    MessageSearchSideSheet* sheet = openSheet();
    type(sheet, QStringLiteral("truck"));
    h.advance(MessageSearchSideSheet::debounceMs);
    ASSERT_TRUE(until([&] { return sheet->rows().size() == 15; }));
    QScrollBar* bar = sheet->resultsArea()->verticalScrollBar();
    // Layout has to settle first: with a range no longer than the slack, even the top would count
    // as near the end.
    ASSERT_TRUE(until([&] { return bar->maximum() > MessageSearchSideSheet::loadMoreSlackPx; }));
    const auto pagesAsked = [&] {
        QStringList pages;
        for (const FakeHttpRequest& r : h.backend.requestsTo("/message/search")) {
            pages.append(r.query.queryItemValue(QStringLiteral("page")));
        }
        return pages;
    };
    const auto scrollToEnd = [&] {
        // A scroll bar signals only when its value changes, so a bar already at the end has to
        // leave it before it can arrive again.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        drainEvents();
    };

    type(sheet, QStringLiteral(" ")); // the same search, still waiting for the pause
    ASSERT_TRUE(sheet->isWaiting());
    scrollToEnd();
    EXPECT_EQ(pagesAsked(), QStringList{"1"});
    h.advance(MessageSearchSideSheet::debounceMs);
    drainEvents();
    EXPECT_EQ(pagesAsked(), QStringList{"1"});

    bar->setValue(bar->maximum() - MessageSearchSideSheet::loadMoreSlackPx - 10);
    drainEvents();
    EXPECT_EQ(pagesAsked(), QStringList{"1"}); // not yet near the end
    // A QPointer turns null when its widget is deleted, so the comparison after loading fails if
    // the rows were rebuilt instead of extended.
    QPointer<MessageSearchResultRow> firstRow = sheet->rows().first();
    scrollToEnd();
    ASSERT_TRUE(until([&] { return sheet->rows().size() == 20; }));
    EXPECT_EQ(sheet->rows().first(), firstRow.data()); // the shown rows stay
    EXPECT_EQ(sheet->rowMessageIds().first(), QStringLiteral("t20"));
    EXPECT_EQ(sheet->rowMessageIds().last(), QStringLiteral("t1"));
    // Page 2 was the last page, so reaching the end once more must not ask for page 3.
    scrollToEnd();
    EXPECT_EQ(pagesAsked(), (QStringList{"1", "2"}));
}

TEST_F(MessageSearchSheetTest, AQueryTypedWhileASearchLoadsIsSearchedWhenItEnds) {
    hold("GET", "/message/search");
    MessageSearchSideSheet* sheet = openSheet();
    type(sheet, QStringLiteral("cem"));
    h.advance(MessageSearchSideSheet::debounceMs);
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    type(sheet, QStringLiteral("ent"));
    h.advance(MessageSearchSideSheet::debounceMs);
    drainEvents();
    EXPECT_EQ(heldCount(), 1); // dropped while the first one loads

    // Answering "cem" has to start the search for "cement" that was dropped before. Released
    // requests still count in heldCount, so 2 means one answered and one open, and release takes
    // the position in order of arrival.
    release(0, 200, chatListReply(QJsonArray{textHit("m9", 9, "Cemetery road closed")}));
    ASSERT_TRUE(until([&] { return heldCount() == 2; }));
    EXPECT_EQ(h.backend.requestsTo("/message/search").last().query.queryItemValue("content"),
              QStringLiteral("cement"));
    release(
        1, 200,
        chatListReply(QJsonArray{textHit("m3", 3, "Cement arrives"), textHit("m1", 1, "Cement")}));
    ASSERT_TRUE(until([&] { return sheet->rowMessageIds() == QStringList{"m3", "m1"}; }));
    drainEvents();
    EXPECT_EQ(heldCount(), 2);
}

TEST_F(MessageSearchSheetTest, AFailureWithNothingShownSaysWhyAndKeepsShownResultsOtherwise) {
    MessageSearchSideSheet* sheet = openSheet();
    type(sheet, QStringLiteral("cement"));
    h.advance(MessageSearchSideSheet::debounceMs);
    ASSERT_TRUE(until([&] { return sheet->rowMessageIds().size() == 2; }));

    h.backend.onJson("GET", "/message/search", 500, QJsonObject{{"message", "Search is down"}});
    // Turns the text into "cements", a new search whose failure must leave the two rows for
    // "cement" in place.
    QTest::keyClick(sheet->searchField()->lineEdit(), Qt::Key_S);
    h.advance(MessageSearchSideSheet::debounceMs);
    ASSERT_TRUE(until([&] { return searchRequests() == 2 && !sheet->isWaiting(); }));
    drainEvents();
    EXPECT_EQ(sheet->body(), MessageSearchSideSheet::Body::results);
    EXPECT_EQ(sheet->rowMessageIds(), (QStringList{"m3", "m1"}));

    // This tab has no earlier rows to keep, so the same failure shows the server's message
    // instead.
    sheet->tabBar()->setCurrentIndex(int(MessageSearchTab::link));
    ASSERT_TRUE(until([&] { return sheet->body() == MessageSearchSideSheet::Body::error; }));
    EXPECT_EQ(sheet->statusText(), QStringLiteral("Search is down"));
    EXPECT_TRUE(sheet->rows().isEmpty());
}

// The cases fix these rules: letter case does not matter (clip.MOV), anything after the question
// mark is ignored (x.png?name=a.mp4 is no video), and an extension needs a dot with something
// after it, which rules out "mp4" and "ends.".
TEST(MessageSearchVideoName, ReadsTheExtensionBeforeAnyQuery) {
    struct Case {
        const char* name;
        bool video;
    };
    for (const Case& c :
         {Case{"clip.MOV?token=1", true}, Case{"https://h/v/a.webm", true}, Case{"a.3gp", true},
          Case{"photo.png", false}, Case{"ends.", false}, Case{"noextension", false},
          Case{"mp4", false}, Case{"x.png?name=a.mp4", false}}) {
        EXPECT_EQ(MessageSearchSideSheet::isVideoName(QString::fromUtf8(c.name)), c.video)
            << c.name;
    }
}

} // namespace
