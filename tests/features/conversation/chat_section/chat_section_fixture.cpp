/*
 * Puts the conversation section's widgets into a window for tests, with their surroundings
 * replaced: the detail pane, the toast overlay, the toast clock and the company id. SetUp queues
 * the provider overrides before the base SetUp runs and touches `container` only after it. A test
 * then registers its replies, opens a window through openWindow or openSection and drives it with
 * simulated clicks. TearDown removes the window before the state it was built on.
 */
#include "chat_section_fixture.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/presentation/pages/chat_report_page.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "shared/toast/app_toast.h"

#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QListView>
#include <QTest>

namespace {

// The company the section's providers see; the test switches it.
const NotifierProvider<ValueNotifier<QString>>
    sectionCompanyIdProvider({.name = "sectionCompanyId"});

// Toasts repeat-filter the same text for 2 s: each test starts past the last one's window.
VirtualTimeSource& sectionToastClock() {
    // One clock for the whole process, so the steps made in SetUp add up: 10'000 for the first
    // test, 20'000 for the second. A clock per test would start each one at the same time.
    static VirtualTimeSource clock;
    return clock;
}

} // namespace

void ChatSectionTest::SetUp() {
    // Watches instead of reading once, so a later switchCompany reaches whatever depends on this
    // provider.
    extraOverrides.push_back(socketCheckCompanyIdProvider.overrideWith(
        [](Ref& ref) { return ref.watch(sectionCompanyIdProvider).state(); }));
    ChatDetailPaneFactory standIn;
    standIn.create = [](ProviderContainer&, ChatDetailPage::Args args, QWidget* parent) {
        return static_cast<QWidget*>(new DetailPaneStandIn(std::move(args), parent));
    };
    // Changes the pane in place and counts it, which lets a test tell a switched pane from a new
    // one. The label keeps the slug it was made with; `args` holds the current one.
    standIn.switchTo = [](QWidget* pane, ChatDetailPage::Args args) {
        auto* page = static_cast<DetailPaneStandIn*>(pane);
        page->args = std::move(args);
        ++page->switches;
    };
    extraOverrides.push_back(chatDetailPaneFactoryProvider.overrideWithValue(standIn));
    ChatStateTest::SetUp();
    container->read(sectionCompanyIdProvider).set(QStringLiteral("co1"));
    AppToast::setOverlayService(&toasts);
    sectionToastClock().advance(10'000);
    AppToast::setTimeSource(&sectionToastClock());
    Navigator::setAnimationsEnabled(false);
}

void ChatSectionTest::TearDown() {
    // The window goes first, because its widgets may hold a reference to `container`, as
    // ChatReportPage does.
    navigator.reset();
    // `toasts` is a member of the fixture, so AppToast must let go of it before the fixture dies.
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    ChatStateTest::TearDown();
}

void ChatSectionTest::serveLists(const QJsonArray& chatRows, const QJsonArray& clientRows,
                                 const QJsonArray& reportRows) {
    h.backend.on("GET", "/conversation/list",
                 [chatRows, clientRows, reportRows](const FakeHttpRequest& r) {
                     const bool client =
                         r.query.queryItemValue(QStringLiteral("is_external_enabled")) == "1";
                     const bool report = r.query.queryItemValue(QStringLiteral("ai_action")) ==
                                         QStringLiteral("feed");
                     // The report flag wins: a request with both `ai_action=feed` and
                     // `is_external_enabled=1` gets reportRows, and one with neither gets
                     // chatRows.
                     const QJsonArray& rows = report ? reportRows : client ? clientRows : chatRows;
                     const QString search = r.query.queryItemValue(QStringLiteral("search"));
                     QJsonArray found;
                     for (const QJsonValue& row : rows) {
                         // Ignores case, so "an" keeps "Anna". A row without a name reads as empty
                         // text and drops out of any non-empty search.
                         if (search.isEmpty() || row.toObject()
                                                     .value(QStringLiteral("name"))
                                                     .toString()
                                                     .contains(search, Qt::CaseInsensitive)) {
                             found.append(row);
                         }
                     }
                     return FakeHttpReply::json(200, QJsonObject{{"data", found}});
                 });
}

void ChatSectionTest::openWindow(QSize size, QWidget* home) {
    navigator = std::make_unique<Navigator>();
    host_ = home ? home : new QWidget;
    navigator->setHome(host_);
    navigator->resize(size);
    navigator->show();
    QTest::qWait(0);
}

ChatReportPage& ChatSectionTest::openSection(QSize size) {
    section = new ChatReportPage(*container);
    openWindow(size, section);
    QTest::qWait(0);
    return *section;
}

void ChatSectionTest::switchCompany(const QString& companyId) {
    container->read(sectionCompanyIdProvider).set(companyId);
}

CommonConfirmDialog* ChatSectionTest::waitForDialog() {
    // Needs an open window. Callers check for null, which is what remains if no dialog turns up
    // during the wait.
    CommonConfirmDialog* dialog = nullptr;
    until([&] {
        dialog = navigator->findChild<CommonConfirmDialog*>();
        return dialog != nullptr && dialog->isVisible();
    });
    return dialog;
}

void ChatSectionTest::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void ChatSectionTest::clickRow(ChatReportPage& page, int row, int tab) {
    QListView* list = page.panel(ChatReportTab(tab))->list();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    // visualRect is in viewport coordinates, so the click goes to the viewport and not to the list
    // itself. The row must already be loaded and scrolled into view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}
