#pragma once

#include "core/socket/families/socket_family.h"

#include <QJsonValue>
#include <QString>

class ProviderContainer;

// The handlers of the deposit family: decisions on top-up requests and balance changes.
class DepositSocketHandlers {
public:
    explicit DepositSocketHandlers(ProviderContainer& container);

    // DepositApproved and DepositRejected: the request id is read only from `data.id`.
    void onDepositSettled(const QJsonValue& payload);
    void onBalanceUpdated(const QJsonValue& payload);

private:
    ProviderContainer& container_;
    FamilyLog log_;
};

// The deposit family of one company's channel "private-deposit.<companyId>". Unlike the
// user-channel families it is disposed as soon as no screen watches it; a failed
// subscription only means no live updates (its value still completes).
class DepositSocketNotifier final : public SocketFamilyNotifier {
public:
    explicit DepositSocketNotifier(QString companyId);

protected:
    SocketFamilyBinding bind(ProviderContainer& container) override;

private:
    QString companyId_;
};

// Keyed by the current company's id; auto-disposed. Watched by the deposit page.
extern const NotifierProviderFamily<DepositSocketNotifier, QString> depositSocketProvider;
