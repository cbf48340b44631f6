#include "features/conversation/presentation/widgets/invitation_accept_view.h"

#include <QLabel>
#include <QVBoxLayout>

// Stands in until the invitation view lands: it names the conversation and offers nothing.
InvitationAcceptView::InvitationAcceptView(ProviderContainer&, Conversation conversation,
                                           ConversationListKey listKey, std::function<void()>,
                                           QWidget* parent)
    : QWidget(parent), conversation_(std::move(conversation)), listKey_(std::move(listKey)) {
    setObjectName(QStringLiteral("invitationAcceptView"));
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(conversation_.name.value_or(QString()), this);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
}

ConversationListKey InvitationAcceptView::chatListKeyFor(const QString& companyId,
                                                         const Conversation& conversation) {
    if (conversation.isExternalEnabled) {
        return {QString(), ConversationListType::client};
    }
    return {companyId, ConversationListType::chat};
}
