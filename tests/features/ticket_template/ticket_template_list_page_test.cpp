/*
 * Runs the ticket template page in a real window and checks what it shows against the state behind
 * it. Section builds the page over a fake backend with its own clock and toast recorder, and
 * answers each list request from fields the tests can change. Tests act through the notifier or by
 * mouse and then wait for a given total of fetches before they look at widgets.
 */
#include "api_harness.h"

#include "recording_toasts.h"
#include "unreadable_replies.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/list_error_view.h"
#include "fake_http_responder.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/ticket_template_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_pane_header.h"
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/request_information_form.h"
#include "shared/toast/app_toast.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonObject listRow(const QString& id, bool system = false) {
    return QJsonObject{{"id", id},
                       {"name", "Template " + id},
                       {"is_system", system},
                       {"created_at", "2026-03-01T10:00:00Z"}};
}

// The section in a window of the given width, over the fake backend on loopback.
struct Section {
    explicit Section(int width, QSet<QString> permissions = {"manage_work_request_template"})
        : container({ticketTemplateRepositoryProvider.overrideWithValue(
                         std::make_shared<TicketTemplateRepositoryImpl>(
                             std::make_shared<TicketTemplateRemoteDatasource>(*h.service))),
                     currentPermissionsProvider.overrideWithValue(std::move(permissions))},
                    &h.time) {
        AppToast::setOverlayService(&toasts);
        AppToast::setTimeSource(&h.time);
        // Toasts are held back as repeats across the process: each test starts later.
        static int minutes = 0;
        // The counter is static, so the first section in the process starts at 09:01, the next at
        // 09:02 and so on.
        h.time.setNow(
            QDateTime(QDate(2026, 4, 1), QTime(9, 0), QTimeZone::utc()).addSecs(60 * ++minutes));
        // The handler reads the fields when a request arrives, so a test can switch from a failing
        // to a good reply without registering anything again. It must be registered before the
        // page is created, as the page asks for the list.
        h.backend.on("GET", "/work-request-templates", [this](const FakeHttpRequest&) {
            return unreadable ? *unreadable
                              : FakeHttpReply::json(listStatus, QJsonObject{{"data", rows}});
        });
        window.resize(width, 800);
        page = new TicketTemplatePage(container, &window);
        page->setGeometry(window.rect());
        window.show();
    }
    ~Section() {
        // The page is deleted by hand while the toast service and the clock are still set. This
        // also takes it out of the window, which would otherwise delete it as its child.
        delete page;
        AppToast::setOverlayService(nullptr);
        AppToast::setTimeSource(nullptr);
    }
    // Null while a pane such as the create form takes the place of the list.
    TicketTemplateListBody* body() const {
        return qobject_cast<TicketTemplateListBody*>(page->content());
    }
    TicketTemplateNotifier& list() { return container.read(ticketTemplateNotifierProvider); }
    qsizetype fetches() const { return h.backend.requestsTo("/work-request-templates").size(); }
    // fetchCount is the total since the section was built, not the number of new requests: after
    // the first load and one reload a test passes 2. A failed ASSERT in here leaves only this
    // helper, so the calling test goes on.
    void waitForRows(qsizetype fetchCount) {
        ASSERT_TRUE(spinUntil([&] {
            return fetches() >= fetchCount && body() &&
                   body()->rowsView()->shown() != AsyncValueWidget::Shown::loading;
        }));
        // The condition is never true and the result is ignored: this just runs the event loop a
        // little longer, so late updates or an unwanted extra request can show up.
        spinUntil([] { return false; }, 30);
    }

    ApiHarness h;
    ProviderContainer container;
    RecordingToasts toasts;
    QJsonArray rows{listRow("t1"), listRow("t2"), listRow("sys", true)};
    int listStatus = 200;
    // Set: the list is answered with this.
    std::optional<FakeHttpReply> unreadable;
    QWidget window;
    TicketTemplatePage* page = nullptr;
};

} // namespace

TEST(TicketTemplateListPageTest, TheTabBarAndTheStateFollowEachOtherWithoutEchoes) {
    Section s(1280);
    s.waitForRows(1);
    ASSERT_NE(s.body(), nullptr);
    ASSERT_NE(s.body()->table(), nullptr);
    EXPECT_EQ(s.body()->shownRows().size(), 3);
    EXPECT_NE(s.body()->createButton(), nullptr);

    QList<TicketTemplateTab> tabs;
    ProviderSubscription sub =
        s.container.listen(ticketTemplateNotifierProvider,
                           [&tabs](const TicketTemplateListState& state) { tabs << state.tab; });
    s.list().selectTab(TicketTemplateTab::external);
    EXPECT_EQ(s.body()->tabController()->index(), 2);
    EXPECT_EQ(tabs, QList<TicketTemplateTab>{TicketTemplateTab::external})
        << "moving the bar does not call back";

    CommonTabBar* bar = s.body()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center().toPoint());
    EXPECT_EQ(s.list().state().tab, TicketTemplateTab::archived);
    EXPECT_EQ(tabs.size(), 2);
    // The third fetch belongs to the archived tab, after the first load and the external tab.
    s.waitForRows(3);
    EXPECT_EQ(
        s.h.backend.requestsTo("/work-request-templates").last().query.queryItemValue("status"),
        "archived");
}

TEST(TicketTemplateListPageTest, EachArchiveOutcomeIsToastedOnce) {
    Section s(1280);
    s.waitForRows(1);
    s.h.backend.onJson("POST", "/work-request-templates/t1/archive", 200,
                       QJsonObject{{"data", listRow("t1")}});
    // A 2xx that is not 200 is the "unexpected_error" key; a 500 would read as the server fault
    // text.
    s.h.backend.onJson("POST", "/work-request-templates/t2/archive", 204, QJsonObject{});
    TicketTemplateActionNotifier& actions = s.container.read(ticketTemplateActionProvider);
    TicketTemplate one;
    one.id = QStringLiteral("t1");
    TaskResult<void> archived(actions.archive(one));
    // Waits for the succeeded flag to be cleared as well, not only for the task: an outcome left
    // standing could be announced a second time.
    ASSERT_TRUE(spinUntil([&] { return archived.isDone() && !actions.state().succeeded; }));
    s.waitForRows(2);
    EXPECT_EQ(s.toasts.texts(ToastKind::success), QStringList{"Success"});

    s.h.time.advance(5000);
    TicketTemplate two;
    two.id = QStringLiteral("t2");
    TaskResult<void> failed(actions.archive(two));
    ASSERT_TRUE(spinUntil([&] { return failed.isDone() && !actions.state().error; }));
    // Changing the tab makes the page load and draw again. The counts after it show that neither
    // outcome is toasted anew by that.
    s.list().selectTab(TicketTemplateTab::internal);
    s.waitForRows(3);
    EXPECT_EQ(s.toasts.texts(ToastKind::error), QStringList{"Unexpected error occurred"});
    EXPECT_EQ(s.toasts.texts(ToastKind::success).size(), 1);
}

TEST(TicketTemplateListPageTest, NarrowWindowsShowCardsWithEndSpaceAndNoCreateWithoutPermission) {
    Section s(600, {});
    s.waitForRows(1);
    ASSERT_NE(s.body(), nullptr);
    EXPECT_EQ(s.body()->table(), nullptr);
    EXPECT_EQ(s.body()->cards().size(), 3);
    EXPECT_EQ(s.body()->createButton(), nullptr);
    QWidget* host = s.body()->cards().first()->parentWidget();
    QLayout* column = host->layout();
    // The end space is the item before the last one in the column, hence count minus 2.
    QLayoutItem* spacer = column->itemAt(column->count() - 2);
    ASSERT_NE(spacer->spacerItem(), nullptr);
    EXPECT_EQ(spacer->sizeHint().height(), TicketTemplateListBody::kCardsEndSpace);
}

TEST(TicketTemplateListPageTest, AFailedListShowsTheErrorAndItsRetryFetchesAgain) {
    QList<UnreadableReply> failures = unreadableListReplies();
    failures.prepend({"server fault", FakeHttpReply::json(500, QJsonObject{})});
    for (const UnreadableReply& bad : failures) {
        SCOPED_TRACE(bad.name);
        Section s(1280);
        // Set after the page is built but still in time, because the request is answered only once
        // the event loop runs in waitForRows.
        s.unreadable = bad.reply;
        s.waitForRows(1);
        ASSERT_EQ(s.body()->rowsView()->shown(), AsyncValueWidget::Shown::error);
        auto* error = qobject_cast<ListErrorView*>(s.body()->rowsView()->content());
        ASSERT_NE(error, nullptr) << "never the empty list";
        ASSERT_NE(error->retryButton(), nullptr);
        // Cleared before the click, so the retry gets the three normal rows; the second fetch
        // proves that the button asked the backend again.
        s.unreadable.reset();
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        s.waitForRows(2);
        EXPECT_EQ(s.body()->rowsView()->shown(), AsyncValueWidget::Shown::data);
        EXPECT_EQ(s.body()->shownRows().size(), 3);
    }
}

TEST(TicketTemplateListPageTest, PanesReplaceTheListAndGoBackToIt) {
    Section s(1280);
    s.waitForRows(1);
    s.list().openCreate();
    // The page swaps its content while events are processed, so the widgets are checked only after
    // this. The route itself changes at once, which is why it is read before the events further
    // down.
    QApplication::processEvents();
    ASSERT_EQ(s.body(), nullptr);
    EXPECT_NE(s.page->content()->findChild<RequestInformationForm*>(), nullptr);
    auto* header = s.page->content()->findChild<TicketTemplatePaneHeader*>();
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header->backButton(), Qt::LeftButton, {},
                      header->backButton()->rect().center());
    EXPECT_EQ(s.list().state().route, TicketTemplateRoute::list);
    QApplication::processEvents();
    EXPECT_NE(s.body(), nullptr);
}
