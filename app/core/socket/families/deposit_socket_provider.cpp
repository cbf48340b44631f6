/*
 * Turns deposit events on a company's channel into refresh calls on the deposit port. The
 * notifier's bind creates the handlers and maps event names to them. The handlers take no amounts
 * or states from a payload; they only have the port refresh its data.
 */
#include "core/socket/families/deposit_socket_provider.h"

#include "core/socket/families/deposit_socket_port.h"
#include "core/socket/socket_channels.h"
#include "framework/state/provider_container.h"

#include <QJsonObject>

namespace {

FamilyLog depositLog() {
    return FamilyLog::named(QStringLiteral("DepositSocket"));
}

} // namespace

DepositSocketHandlers::DepositSocketHandlers(ProviderContainer& container)
    : container_(container), log_(depositLog()) {
}

void DepositSocketHandlers::onDepositSettled(const QJsonValue& payload) {
    // toObject gives an empty object for any other type, so a malformed payload ends as a missing
    // id, not an error. {"data":{"id":"17"}} gives 17, while a numeric 17 is not a string and is
    // logged as null.
    const QJsonValue id =
        payload.toObject().value(QLatin1String("data")).toObject().value(QLatin1String("id"));
    log_(QStringLiteral("deposit settled event id=%1")
             .arg(id.isString() ? id.toString() : QStringLiteral("null")));
    const std::shared_ptr<DepositSocketPort> port = container_.read(depositSocketPortProvider);
    if (id.isString() && !id.toString().isEmpty()) {
        port->invalidateRequest(id.toString());
    }
    // Runs without an id too, so the request list is refreshed even when the single request cannot
    // be named.
    port->invalidateRequests();
}

void DepositSocketHandlers::onBalanceUpdated(const QJsonValue&) {
    log_(QStringLiteral("BalanceUpdated received"));
    const std::shared_ptr<DepositSocketPort> port = container_.read(depositSocketPortProvider);
    port->invalidateBalance();
    port->invalidateTransactions();
}

DepositSocketNotifier::DepositSocketNotifier(QString companyId)
    : SocketFamilyNotifier(depositLog(), SubscribeFailure::complete),
      companyId_(std::move(companyId)) {
}

SocketFamilyBinding DepositSocketNotifier::bind(ProviderContainer& container) {
    auto handlers = std::make_shared<DepositSocketHandlers>(container);
    // Approval and rejection share one handler, since both lead to the same refresh.
    const ReverbEventHandler settled =
        familyHandler(handlers, &DepositSocketHandlers::onDepositSettled);
    ReverbHandlerMap map{
        {QStringLiteral("DepositApproved"), settled},
        {QStringLiteral("DepositRejected"), settled},
        {QStringLiteral("BalanceUpdated"),
         familyHandler(handlers, &DepositSocketHandlers::onBalanceUpdated)},
    };
    return {SocketChannels::deposit(companyId_), std::move(map), {}};
}

const NotifierProviderFamily<DepositSocketNotifier, QString>
    depositSocketProvider({.name = "depositSocket", .autoDispose = true});
