#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/usecases/activate_confidentiality_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/ref.h"

namespace {

const QString kConfidentialityLogTag = QStringLiteral("ConversationConfidentialityNotifier");

} // namespace

ConversationConfidentialityNotifier::ConversationConfidentialityNotifier()
    : flights_(std::make_shared<FlightTable>()) {
}

ConversationConfidentialityNotifier::~ConversationConfidentialityNotifier() = default;

void ConversationConfidentialityNotifier::hydrate(const QList<Conversation>& conversations) {
    QSet<QString> next = state();
    int learned = 0;
    for (const Conversation& conversation : conversations) {
        if (conversation.isConfidential && !conversation.slug.isEmpty() &&
            !next.contains(conversation.slug)) {
            next.insert(conversation.slug);
            ++learned;
        }
    }
    if (learned == 0) {
        return;
    }
    setState(std::move(next));
    devLog(QStringLiteral("confidentiality hydrated from the conversation list: %1 "
                          "conversation(s) the server reports as confidential")
               .arg(learned),
           kConfidentialityLogTag);
}

QCoro::Task<Result<void>> ConversationConfidentialityNotifier::activateOnServer(QString slug) {
    if (state().contains(slug)) {
        co_return Success<void>{};
    }
    std::shared_ptr<Flight> flight = flights_->value(slug);
    if (!flight) {
        flight = std::make_shared<Flight>();
        flights_->insert(slug, flight);
        postActivation(slug, flight);
    }
    QCoro::Task<Result<void>> joined = join(flight);
    Result<void> result = co_await joined;
    co_return result;
}

QCoro::Task<void>
ConversationConfidentialityNotifier::postActivation(QString slug, std::shared_ptr<Flight> flight) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<FlightTable> flights = flights_;
    const std::shared_ptr<ActivateConfidentialityUseCase> useCase =
        ref().read(activateConfidentialityUseCaseProvider);
    QCoro::Task<Result<void>> request = useCase->call(slug);
    Result<void> result = co_await request;
    if (const std::optional<QString> error = result.error()) {
        devLog(QStringLiteral("confidentiality activation failed for ") + slug +
                   QStringLiteral(" — ") + *error,
               kConfidentialityLogTag);
    } else if (alive) {
        activate(slug);
    }
    flight->result = std::move(result);
    if (flights->value(slug) == flight) {
        flights->remove(slug);
    }
    const std::vector<std::coroutine_handle<>> waiters = std::move(flight->waiters);
    for (std::coroutine_handle<> waiter : waiters) {
        waiter.resume();
    }
}

QCoro::Task<Result<void>>
ConversationConfidentialityNotifier::join(std::shared_ptr<Flight> flight) {
    struct Awaiter {
        Flight* flight;
        bool await_ready() const noexcept { return flight->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { flight->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };
    // A named awaiter: GCC 12 mishandles temporaries in co_await.
    Awaiter awaiter{flight.get()};
    co_await awaiter;
    Result<void> result = *flight->result;
    co_return result;
}

void ConversationConfidentialityNotifier::activate(const QString& slug) {
    if (state().contains(slug)) {
        return;
    }
    QSet<QString> next = state();
    next.insert(slug);
    setState(std::move(next));
    devLog(QStringLiteral("confidentiality activated for ") + slug +
               QStringLiteral(" — copy, forward, screenshot and download are now withdrawn for "
                              "this conversation"),
           kConfidentialityLogTag);
}
