/*
 * Turns typed text into a server search once typing pauses. setQuery stores the text and restarts
 * a timer; when that fires, run reads the query back from the state, fetches page one and
 * publishes the outcome. timer_ holds the pending timer, 0 for none, and requests_ numbers the
 * searches sent.
 */
#include "features/knowledge/presentation/providers/knowledge_search_notifier.h"

#include "core/logging/dev_log.h"
#include "features/knowledge/domain/repositories/knowledge_repository.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"

#include "framework/state/ref.h"

KnowledgeSearchState KnowledgeSearchNotifier::build(Ref& ref) {
    repository_ = ref.watch(knowledgeRepositoryProvider);
    time_ = &ref.timeSource();
    timer_ = 0;
    requests_ = 0;
    return {};
}

void KnowledgeSearchNotifier::setQuery(const QString& text) {
    KnowledgeSearchState next = state();
    next.query = text;
    setState(next);
    time_->cancel(timer_);
    const LifetimeToken alive = guard();
    // Bound to the provider's lifetime: a pending search never starts once the sheet is gone.
    timer_ = time_->singleShot(kDebounceMs, ref().lifetime(), [this, alive] {
        if (!alive) {
            return;
        }
        timer_ = 0;
        QCoro::Task<void> searching = run();
        Q_UNUSED(searching);
    });
}

QCoro::Task<void> KnowledgeSearchNotifier::run() {
    // Only the text sent is trimmed; query keeps what was typed. Blank text sends nothing and puts
    // the other fields back to their defaults.
    const QString text = state().query.trimmed();
    if (text.isEmpty()) {
        KnowledgeSearchState idle;
        idle.query = state().query;
        setState(idle);
        co_return;
    }
    const int request = ++requests_;
    KnowledgeSearchState busy = state();
    busy.isLoading = true;
    busy.error.reset();
    busy.hasSearched = true;
    setState(busy);
    const std::shared_ptr<KnowledgeRepository> repository = repository_;
    const LifetimeToken alive = guard();
    // No status is given here, whereas the list asks for published entries and the drafts sheet
    // for drafts.
    QCoro::Task<Result<KnowledgePage>> call = repository->getKnowledges(1, text, std::nullopt);
    const Result<KnowledgePage> result = co_await std::move(call);
    // Drops the reply to an older search: if request 1 answers after request 2 was sent, requests_
    // is 2 and the reply is ignored.
    if (!alive || request != requests_) {
        co_return;
    }
    KnowledgeSearchState next = state();
    next.isLoading = false;
    if (const Failure* failure = result.failure()) {
        devLogAs<KnowledgeSearchNotifier>(
            QStringLiteral("Knowledge search error: %1").arg(failure->message));
        // Earlier results stay while a search is loading, but not beside its error.
        next.results.clear();
        next.error = failure->message;
        setState(next);
        co_return;
    }
    next.results = result.success()->data.items;
    devLogAs<KnowledgeSearchNotifier>(
        QStringLiteral("Knowledge search \"%1\": %2").arg(text).arg(next.results.size()));
    setState(next);
}
