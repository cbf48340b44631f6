/*
 * Tests the paging bar and the list that loads more on scrolling, with the test playing the
 * caller. Both only report what the user wants through callbacks; page, rows, loading state and
 * error change when the caller sets them. So each test acts on the widget, checks the request it
 * made, then feeds in the caller's answer and checks what is shown next.
 */
#include "common_widget/common_ink_well.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/paginated_list_view.h"

#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Both ends are included, and a `from` above `to` gives an empty list.
QList<int> range(int from, int to) {
    QList<int> pages;
    for (int page = from; page <= to; ++page) {
        pages.append(page);
    }
    return pages;
}

// `from` shifts the numbering, so rows(30, 60) yields Item 60 to Item 89 and carries on after
// rows(60).
QStringList rows(int count, int from = 0) {
    QStringList items;
    for (int i = 0; i < count; ++i) {
        items.append(QStringLiteral("Item %1").arg(from + i));
    }
    return items;
}
} // namespace

TEST(CommonPaginationBarTest, PageWindowCentresOnTheCurrentPageAndStopsAtTheEnds) {
    struct Case {
        int page;
        int total;
        QList<int> shown;
    };
    // Five pages at most, two on either side of the current one: page 4 of 12 gives 2 to 6. Near
    // an end the window is pushed back inside and stays full, so page 11 of 12 gives 8 to 12 and
    // not 9 to 13. With fewer than five pages it shows them all, and with none it is empty.
    const Case cases[] = {
        {1, 20, range(1, 5)},
        {10, 20, range(8, 12)},
        {20, 20, range(16, 20)},
        {1, 12, range(1, 5)},
        {3, 12, range(1, 5)},
        {4, 12, range(2, 6)},
        {11, 12, range(8, 12)},
        {12, 12, range(8, 12)},
        {2, 3, range(1, 3)},
        {1, 1, range(1, 1)},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommonPaginationBar::visiblePages(c.page, c.total), c.shown)
            << "page " << c.page << " of " << c.total;
    }
}

TEST(CommonPaginationBarTest, ShowsTheRangeAndRequestsPages) {
    CommonPaginationBar bar;
    QList<int> requested;
    bar.setOnPageChanged([&](int page) { requested.append(page); });
    // Page 4 of 4 with 95 rows at 30 a page: the first row is 3 * 30 + 1 = 91, and the last is cut
    // to the total of 95 instead of 120.
    bar.setPagination(4, 4, 95, 30);
    bar.resize(600, 40);
    bar.show();
    EXPECT_EQ(bar.rangeText(), QStringLiteral("Showing 91\u201395 of 95"));
    EXPECT_TRUE(bar.canGoBack());
    EXPECT_FALSE(bar.canGoForward());

    QCoreApplication::processEvents();
    auto* three = bar.findChild<CommonInkWell*>(QStringLiteral("pageButton_3"));
    auto* current = bar.findChild<CommonInkWell*>(QStringLiteral("pageButton_4"));
    auto* next = bar.findChild<CommonInkWell*>(QStringLiteral("nextPage"));
    auto* previous = bar.findChild<CommonInkWell*>(QStringLiteral("previousPage"));
    ASSERT_TRUE(three && current && next && previous);
    // Read by what they do, not as bare numbers.
    EXPECT_EQ(three->accessibleName(), QStringLiteral("Page 3"));
    EXPECT_EQ(previous->accessibleName(), QStringLiteral("Previous page"));
    EXPECT_EQ(next->accessibleName(), QStringLiteral("Next page"));
    QTest::mouseClick(three, Qt::LeftButton);
    QTest::mouseClick(current, Qt::LeftButton); // the current page does not react
    QTest::mouseClick(next, Qt::LeftButton);    // last page: disabled
    QTest::mouseClick(previous, Qt::LeftButton);
    // Previous asks for 3 although page 3 was clicked before: a click does not move the bar, which
    // stays on 4 until setPagination is called.
    EXPECT_EQ(requested, (QList<int>{3, 3}));

    bar.setPagination(1, 0, 0, 30);
    EXPECT_TRUE(bar.isHidden());
}

TEST(PaginatedListViewTest, AsksForMoreNearTheEndOnceUntilTheCallerMovesOn) {
    QStringListModel model(rows(60));
    PaginatedListView list;
    list.setModel(&model);
    int asked = 0;
    list.setOnLoadMore([&] { ++asked; });
    list.resize(300, 400);
    list.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 0);

    QScrollBar* bar = list.view()->verticalScrollBar();
    // With more than 400 px to scroll, the top lies well outside the zone, and each jump below
    // lands where it is meant to.
    ASSERT_GT(bar->maximum(), 400);
    bar->setValue(bar->maximum() - 150); // inside the 200 px zone
    bar->setValue(bar->maximum() - 100);
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);

    // The caller loads: no further request while the page is on its way.
    list.setIsLoadingMore(true);
    EXPECT_TRUE(list.showsLoader());
    bar->setValue(bar->maximum() - 10);
    EXPECT_EQ(asked, 1);

    // The rows go in before the flag is cleared. In the other order the list would be free to ask
    // again while still standing at its old end.
    model.setStringList(model.stringList() + rows(30, 60));
    list.setIsLoadingMore(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1); // the new page moved the end away
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 2);
}

TEST(PaginatedListViewTest, FooterShowsLoaderOverErrorAndRetryAfterAFailure) {
    QStringListModel model(rows(3));
    PaginatedListView list;
    list.setModel(&model);
    int retried = 0;
    list.setOnRetry([&] { ++retried; });
    list.resize(300, 400);
    list.show();
    EXPECT_FALSE(list.showsLoader());
    EXPECT_FALSE(list.showsRetry());

    list.setLoadMoreError(QStringLiteral("Please check your internet connection."));
    // Error and loading are set together on purpose: the loader wins, and the error is kept for
    // when loading stops, without being set again.
    list.setIsLoadingMore(true);
    EXPECT_TRUE(list.showsLoader());
    EXPECT_FALSE(list.showsRetry());

    list.setIsLoadingMore(false);
    EXPECT_TRUE(list.showsRetry());
    EXPECT_EQ(list.retryButton()->text(), QStringLiteral("Retry"));
    QTest::mouseClick(list.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried, 1);
}
