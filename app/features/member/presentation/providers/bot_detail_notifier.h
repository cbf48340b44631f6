/*
 * Loads one bot's record asynchronously; each notifier serves the single bot id it was constructed
 * with.
 */
#pragma once

#include "features/member/domain/entities/company_bot.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

class BotDetailNotifier : public AsyncNotifier<CompanyBot> {
public:
    explicit BotDetailNotifier(QString botId) : botId_(std::move(botId)) {}

protected:
    QCoro::Task<CompanyBot> build(Ref& ref) override;

private:
    QString botId_;
};
