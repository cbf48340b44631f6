/*
 * Declares a check whose callers are matched by a key built from the arguments. call joins or
 * creates an entry in the flight table, and drive carries the request through and completes that
 * entry for everyone waiting.
 */
#pragma once

#include "core/types/result.h"
#include "features/conversation/domain/entities/conversation_check_result.h"
#include "framework/async/shared_flight.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class ConversationRepository;

// The HTTP conversation check. Identical checks made while one is on its way share its
// request and its result.
class CheckConversationsUseCase {
public:
    explicit CheckConversationsUseCase(std::shared_ptr<ConversationRepository> repository);

    // The parameters are taken by value because the coroutine frame must own them across the wait.
    QCoro::Task<Result<ConversationCheckResult>> call(QString aiAction, QString companyId,
                                                      bool isExternalEnabled,
                                                      std::optional<QString> since = {});

    // "<company>|<action>|<true|false>|<since>".
    static QString requestKey(const QString& companyId, const QString& aiAction,
                              bool isExternalEnabled, const std::optional<QString>& since);
    // Counts running requests, not waiting callers: three identical checks and one different check
    // give 2.
    int inFlightCount() const { return flights_->size(); }

private:
    using Flight = SharedFlight<Result<ConversationCheckResult>>;
    using FlightTable = QHash<QString, std::shared_ptr<Flight>>;

    // Static and given everything by value, so the running coroutine never touches `this` and
    // holds its own shares of the repository, table and flight. Reference parameters could dangle
    // once call has moved on.
    static QCoro::Task<void> drive(std::shared_ptr<ConversationRepository> repository,
                                   std::shared_ptr<FlightTable> flights, QString key,
                                   std::shared_ptr<Flight> flight, QString aiAction,
                                   QString companyId, bool isExternalEnabled,
                                   std::optional<QString> since);

    std::shared_ptr<ConversationRepository> repository_;
    // Shared with the running requests, which may outlive the use case.
    std::shared_ptr<FlightTable> flights_;
};
