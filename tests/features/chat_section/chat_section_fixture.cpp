#include "chat_section_fixture.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/presentation/chat/section/chat_section_page.h"
#include "features/conversation/presentation/chat/section/chat_section_providers.h"
#include "shared/toast/app_toast.h"

#include "framework/async/virtual_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QListView>
#include <QTest>

namespace {

// Toasts repeat-filter the same text for 2 s: each test starts past the last one's window.
VirtualTimeSource& sectionToastClock() {
    static VirtualTimeSource clock;
    return clock;
}

} // namespace

void ChatSectionTest::SetUp() {
    extraOverrides.push_back(socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("co1")));
    ChatDetailPaneFactory standIn;
    standIn.create = [](ProviderContainer&, ChatDetailPage::Args args, QWidget* parent) {
        return static_cast<QWidget*>(new DetailPaneStandIn(std::move(args), parent));
    };
    standIn.switchTo = [](QWidget* pane, ChatDetailPage::Args args) {
        auto* page = static_cast<DetailPaneStandIn*>(pane);
        page->args = std::move(args);
        ++page->switches;
    };
    extraOverrides.push_back(chatDetailPaneFactoryProvider.overrideWithValue(standIn));
    ChatStateTest::SetUp();
    AppToast::setOverlayService(&toasts);
    sectionToastClock().advance(10'000);
    AppToast::setTimeSource(&sectionToastClock());
    Navigator::setAnimationsEnabled(false);
}

void ChatSectionTest::TearDown() {
    navigator.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    ChatStateTest::TearDown();
}

void ChatSectionTest::serveLists(const QJsonArray& chatRows, const QJsonArray& clientRows) {
    h.backend.on("GET", "/conversation/list", [chatRows, clientRows](const FakeHttpRequest& r) {
        const bool client = r.query.queryItemValue(QStringLiteral("is_external_enabled")) == "1";
        return FakeHttpReply::json(200, QJsonObject{{"data", client ? clientRows : chatRows}});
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

ChatSectionPage& ChatSectionTest::openSection(QSize size) {
    section = new ChatSectionPage(*container);
    openWindow(size, section);
    return *section;
}

CommonConfirmDialog* ChatSectionTest::waitForDialog() {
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

void ChatSectionTest::clickRow(ChatSectionPage& page, int row) {
    QListView* list = page.list();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}
