#pragma once

#include "features/conversation/presentation/providers/chat_setting_providers.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QAbstractButton;
class QLabel;

// "Chat Setting": how the conversation list is sorted, as two option cards. Desktop sizes
// save with "Update"; smaller ones open a preview sheet at every tap, which holds it.
class ChatSettingContent : public QWidget {
    Q_OBJECT
public:
    // `maxWidth` <= 0: no limit.
    ChatSettingContent(ProviderContainer& container, int maxWidth, QWidget* parent = nullptr);
    ~ChatSettingContent() override;

    // The option cards in the order shown: newest message first, then unread first.
    QAbstractButton* card(ConversationSortStrategy strategy) const;
    // Null below desktop size.
    CommonButton* updateButton() const { return update_; }

    // Asks "Are you sure to change?"; on confirming saves the draft. True when saved (then
    // "Chat setting updated" shows).
    static QCoro::Task<bool> confirmAndUpdate(QWidget* context, ProviderContainer& container);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void retranslate();
    void onSelectOption(ConversationSortStrategy strategy);

    ProviderContainer& container_;
    QObject* subscriptions_;
    QLabel* title_;
    QLabel* heading_;
    QList<QAbstractButton*> cards_;
    CommonButton* update_ = nullptr;
};

// The picture of a sorting, in the light or dark theme's version.
QString chatSortingPicture(ConversationSortStrategy strategy, bool dark);
