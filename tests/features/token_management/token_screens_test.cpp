/*
 * Runs the token usage page and the member side sheet on a real navigator while a fake backend
 * answers their requests. Requests go out through providers in the fixture's container and the
 * replies come back through the event loop, so tests wait with until for a visible result before
 * they check it. The roster tests follow row numbers across pages and a failed page, and the sheet
 * tests follow the rule that consumption is asked for only after the detail has arrived. Handlers
 * must be registered before the page or sheet opens, since opening starts the first request.
 */
#include "token_usage_fixture.h"

#include "fake_http_responder.h"

#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/async_value_widget.h"
#include "features/token_management/presentation/pages/token_usage_page.h"
#include "features/token_management/presentation/widgets/member_token_usage_side_sheet.h"
#include "features/token_management/presentation/widgets/token_usage_card.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations_scope.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// The page and the member sheet on a real navigator over the fake backend.
class TokenScreensTest : public TokenUsageFixture {
protected:
    // The base fixture is set up first and torn down last, so the container passed to the page and
    // the sheet outlives the navigator that shows them.
    void SetUp() override {
        TokenUsageFixture::SetUp();
        Navigator::setAnimationsEnabled(false);
        navigator = std::make_unique<Navigator>();
        new AppLocalizationsScope(navigator.get());
    }
    void TearDown() override {
        navigator.reset();
        // Widgets scheduled for deletion are removed now, before the base fixture takes down what
        // they may still refer to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TokenUsageFixture::TearDown();
    }

    // 40 members, 15 a page, as the server pages them.
    void serveForty(std::function<QJsonArray(int)> usagesOf = {}) {
        // The handler runs long after serveForty has returned, so it captures usagesOf by value.
        h.backend.on("GET", "/token-usage/members", [usagesOf](const FakeHttpRequest& request) {
            const int page = request.query.queryItemValue("page").toInt();
            const int first = (page - 1) * 15 + 1;
            QJsonArray rows;
            // Page 3 starts at (3 - 1) * 15 + 1 = 31, and the limit of 40 cuts it to 10 rows. An
            // empty usagesOf leaves each row with the usages memberRow gives by default.
            for (int n = first; n <= std::min(40, first + 14); ++n) {
                rows.append(usagesOf ? memberRow(n, usagesOf(n)) : memberRow(n));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                        {"meta", QJsonObject{{"current_page", page},
                                                                             {"last_page", 3},
                                                                             {"per_page", 15},
                                                                             {"total", 40}}}});
        });
    }

    TokenUsagePage* openPage(QSize size) {
        navigator->resize(size);
        auto* page = new TokenUsagePage(*container, true);
        navigator->setHome(page, QStringLiteral("token_usage"));
        navigator->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
        return page;
    }

    // Reads the text from the model, since the table paints its cells and has no widget per cell
    // to look up.
    static QString cellText(ReusableTable* table, int row, int column) {
        QAbstractItemModel* model = table->view()->model();
        return model->data(model->index(row, column)).toString();
    }

    // Searches afresh on each call, because cards are added as pages load.
    QList<TokenUsageCard*> cards() const { return navigator->findChildren<TokenUsageCard*>(); }

    std::unique_ptr<Navigator> navigator;
    // The widget a sheet is opened from in the tests that don't show the page. It is handed to the
    // navigator by setHome.
    QLabel* home = nullptr;
};

} // namespace

TEST_F(TokenScreensTest, DesktopPagesNumberTheirRows) {
    serveForty();
    TokenUsagePage* page = openPage({1400, 900});
    ASSERT_TRUE(page->isDesktopLayout());
    // The table exists only once the first reply has been shown, so it is waited for.
    ASSERT_TRUE(until([&] { return page->table() != nullptr; }));
    ReusableTable* table = page->table();
    EXPECT_EQ(table->view()->model()->rowCount(), 15);
    EXPECT_EQ(cellText(table, 0, 0), "1.");
    EXPECT_TRUE(until([&] { return page->pagination() && page->pagination()->isVisibleTo(page); }));
    container->read(tokenUsageListProvider).goToPage(3);
    // Only the last page has 10 rows, so this count proves that the new data is in. The table is
    // fetched from the page again in case it was rebuilt.
    ASSERT_TRUE(until([&] { return page->table()->view()->model()->rowCount() == 10; }));
    EXPECT_EQ(cellText(page->table(), 0, 0), "31.");
    EXPECT_EQ(cellText(page->table(), 9, 0), "40.");
}

TEST_F(TokenScreensTest, MobileAppendsNumberOnAndAFailureOffersRetry) {
    serveForty();
    // The first ask for page 2 fails, whenever the list makes it.
    auto failed = std::make_shared<bool>(false);
    // Registered after serveForty for the same path, and the test relies on this handler being the
    // one that answers. The flag is shared through a pointer because a lambda's captured values
    // are const in its body and the stored handler may be copied.
    h.backend.on("GET", "/token-usage/members", [failed](const FakeHttpRequest& request) {
        const int page = request.query.queryItemValue("page").toInt();
        if (page == 2 && !*failed) {
            *failed = true;
            // The HTTP client lets a 202 through but the call doesn't accept it, so it ends as a
            // load failure.
            return FakeHttpReply::json(202, QJsonObject{});
        }
        const int first = (page - 1) * 15 + 1;
        QJsonArray rows;
        for (int n = first; n <= std::min(40, first + 14); ++n) {
            rows.append(memberRow(n));
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                    {"meta", QJsonObject{{"current_page", page},
                                                                         {"last_page", 3},
                                                                         {"per_page", 15},
                                                                         {"total", 40}}}});
    });
    TokenUsagePage* page = openPage({420, 800});
    ASSERT_FALSE(page->isDesktopLayout());
    ASSERT_TRUE(until([&] { return cards().size() == 15; }));
    // Scrolled to the end: the next page is asked for, and fails.
    QScrollBar* bar = page->roster()->verticalScrollBar();
    // Until the cards are laid out the scroll range is 0, and setting the bar to its maximum would
    // move nothing and ask for nothing.
    ASSERT_TRUE(until([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    ASSERT_TRUE(until(
        [&] { return navigator->findChild<QPushButton*>("tokenUsageLoadMoreRetry") != nullptr; }));
    // The failed page must leave the loaded cards in place beside the retry button.
    EXPECT_EQ(cards().size(), 15);
    navigator->findChild<QPushButton*>("tokenUsageLoadMoreRetry")->click();
    // At least 30 and not exactly 30, since the list may go on to load page 3 by itself.
    ASSERT_TRUE(until([&] { return cards().size() >= 30; }));
    QList<int> numbers;
    for (TokenUsageCard* card : cards()) {
        numbers.append(card->number());
    }
    std::sort(numbers.begin(), numbers.end());
    // Sorted, index 15 holds the first number of page 2. If numbering began again at 1 on each
    // page, 30 cards would hold every number twice and this index would give 8.
    EXPECT_EQ(numbers[15], 16);
    EXPECT_EQ(numbers[16], 17);
}

TEST_F(TokenScreensTest, OnlyMembersWithDetailCanBeOpened) {
    // Member 1 has no usages and the others have one. On the first page the card number equals the
    // member number, so card 1 is the one without a button.
    serveForty([](int n) {
        return n == 1 ? QJsonArray{} : QJsonArray{QJsonObject{{"provider", "claude"}, {"used", 5}}};
    });
    TokenUsagePage* page = openPage({420, 800});
    ASSERT_TRUE(until([&] { return cards().size() == 15; }));
    int withButton = 0;
    for (TokenUsageCard* card : cards()) {
        const bool button = card->findChild<QWidget*>("tokenUsageViewDetail") != nullptr;
        if (card->number() == 1) {
            EXPECT_FALSE(button);
        } else {
            EXPECT_TRUE(button);
            ++withButton;
        }
    }
    EXPECT_EQ(withButton, 14);
    Q_UNUSED(page);
}

TEST_F(TokenScreensTest, AFailedDetailReadsNoConsumptionUntilRetry) {
    // The detail fails while consumption would succeed, so a consumption request made too early
    // would show up in the backend's record.
    h.backend.onJson("GET", "/token-usage/members/{id}", 202, QJsonObject{});
    h.backend.onJson(
        "GET", "/token-usage/members/{id}/consumption", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"date", "2026-03-01"}, {"tokens", 5}}}}});
    navigator->resize(1400, 900);
    home = new QLabel("home");
    navigator->setHome(home, "home");
    navigator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    MemberTokenUsage member;
    member.id = "u4";
    member.name = "Member 4";
    // Keeps the running task so the test can ask later whether closing the sheet has finished it.
    TaskResult<void> open(MemberTokenUsageSideSheet::open(home, *container, member));
    ASSERT_TRUE(until([&] {
        auto* sheet = navigator->findChild<MemberTokenUsageSideSheet*>();
        // The sheet may not exist yet on the first checks, so it is tested before its view is
        // used.
        return sheet && sheet->detailView()->shown() == AsyncValueWidget::Shown::error;
    }));
    auto* sheet = navigator->findChild<MemberTokenUsageSideSheet*>();
    // The name comes from the member passed to open, as the detail has failed.
    EXPECT_EQ(sheet->findChild<QLabel*>("memberTokenUsageName")->text(), "Member 4");
    // The condition is never true, so this just runs events for its 50 ms and gives an unwanted
    // request time to appear.
    spinUntil([] { return false; }, 50);
    EXPECT_TRUE(h.backend.requestsTo("/token-usage/members/u4/consumption").isEmpty());

    h.backend.onJson("GET", "/token-usage/members/{id}", 200, QJsonObject{{"data", memberRow(4)}});
    // The key must be the same id the sheet uses. Invalidating makes the provider ask again, now
    // against the good reply.
    container->invalidate(memberTokenUsageProvider(QString("u4")));
    ASSERT_TRUE(until([&] {
        return navigator->findChild<QLabel*>("memberTokenUsageConsumptionTitle") != nullptr;
    }));
    EXPECT_EQ(navigator->findChild<QLabel*>("memberTokenUsageConsumptionTitle")->text(),
              "Daily Token Consumption (Last 1 Days)");
    // The consumption is fetched once, after the detail. The title above counts the single day
    // served.
    EXPECT_EQ(h.backend.requestsTo("/token-usage/members/u4/consumption").size(), 1);
    EXPECT_TRUE(navigator->findChild<QWidget*>("memberTokenUsageProviderRow"));
    // Focus sits inside the sheet when it is popped, so closing is exercised with a focused child.
    navigator->findChild<QWidget*>("memberTokenUsageClose")->setFocus();
    navigator->pop();
    ASSERT_TRUE(until([&] { return open.isDone(); }));
}

TEST_F(TokenScreensTest, ClosingWhileTheDetailLoadsLeavesNothing) {
    std::vector<FakeHttpResponder*> held;
    // Holds the responder back instead of replying, so the test decides when the answer arrives.
    h.backend.onDeferred("GET", "/token-usage/members/{id}",
                         [&held](const FakeHttpRequest&, FakeHttpResponder* responder) {
                             held.push_back(responder);
                         });
    navigator->resize(1400, 900);
    home = new QLabel("home");
    navigator->setHome(home, "home");
    navigator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navigator.get()));
    MemberTokenUsage member;
    member.id = "u4";
    TaskResult<void> open(MemberTokenUsageSideSheet::open(home, *container, member));
    ASSERT_TRUE(until([&] { return held.size() == 1; }));
    navigator->pop();
    ASSERT_TRUE(until([&] { return open.isDone(); }));
    // The sheet must really be destroyed before the reply is sent, otherwise the late answer would
    // still find it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    held[0]->send(FakeHttpReply::json(200, QJsonObject{{"data", memberRow(4)}}));
    // Gives the late reply 100 ms to do something; neither a sheet nor a consumption request may
    // follow from it.
    spinUntil([] { return false; }, 100);
    EXPECT_EQ(navigator->findChild<MemberTokenUsageSideSheet*>(), nullptr);
    EXPECT_TRUE(h.backend.requestsTo("/token-usage/members/u4/consumption").isEmpty());
}
