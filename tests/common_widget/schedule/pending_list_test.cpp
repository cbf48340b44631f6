/*
 * Drives the pending-list sheet and its cards as real Qt widgets: first the choice of body from
 * plain parameters, then what is shown, clicked and laid out. The fixture supplies a host widget,
 * a localization scope and a fixed time zone. A test fills a parameter struct, opens the sheet
 * with it, changes the same struct and hands it back through setParams, then reads the widgets
 * again. Callbacks count into locals of the test, so those locals must live as long as clicks can
 * arrive.
 */
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/pending_list/pending_list_card.h"
#include "common_widget/pending_list/pending_list_side_sheet.h"
#include "common_widget/pending_list/pending_schedule_pill.h"
#include "common_widget/tables/paginated_list_view.h"
#include "common_widget/views/list_error_view.h"
#include "l10n/app_localizations_scope.h"
#include "utils/format/date_time_context.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <set>

namespace {

using Body = PendingListSideSheet::Body;

// Card times are built in this zone and DateTimeContext is set to it as well, so 09:05 is expected
// back as 09:05 whatever zone the machine runs in.
const QTimeZone kPendingZone(QByteArrayLiteral("Asia/Yangon"));

// The item count decides first: with items the body is the list, whatever the loading flag and
// error say. With none, loading beats an error and an error beats the empty state. So loading with
// 0 items and an old error gives loading, while 2 items with the same error give the list.
TEST(PendingListBodyTest, TheFirstMatchingCaseChoosesTheBody) {
    struct Case {
        const char* what;
        bool isLoading;
        int itemCount;
        std::optional<QString> error;
        Body body;
    };
    const QString failed = QStringLiteral("unexpected_error");
    const Case cases[] = {
        {"first load", true, 0, std::nullopt, Body::loading},
        {"loading wins over an old error", true, 0, failed, Body::loading},
        {"failed first load", false, 0, failed, Body::error},
        {"nothing saved", false, 0, std::nullopt, Body::empty},
        {"refresh keeps the list", true, 3, std::nullopt, Body::list},
        {"an error with items stays with the list", false, 2, failed, Body::list},
        {"items", false, 1, std::nullopt, Body::list},
    };
    for (const Case& c : cases) {
        // Fresh parameters for each row, so an error set by one case can't leak into the next.
        PendingListSheetParams params;
        params.isLoading = c.isLoading;
        params.itemCount = c.itemCount;
        params.error = c.error;
        EXPECT_EQ(PendingListSideSheet::bodyFor(params), c.body) << c.what;
    }
}

class PendingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateTimeContext::setTimeZone(kPendingZone);
        host_ = std::make_unique<QWidget>();
        host_->resize(400, 700);
        new AppLocalizationsScope(host_.get());
    }
    // The host goes first, so its widgets are destroyed while the zone they were built with is
    // still set. The zone is global state and is cleared so that later tests don't inherit it.
    void TearDown() override {
        host_.reset();
        DateTimeContext::setTimeZone(std::nullopt);
    }

    // Takes the parameters by value, so a test keeps its own copy to change and pass to setParams
    // later. The host is shown too, because a child widget counts as visible only when its parent
    // is. The events are then run so that layout is settled before a test reads it. The returned
    // pointer is good until TearDown.
    PendingListSideSheet* sheet(PendingListSheetParams params) {
        auto* sheet = new PendingListSideSheet(std::move(params), host_.get());
        sheet->resize(400, 700);
        host_->show();
        sheet->show();
        QApplication::processEvents();
        return sheet;
    }

    // A null counter leaves its callback unset. The counters are captured as raw pointers and must
    // outlive the card. The function is static so that an item builder without captures can call
    // it.
    static PendingListCardParams card(int id, int* deleted = nullptr, int* edited = nullptr) {
        PendingListCardParams p;
        p.timestamp = QDateTime(QDate(2024, 5, 10), QTime(9, 5), kPendingZone);
        p.title = QStringLiteral("Draft %1").arg(id);
        if (deleted) {
            p.onDelete = [deleted] { ++*deleted; };
        }
        if (edited) {
            p.onEdit = [edited] { ++*edited; };
        }
        return p;
    }

    std::unique_ptr<QWidget> host_;
};

TEST_F(PendingListTest, TheEmptyStateShowsTheSubtitleOnlyWhenGivenAndAnErrorOffersRetry) {
    PendingListSheetParams params;
    params.title = QStringLiteral("Pending reports");
    params.emptyTitle = QStringLiteral("No drafts");
    PendingListSideSheet* s = sheet(params);
    // No item count was set, so this also relies on the default being zero.
    EXPECT_EQ(s->body(), Body::empty);
    EXPECT_EQ(s->titleLabel()->fullText(), QStringLiteral("Pending reports"));
    EXPECT_EQ(s->titleLabel()->text(), QStringLiteral("Pending reports"));
    ASSERT_NE(s->bodyWidget()->findChild<QLabel*>(QStringLiteral("PendingEmptyTitle")), nullptr);
    EXPECT_EQ(s->bodyWidget()->findChild<QLabel*>(QStringLiteral("PendingEmptySubtitle")), nullptr);

    params.emptySubtitle = QStringLiteral("Saved drafts appear here");
    s->setParams(params);
    // The body widget is asked for again after setParams, since a pointer taken earlier may belong
    // to a body that has been replaced.
    auto* subtitle = s->bodyWidget()->findChild<QLabel*>(QStringLiteral("PendingEmptySubtitle"));
    ASSERT_NE(subtitle, nullptr);
    EXPECT_EQ(subtitle->text(), QStringLiteral("Saved drafts appear here"));

    int retried = 0;
    params.error = QStringLiteral("unexpected_error");
    params.onRetry = [&retried] { ++retried; };
    s->setParams(params);
    QApplication::processEvents();
    // The cast gives null for any other kind of body, so the assertion below also proves that the
    // error replaced the empty state.
    auto* error = qobject_cast<ListErrorView*>(s->bodyWidget());
    ASSERT_NE(error, nullptr);
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried, 1);
}

TEST_F(PendingListTest, ARefreshKeepsTheListWithoutASpinnerAndEachCardItsOwnDeleteState) {
    int deletedFirst = 0;
    int deletedSecond = 0;
    int edited = 0;
    // The builder captures this set by reference. Filling it before setParams is therefore enough
    // for the cards built afterwards to see the new state, though the builder itself is unchanged.
    std::set<int> deleting;
    PendingListSheetParams params;
    params.itemCount = 3;
    params.itemBuilder = [&](QWidget*, int index) -> QWidget* {
        // Card 0 has its own delete counter, cards 1 and 2 share the second one, and all three
        // share the edit counter.
        PendingListCardParams p = card(index, index == 0 ? &deletedFirst : &deletedSecond, &edited);
        p.isDeleting = deleting.count(index) > 0;
        return new PendingListCard(p);
    };
    PendingListSideSheet* s = sheet(params);
    ASSERT_EQ(s->body(), Body::list);
    PaginatedListView* list = s->list();

    params.isLoading = true; // a refresh with items on screen
    deleting = {0, 2};
    s->setParams(params);
    EXPECT_EQ(s->body(), Body::list);
    // The same pointer means the list widget itself survived the refresh instead of being built
    // again.
    EXPECT_EQ(s->list(), list);
    // Only direct children of the sheet are searched, so an indicator nested deeper, for instance
    // inside a busy button, would not be counted.
    EXPECT_EQ(s->findChildren<AppLoadingIndicator*>(QString(), Qt::FindDirectChildrenOnly).size(),
              0);

    auto* first = qobject_cast<PendingListCard*>(s->itemWidget(0));
    auto* second = qobject_cast<PendingListCard*>(s->itemWidget(1));
    auto* third = qobject_cast<PendingListCard*>(s->itemWidget(2));
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->deleteButton()->isBusy());
    EXPECT_TRUE(third->deleteButton()->isBusy());
    EXPECT_FALSE(second->deleteButton()->isBusy());
    EXPECT_EQ(first->titleLabel()->text(), QStringLiteral("Draft 0"));
    EXPECT_EQ(first->timestampLabel()->text(), QStringLiteral("09:05 | 10 May 2024"));

    QTest::mouseClick(first->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(deletedFirst, 0); // running: the tap does nothing
    QTest::mouseClick(second->deleteButton(), Qt::LeftButton);
    QTest::mouseClick(second->editButton(), Qt::LeftButton);
    EXPECT_EQ(deletedSecond, 1);
    EXPECT_EQ(edited, 1);
    // Rows take the cards' heights plus their padding.
    const QRect row = list->view()->visualRect(list->view()->model()->index(1, 0));
    // The card starts 20 pixels in from the left, and its row is 8 pixels taller than the card: a
    // card 100 high would need a row of 108.
    EXPECT_EQ(second->geometry().left(), 20);
    EXPECT_EQ(row.height(), second->height() + 8);
}

TEST_F(PendingListTest, AnEmptyTitleHidesItsLineAndAWrapperThatHidesEditKeepsDeleteAndThePill) {
    PendingListCardParams p = card(1);
    p.title = QString();
    // The wrapper is given the edit button but returns a widget that doesn't contain it. The card
    // must then show the returned widget in the slot and leave the button hidden.
    p.editWrapper = [](QWidget*) -> QWidget* { return new QWidget; }; // no permission
    p.schedulePill =
        new PendingSchedulePill(QDateTime(QDate(2024, 5, 12), QTime(15, 4), kPendingZone),
                                QStringLiteral("Scheduled for: 12 May 2024"));
    auto* c = new PendingListCard(p, host_.get());
    // No layout manages this card, so the test has to give it a size before positions mean
    // anything.
    c->resize(360, c->sizeHint().height());
    host_->show();
    c->show();
    QApplication::processEvents();
    EXPECT_EQ(c->titleLabel(), nullptr);
    EXPECT_FALSE(c->editButton()->isVisible());
    EXPECT_TRUE(c->deleteButton()->isVisible());
    // The gap is measured from the right edge of the slot, not of the hidden button: a slot at 0
    // with width 100 puts the delete button at 108.
    EXPECT_EQ(c->deleteButton()->x() - (c->editSlot()->x() + c->editSlot()->width()), 8);
    ASSERT_TRUE(c->schedulePill()->isVisible());
    EXPECT_EQ(c->schedulePill()->text(), QStringLiteral("12 May 2024 03:04 PM"));
    // At 360 wide the whole date fits, so the drawn text equals the full text. This is the
    // baseline for the narrow case below.
    EXPECT_EQ(c->schedulePill()->shownText(), c->schedulePill()->text());
    EXPECT_EQ(c->schedulePill()->tooltip(), QStringLiteral("Scheduled for: 12 May 2024"));

    // Short of room the date is cut with an ellipsis.
    c->resize(150, c->height());
    QApplication::processEvents();
    EXPECT_TRUE(c->schedulePill()->shownText().endsWith(QChar(0x2026)))
        << c->schedulePill()->shownText().toStdString();

    // A wrapper that gives nothing keeps the plain button.
    PendingListCardParams plain = card(2);
    plain.editWrapper = [](QWidget*) -> QWidget* { return nullptr; };
    auto* other = new PendingListCard(plain, host_.get());
    other->show();
    QApplication::processEvents();
    // With a null result the slot is the button itself, with no extra widget around it.
    EXPECT_EQ(other->editSlot(), other->editButton());
    EXPECT_TRUE(other->editButton()->isVisible());
}

TEST_F(PendingListTest, TheListAsksForMoreNearItsEndAndShowsAFailedPageInItsFooter) {
    int loads = 0;
    int retries = 0;
    PendingListSheetParams params;
    params.itemCount = 20;
    params.itemBuilder = [](QWidget*, int index) -> QWidget* {
        return new PendingListCard(card(index));
    };
    params.onLoadMore = [&loads] { ++loads; };
    params.onRetryLoadMore = [&retries] { ++retries; };
    PendingListSideSheet* s = sheet(params);
    QApplication::processEvents();
    // Twenty cards are far taller than the 700 pixel sheet, so opening at the top must not ask for
    // another page.
    EXPECT_EQ(loads, 0);
    QListView* view = s->list()->view();
    view->scrollToBottom();
    QApplication::processEvents();
    // Exactly one request, even though the item count hasn't grown and the view still rests at its
    // end.
    EXPECT_EQ(loads, 1);

    // The items stay in place while the page error is set. The footer's button must reach
    // onRetryLoadMore, which is a separate callback from onLoadMore.
    params.loadMoreError = QStringLiteral("unexpected_error");
    s->setParams(params);
    QApplication::processEvents();
    EXPECT_TRUE(s->list()->showsRetry());
    QTest::mouseClick(s->list()->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
}

} // namespace
