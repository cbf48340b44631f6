/*
 * Keeps the set of confidential slugs and runs the requests that add to it. Slugs arrive from
 * conversation lists through hydrate(), or through activate() once the server has agreed; both
 * publish a changed copy of the set and stay silent when nothing is new. Requests for the same
 * slug share one flight in a table: the first caller starts the request, every caller waits on the
 * flight, and the request removes its entry before finishing the flight.
 */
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
        // Entered before the request starts, because postActivation() runs at once up to its first
        // wait. If it finished there, an entry made afterwards would stay in the table and later
        // callers would join a flight that is over.
        flights_->insert(slug, flight);
        postActivation(slug, flight);
    }
    QCoro::Task<Result<void>> joined = Flight::wait(flight);
    Result<void> result = co_await joined;
    co_return result;
}

QCoro::Task<void>
ConversationConfidentialityNotifier::postActivation(QString slug, std::shared_ptr<Flight> flight) {
    const LifetimeToken alive = guard();
    // The table and the use case are held locally, since the notifier and its members may be gone
    // after the wait.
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
        // Done before finish(), so callers that resume after a success already find the slug in
        // the set.
        activate(slug);
    }
    // The comparison limits the removal to this request's own entry. Removing it before finish()
    // lets a caller that resumes after a failure start a new request instead of joining the old
    // one.
    if (flights->value(slug) == flight) {
        flights->remove(slug);
    }
    flight->finish(std::move(result));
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
