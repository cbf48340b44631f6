/*
 * Sets up and clears away the surroundings of a chat action test: a visible navigator window whose
 * home page serves as the host's page, toasts sent to a recorder, and ChatMessageActions built
 * over the base fixture's container. SetUp and TearDown mirror each other around the base fixture.
 * The other helpers resize that window, answer its dialogs or make plain values.
 */
#include "chat_actions_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>

void ChatActionsTest::SetUp() {
    ChatStateTest::SetUp();
    Navigator::setAnimationsEnabled(false);
    AppToast::setOverlayService(&toasts);
    AppToast::setTimeSource(&h.time);
    // Every test's clock starts at the same moment: forget the texts earlier tests showed,
    // or their repeat here would count as a duplicate.
    AppToast::reserveDedupSlot(QString(), QDateTime::currentDateTimeUtc().addYears(100));
    navigator = std::make_unique<Navigator>();
    auto* page = new QWidget();
    navigator->setHome(page);
    navigator->resize(1280, 800);
    navigator->show();
    host.page = page;
    // The base SetUp must have run by now, because the container is dereferenced here.
    actions = std::make_unique<ChatMessageActions>(*container, host);
}

void ChatActionsTest::TearDown() {
    actions.reset();
    navigator.reset();
    // AppToast holds pointers into this test object, so they are cleared before the object goes
    // away.
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
    ChatStateTest::TearDown();
}

void ChatActionsTest::setWindowWidth(int width) {
    navigator->resize(width, 800);
}

bool ChatActionsTest::answerConfirm(bool confirm) {
    CommonConfirmDialog* dialog = waitForShown<CommonConfirmDialog>();
    if (!dialog) {
        return false;
    }
    if (confirm) {
        dialog->confirmButton()->click();
    } else {
        dialog->cancelButton()->click();
    }
    // The closed dialog goes now, so the next question finds only its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    drainEvents();
    return true;
}

ChatMessage ChatActionsTest::message(const QString& id, bool own, MessageStatus status,
                                     const QString& content) {
    ChatMessage m;
    m.id = id;
    m.conversationId = QStringLiteral("c1");
    m.senderId = own ? QStringLiteral("u1") : QStringLiteral("peer");
    m.senderName = own ? QStringLiteral("Aye") : QStringLiteral("Peer");
    m.content = content;
    m.isMe = own;
    m.status = status;
    // A fixed instant instead of the clock gives equal times to messages built from the same
    // arguments.
    m.timestamp = QDateTime::fromSecsSinceEpoch(1683000000);
    m.createdAt = m.timestamp;
    return m;
}

ChatBubbleRowContext ChatActionsTest::rowContext() const {
    ChatBubbleRowContext context;
    // This is the sender id that message() gives to own messages.
    context.viewerId = QStringLiteral("u1");
    context.slug = QStringLiteral("team");
    context.conversationId = QStringLiteral("c1");
    return context;
}
