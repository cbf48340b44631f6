#pragma once

#include "features/token_management/domain/entities/member_token_usage.h"
#include "features/token_management/domain/entities/token_consumption_point.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class TokenUsageRemoteDatasource;
class TokenUsageRepository;

// Kept for the session's container; the data source needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<TokenUsageRemoteDatasource>>
    tokenUsageRemoteDatasourceProvider;
extern const Provider<std::shared_ptr<TokenUsageRepository>> tokenUsageRepositoryProvider;

// One member read again for the side sheet; a failure is an ApiMessageException.
class MemberTokenUsageNotifier : public AsyncNotifier<MemberTokenUsage> {
public:
    explicit MemberTokenUsageNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<MemberTokenUsage> build(Ref& ref) override;

private:
    QString id_;
};

// One member's consumption day by day, as the server sends it.
class MemberTokenConsumptionNotifier : public AsyncNotifier<QList<TokenConsumptionPoint>> {
public:
    explicit MemberTokenConsumptionNotifier(QString id) : id_(std::move(id)) {}

protected:
    QCoro::Task<QList<TokenConsumptionPoint>> build(Ref& ref) override;

private:
    QString id_;
};

// Auto-disposed: each opening of the member sheet reads the server again.
extern const AsyncNotifierProviderFamily<MemberTokenUsageNotifier, QString>
    memberTokenUsageProvider;
extern const AsyncNotifierProviderFamily<MemberTokenConsumptionNotifier, QString>
    memberTokenConsumptionProvider;
