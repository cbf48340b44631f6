/*
 * Turns the text of a search field into a result state for one conversation list. search() trims
 * the text, shows the query as searching at once and hands the work to the debouncer; when that
 * fires, run() asks the server or filters local rows, then stores results or an error and lowers
 * the flag. searchGeneration_ is raised by build(), by clearing and by each run, so a reply can
 * tell that it has been overtaken. build() has to come before search(), because it creates the
 * debouncer.
 */
#include "features/conversation/presentation/providers/conversation_search_notifier.h"

#include "core/logging/dev_log.h"
#include "core/network/connectivity_providers.h"
#include "core/session/warm_cache_ref.h"
#include "features/conversation/domain/usecases/get_conversations_use_case.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/providers/conversation_confidentiality_notifier.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "utils/common/apply_change.h"
#include "utils/common/debouncer.h"

#include "framework/state/ref.h"

ConversationSearchState
ConversationSearchState::copyWith(bool searching, std::optional<QString> failure,
                                  std::optional<QList<Conversation>> nextResults,
                                  std::optional<QString> nextQuery) const {
    ConversationSearchState next = *this;
    applyChange(next.results, std::move(nextResults));
    next.isSearching = searching;
    next.error = std::move(failure);
    applyChange(next.query, std::move(nextQuery));
    return next;
}

ConversationSearchNotifier::ConversationSearchNotifier(ConversationListKey key)
    : key_(std::move(key)) {
}

// Defined here because the header only forward-declares Debouncer, and the unique_ptr needs the
// complete type to delete it.
ConversationSearchNotifier::~ConversationSearchNotifier() = default;

ConversationSearchState ConversationSearchNotifier::build(Ref& ref) {
    getConversations_ = ref.watch(getConversationsUseCaseProvider);
    debouncer_ = std::make_unique<Debouncer>(debounceDelay, ref.timeSource());
    // A rebuild starts over: whatever ran for the previous build may no longer write.
    ++searchGeneration_;
    ref.onDispose([this] { dispose(); });
    keepAliveFor(ref);
    return ConversationSearchState{};
}

void ConversationSearchNotifier::dispose() {
    // The debouncer is null until build() has run. Only a waiting run is cancelled here; one
    // already waiting for its reply is stopped by the token check in run().
    if (debouncer_) {
        debouncer_->dispose();
    }
}

void ConversationSearchNotifier::search(const QString& text) {
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        // Both steps are needed: the first cancels a run still waiting for its delay, the second
        // outdates one already waiting for the server, whose results would otherwise appear under
        // an empty field.
        debouncer_->dispose();
        ++searchGeneration_;
        setState(ConversationSearchState{});
        return;
    }
    // The same query again (a trailing space typed): a pending run stays scheduled and a
    // shown result stays; after a failure it runs again.
    if (query == state().query && !state().error) {
        return;
    }
    debouncer_->dispose();
    // The old results stay visible while the new query is pending, and storing the query now lets
    // the next call recognise a repeat.
    setState(state().copyWith(true, std::nullopt, std::nullopt, query));
    debouncer_->run([this, query] {
        // A QCoro task starts at once and goes on after its handle is destroyed, so the handle can
        // end with this scope. run() takes the query by value and so keeps its own copy.
        QCoro::Task<void> running = run(query);
        Q_UNUSED(running);
    });
}

QCoro::Task<void> ConversationSearchNotifier::run(QString query) {
    const int generation = ++searchGeneration_;
    // Unknown reachability counts as online.
    if (ref().read(checkHasInternetProvider).state() == false) {
        applyLocalFallback(query, generation);
        co_return;
    }
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetConversationsUseCase> get = getConversations_;
    QCoro::Task<Result<QList<ConversationModel>>> fetching =
        get->call(key_.companyId, conversationListTypeFilter(key_.type),
                  conversationListTypeIsExternal(key_.type), 1, query, QStringLiteral("group"));
    const Result<QList<ConversationModel>> fetched = co_await fetching;
    // Checked before the generation, because searchGeneration_ is itself a member and may be read
    // only while the notifier exists.
    if (!alive) {
        co_return;
    }
    // If "te" runs as generation 4 and "team" as 5, a late reply for "te" finds 5 here and is
    // dropped.
    if (generation != searchGeneration_) {
        devLogAs<ConversationSearchNotifier>(
            QStringLiteral("an overtaken search answer was dropped"));
        co_return;
    }
    if (const Failure* failure = fetched.failure()) {
        devLogAs<ConversationSearchNotifier>(QStringLiteral("search failed (query length %1): %2")
                                                 .arg(query.size())
                                                 .arg(failure->message));
        // Earlier results are kept beside the error, and the stored error is what lets search()
        // accept the same query again.
        setState(state().copyWith(false, failure->message));
        co_return;
    }
    QList<Conversation> results;
    for (const ConversationModel& row : fetched.success()->data) {
        if (conversationListTypeAccepts(key_.type, row)) {
            results.append(row);
        }
    }
    // Done before setState, so the confidentiality notifier has been given the rows before
    // watchers of the search see them.
    ref().read(conversationConfidentialityProvider).hydrate(results);
    setState(state().copyWith(false, std::nullopt, std::move(results)));
}

void ConversationSearchNotifier::applyLocalFallback(const QString& query, int generation) {
    if (generation != searchGeneration_) {
        return;
    }
    const QString needle = query.toLower();
    QList<Conversation> results;
    for (const Conversation& row :
         ref().read(conversationListProvider(key_)).state().conversations) {
        // Both sides are lowercased, so "team" finds "Team Room"; rows without a name cannot
        // match.
        if (row.name && row.name->toLower().contains(needle)) {
            results.append(row);
        }
    }
    setState(state().copyWith(false, std::nullopt, std::move(results)));
}

const NotifierProviderFamily<ConversationSearchNotifier, ConversationListKey>
    conversationSearchProvider({.name = "conversationSearch", .autoDispose = true});
