#include "features/conversation/domain/usecases/check_conversations_use_case.h"

#include "features/conversation/domain/repositories/conversation_repository.h"

CheckConversationsUseCase::CheckConversationsUseCase(
    std::shared_ptr<ConversationRepository> repository)
    : repository_(std::move(repository)), flights_(std::make_shared<FlightTable>()) {
}

QString CheckConversationsUseCase::requestKey(const QString& companyId, const QString& aiAction,
                                              bool isExternalEnabled,
                                              const std::optional<QString>& since) {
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
        flights_->insert(key, flight);
        // Runs on its own and completes the flight for every caller that joined it.
        drive(repository_, flights_, key, flight, aiAction, companyId, isExternalEnabled, since);
    }
    QCoro::Task<Result<ConversationCheckResult>> joined = join(flight);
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
    flight->result = std::move(result);
    if (flights->value(key) == flight) {
        flights->remove(key);
    }
    const std::vector<std::coroutine_handle<>> waiters = std::move(flight->waiters);
    for (std::coroutine_handle<> waiter : waiters) {
        waiter.resume();
    }
}

QCoro::Task<Result<ConversationCheckResult>>
CheckConversationsUseCase::join(std::shared_ptr<Flight> flight) {
    struct Awaiter {
        Flight* flight;
        bool await_ready() const noexcept { return flight->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { flight->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
    // A named awaiter: GCC 12 mishandles temporaries in co_await.
    Awaiter awaiter{flight.get()};
    co_await awaiter;
    Result<ConversationCheckResult> result = *flight->result;
    co_return result;
}
