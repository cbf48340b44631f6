/*
 * Holds the slug that its build, an async one, uses to produce the list of bots of one
 * conversation as observable state.
 */
#pragma once

#include "features/member/domain/entities/conversation_bot.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ConversationBotsNotifier : public AsyncNotifier<QList<ConversationBot>> {
public:
    explicit ConversationBotsNotifier(QString slug) : slug_(std::move(slug)) {}

protected:
    QCoro::Task<QList<ConversationBot>> build(Ref& ref) override;

private:
    QString slug_;
};
