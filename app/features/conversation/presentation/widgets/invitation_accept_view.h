#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>

class CommonButton;
class ProviderContainer;
class QLabel;
class QToolButton;

// Stands in place of a conversation the user was invited to and has not joined: accept
// (joins and opens the chat) or decline. Busy flags are those of the list that holds it.
class InvitationAcceptView : public QWidget {
    Q_OBJECT
public:
    InvitationAcceptView(ProviderContainer& container, Conversation conversation,
                         ConversationListKey listKey, std::function<void()> onDone = {},
                         QWidget* parent = nullptr);
    ~InvitationAcceptView() override;

    // The list that owns an invitation opened from outside a list: the client list for an
    // external conversation, else the company's chat list.
    static ConversationListKey chatListKeyFor(const QString& companyId,
                                              const Conversation& conversation);

    const Conversation& conversation() const { return conversation_; }
    const ConversationListKey& listKey() const { return listKey_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* memberLabel() const { return members_; }
    QLabel* sentenceLabel() const { return sentence_; }
    CommonButton* acceptButton() const { return accept_; }
    QString acceptText() const;
    QString declineText() const;
    CommonButton* declineButton() const { return decline_; }
    // Null when the view is the first route of its navigator.
    QToolButton* backButton() const { return back_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool isGroup() const;
    void retranslate();
    void refresh();
    QCoro::Task<void> handleAccept();
    QCoro::Task<void> handleDecline();

    ProviderContainer& container_;
    Conversation conversation_;
    ConversationListKey listKey_;
    std::function<void()> onDone_;
    QToolButton* back_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* members_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* sentence_ = nullptr;
    CommonButton* accept_ = nullptr;
    CommonButton* decline_ = nullptr;
    QLabel* acceptLabel_ = nullptr;
    QLabel* declineLabel_ = nullptr;
};
