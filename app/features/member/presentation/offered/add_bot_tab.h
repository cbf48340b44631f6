#pragma once

#include "features/member/domain/entities/conversation_bot.h"
#include "framework/state/async_value.h"
#include "framework/state/provider_subscription.h"

#include <QList>
#include <QWidget>

#include <optional>

class AsyncValueWidget;
class ProviderContainer;
class QVBoxLayout;

// The "Add Bot" tab of a conversation's member sheets: the company's active bots that match
// the sheet's search, each attachable from here. An outside member sees only the empty view
// and no bot list is asked for.
class AddBotTab : public QWidget {
    Q_OBJECT
public:
    AddBotTab(ProviderContainer& container, QString slug, QWidget* parent = nullptr);
    ~AddBotTab() override;

    // The empty view while one is shown, else null.
    QWidget* emptyView() const;
    AsyncValueWidget* listView() const { return list_; }
    // The bot rows, in the server's order.
    QList<QWidget*> tiles() const;

private:
    void applyExternal(bool external);
    void applyBots(const AsyncValue<QList<ConversationBot>>& bots);
    QWidget* buildList(const QList<ConversationBot>& bots);

    ProviderContainer& container_;
    QString slug_;
    QVBoxLayout* layout_;
    QWidget* external_ = nullptr;
    AsyncValueWidget* list_ = nullptr;
    ProviderSubscription botsSubscription_;
    ProviderSubscription toggleSubscription_;
    std::optional<QString> shownError_;
};
