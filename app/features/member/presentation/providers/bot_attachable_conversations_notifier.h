/*
 * Holds a list of conversations loaded asynchronously for one bot, whose id is fixed at
 * construction and kept for build to use.
 */
#pragma once

#include "features/member/domain/entities/bot_conversation.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class BotAttachableConversationsNotifier : public AsyncNotifier<QList<BotConversation>> {
public:
    explicit BotAttachableConversationsNotifier(QString botId) : botId_(std::move(botId)) {}

protected:
    QCoro::Task<QList<BotConversation>> build(Ref& ref) override;

private:
    QString botId_;
};
