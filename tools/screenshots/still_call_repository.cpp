/*
 * Settles every call request with a single co_return that ignores its arguments and awaits
 * nothing. Callers get a fixed success or failure, and no state passes from one call to the next.
 */
#include "still_call_repository.h"

QCoro::Task<Result<CallSession>> StillCallRepository::startSession() {
    co_return Failure{QStringLiteral("no session in still pictures")};
}

QCoro::Task<Result<OriginatedCall>> StillCallRepository::originate(QString, bool) {
    co_return Failure{QStringLiteral("no dialling in still pictures")};
}

QCoro::Task<Result<void>> StillCallRepository::hangUp(QString) {
    co_return Success<void>{};
}

QCoro::Task<Result<void>> StillCallRepository::recordCall(CallRecordAction, QString) {
    co_return Success<void>{};
}

QCoro::Task<Result<QString>> StillCallRepository::transfer(QString, CallTransferMode, QString) {
    co_return Failure{QStringLiteral("no transfer in still pictures")};
}

QCoro::Task<Result<void>> StillCallRepository::completeTransfer(QString) {
    co_return Success<void>{};
}

QCoro::Task<Result<void>> StillCallRepository::cancelTransfer(QString) {
    co_return Success<void>{};
}

QCoro::Task<Result<QList<CallPresence>>> StillCallRepository::getPresences(QStringList) {
    // The inner braces make an empty list, so a caller sees a successful answer with no entries.
    co_return Success<QList<CallPresence>>{{}};
}
