/*
 * Saves each captured event first and then, if there is a sender, posts it in the background and
 * marks it as sent once it was accepted. An event that was not accepted, or could not be marked,
 * stays unsent in the store, where drainPending finds it later and takes it through the same
 * post-and-mark step. Failures of the store are logged here and not thrown to the caller. The
 * coroutines share one state object and hold it by their own pointer.
 */
#include "transport/drift_report_transport.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "repository/report_repository.h"
#include "service/stored_event_corrupt_error.h"
#include "transport/http_report_sender.h"

#include <exception>

namespace faultwick {

// Kept apart from the transport so that a running coroutine can own it: a post that outlives the
// transport still has repository, sender and logger.
struct DriftReportTransport::Shared {
    std::shared_ptr<ReportRepository> repository;
    std::shared_ptr<HttpReportSender> sender;
    // Counts live posts only; those made by drainPending are not included.
    int postsInFlight = 0;
    FaultwickLogger logger{QStringLiteral("transport")};

    // The reason is appended to the message, so callers pass a text ending in "reason=". It is
    // also handed over separately, together with the stack of this call.
    void logFailure(LogLevel level, const QString& message, const std::exception_ptr& error) const {
        const QString reason = CaughtError::from(error).text;
        logger.log(level, message + reason, reason, StackTrace::current().text());
    }
};

DriftReportTransport::DriftReportTransport(std::shared_ptr<ReportRepository> repository,
                                           std::shared_ptr<HttpReportSender> sender)
    : shared_(std::make_shared<Shared>()) {
    shared_->repository = std::move(repository);
    shared_->sender = std::move(sender);
}

DriftReportTransport::~DriftReportTransport() = default;

// Without a sender, events are only stored and drainPending returns at once.
bool DriftReportTransport::hasSender() const {
    return shared_->sender != nullptr;
}

int DriftReportTransport::postsInFlight() const {
    return shared_->postsInFlight;
}

QCoro::Task<std::optional<ReportId>>
DriftReportTransport::sendEvent(ReportEvent event,
                                std::optional<std::chrono::milliseconds> uploadDedupWindow) {
    // Held in the coroutine itself, so everything after an await works through this pointer and
    // not through the transport.
    const std::shared_ptr<Shared> shared = shared_;
    const ReportId id = event.eventId;
    bool suppressed = false;
    std::exception_ptr failure;
    try {
        // The event is not moved here, because livePost still needs it after the save.
        suppressed = co_await shared->repository->save(event, uploadDedupWindow);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        shared->logFailure(
            LogLevel::Severe,
            QStringLiteral("report.persist.fail event_id=%1 reason=").arg(id.value()), failure);
        // None tells the caller that nothing was stored; such an event is not posted either.
        co_return std::nullopt;
    }
    if (!shared->sender) {
        co_return id;
    }
    // The repeat is stored and its id returned like any other, only the post is left out.
    if (suppressed) {
        shared->logger.fine(
            QStringLiteral("report.remote.skip event_id=%1 reason=dedup").arg(id.value()));
        co_return id;
    }
    // Not awaited: the capture answers at once and the post runs on by itself.
    livePost(shared, std::move(event));
    co_return id;
}

// Takes both arguments by value: nobody awaits this coroutine, so references into sendEvent could
// dangle once that has returned.
QCoro::Task<void> DriftReportTransport::livePost(std::shared_ptr<Shared> shared,
                                                 ReportEvent event) {
    ++shared->postsInFlight;
    co_await postAndMark(shared, std::move(event));
    // Reached only if postAndMark returns normally, which is why a failure to mark is caught there
    // and not passed on.
    --shared->postsInFlight;
}

QCoro::Task<void> DriftReportTransport::postAndMark(std::shared_ptr<Shared> shared,
                                                    ReportEvent event) {
    // The sender never throws; a rejected event simply stays unsent. Named first: GCC 12
    // mishandles an owning temporary inside a co_await expression.
    QCoro::Task<bool> sending = shared->sender->send(event.toJson());
    // Marking comes strictly after acceptance. The other order could leave an event marked as sent
    // that never arrived, and no drain would pick it up again.
    const bool accepted = co_await sending;
    if (!accepted) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await shared->repository->markEventSent(event.eventId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Unsent in the store: a later drain posts it again.
        shared->logFailure(LogLevel::Warning,
                           QStringLiteral("report.remote.mark_sent.fail event_id=%1 reason=")
                               .arg(event.eventId.value()),
                           failure);
    }
}

QCoro::Task<void> DriftReportTransport::drainPending() {
    const std::shared_ptr<Shared> shared = shared_;
    if (!shared->sender) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        // The list is fetched once; events stored while the drain runs wait for the next one.
        const QList<ReportId> ids = co_await shared->repository->listUnsentEventIds();
        for (const ReportId& id : ids) {
            std::optional<ReportEvent> event;
            // Catches just the unreadable event. Any other failure, such as a failing query, goes
            // to the outer handler and ends the drain.
            try {
                event = co_await shared->repository->loadFullEvent(id);
            } catch (const StoredEventCorruptError&) {
                // One unreadable event must not hold back every newer one behind it.
                shared->logFailure(
                    LogLevel::Warning,
                    QStringLiteral("report.drain.skip event_id=%1 reason=").arg(id.value()),
                    std::current_exception());
                continue;
            }
            if (!event) {
                continue; // pruned since the listing
            }
            // Awaited, unlike the live post, so events go out one at a time in listed order. A
            // rejected one returns normally and the loop goes on.
            co_await postAndMark(shared, std::move(*event));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        shared->logFailure(LogLevel::Warning, QStringLiteral("report.drain.fail reason="), failure);
    }
}

} // namespace faultwick
