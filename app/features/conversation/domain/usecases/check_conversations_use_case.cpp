/*
 * Shares one repository request among callers whose arguments build the same key. The first caller
 * inserts a flight and starts drive; later ones find that flight and wait on it. When the reply
 * arrives, drive takes the flight out of the table and finishes it with the result. Results are
 * not kept, so a call made after the removal sends a new request.
 */
#include "features/conversation/domain/usecases/check_conversations_use_case.h"

#include "features/conversation/domain/repositories/conversation_repository.h"

CheckConversationsUseCase::CheckConversationsUseCase(
    std::shared_ptr<ConversationRepository> repository)
    : repository_(std::move(repository)), flights_(std::make_shared<FlightTable>()) {
}

QString CheckConversationsUseCase::requestKey(const QString& companyId, const QString& aiAction,
                                              bool isExternalEnabled,
                                              const std::optional<QString>& since) {
    // Company c1, action chat, external off and no `since` give "c1|chat|false|", with nothing
    // after the last bar.
    return companyId + QLatin1Char('|') + aiAction + QLatin1Char('|') +
           (isExternalEnabled ? QStringLiteral("true") : QStringLiteral("false")) +
           QLatin1Char('|') + since.value_or(QString());
}

QCoro::Task<Result<ConversationCheckResult>>
CheckConversationsUseCase::call(QString aiAction, QString companyId, bool isExternalEnabled,
                                std::optional<QString> since) {
    const QString key = requestKey(companyId, aiAction, isExternalEnabled, since);
    std::shared_ptr<Flight> flight = flights_->value(key);
    if (!flight) {
        flight = std::make_shared<Flight>();
        // Must come before drive: a QCoro task starts running at once, and a request that
        // completes without suspending has to find its entry in order to remove it.
        flights_->insert(key, flight);
        // Runs on its own and completes the flight for every caller that joined it.
        drive(repository_, flights_, key, flight, aiAction, companyId, isExternalEnabled, since);
    }
    QCoro::Task<Result<ConversationCheckResult>> joined = Flight::wait(flight);
    Result<ConversationCheckResult> result = co_await joined;
    co_return result;
}

QCoro::Task<void> CheckConversationsUseCase::drive(
    std::shared_ptr<ConversationRepository> repository, std::shared_ptr<FlightTable> flights,
    QString key, std::shared_ptr<Flight> flight, QString aiAction, QString companyId,
    bool isExternalEnabled, std::optional<QString> since) {
    QCoro::Task<Result<ConversationCheckResult>> request =
        repository->checkConversations(aiAction, companyId, isExternalEnabled, since);
    Result<ConversationCheckResult> result = co_await request;
    // Pointer comparison ensures that drive removes only its own flight. Removal comes before
    // finish, so a waiter that resumes and calls again starts a new request instead of joining a
    // completed flight.
    if (flights->value(key) == flight) {
        flights->remove(key);
    }
    flight->finish(std::move(result));
}
