/*
 * Fetches one tab of a conversation's message search page by page and keeps the results as a
 * MessageState. ensureLoaded compares the query's effective form with loadedQuery_ and calls
 * search only when they differ; loadMore calls search with the page stored in the state. search
 * turns the query into request parameters, waits for the use case and writes the answer back. The
 * state's isLoading flag admits one search at a time, and generation_ tells an answer that is
 * still wanted from one that clearSearch has made obsolete.
 */
#include "features/conversation/presentation/providers/message_search_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/session/warm_cache_ref.h"
#include "features/conversation/data/models/message_list_response.h"
#include "features/conversation/domain/usecases/get_messages_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/message_merge.h"

#include "framework/state/ref.h"

#include <algorithm>
#include <exception>

MessageState MessageSearchNotifier::emptySearchState() {
    MessageState state;
    state.hasMore = false;
    return state;
}

MessageState MessageSearchNotifier::build(Ref& ref) {
    getMessages_ = ref.watch(getMessagesUseCaseProvider);
    // The state returned below has no results, so no query may count as loaded; otherwise
    // ensureLoaded would skip the search that fills it.
    loadedQuery_.reset();
    keepAliveFor(ref, keepAliveMs);
    return emptySearchState();
}

// ensureLoaded compares this form, so " cat " and "cat" are one search, and text typed on the
// media tab starts no new one.
QString MessageSearchNotifier::effectiveQuery(const QString& query) const {
    return MessageSearchTab(key_.tab) == MessageSearchTab::media ? QString() : query.trimmed();
}

MessageSearchParams MessageSearchNotifier::paramsFor(const QString& query) const {
    const QString trimmed = query.trimmed();
    MessageSearchParams params;
    switch (MessageSearchTab(key_.tab)) {
    case MessageSearchTab::message:
        if (!trimmed.isEmpty()) {
            params.content = trimmed;
        }
        break;
    case MessageSearchTab::file:
        params.type = {QStringLiteral("document")};
        if (!trimmed.isEmpty()) {
            params.fileName = trimmed;
        }
        break;
    case MessageSearchTab::media:
        params.type = {QStringLiteral("image"), QStringLiteral("video")};
        break;
    case MessageSearchTab::link:
        // "." is in every link, so an empty query lists them all.
        params.link = trimmed.isEmpty() ? QStringLiteral(".") : trimmed;
        break;
    }
    return params;
}

QCoro::Task<void> MessageSearchNotifier::search(QString query, int page) {
    if (state().isLoading) {
        co_return;
    }
    const MessageSearchParams params = paramsFor(query);
    // Setting isLoading before the wait is what makes a second call return at the top. The copy
    // names no error, so the previous one disappears too.
    setState(state().copyWith({.isLoading = true}));
    // Typed queries may be e-mail addresses or phone numbers: only their length is logged.
    devLogAs<MessageSearchNotifier>(
        QStringLiteral("Searching messages: slug=%1 tab=%2 query=<%3 chars> page=%4")
            .arg(key_.slug)
            .arg(key_.tab)
            .arg(query.size())
            .arg(page));
    const LifetimeToken alive = guard();
    // Copied before the wait; clearSearch may raise the member while the request is under way.
    const int generation = generation_;
    // This copy keeps the use case alive through the wait even if the notifier is rebuilt or goes
    // away.
    const std::shared_ptr<GetMessagesUseCase> getMessages = getMessages_;
    try {
        QCoro::Task<Result<MessageListResponse>> calling =
            getMessages->call(key_.slug, page, perPage, params.content, params.type,
                              params.fileName, params.link, true);
        const Result<MessageListResponse> result = co_await calling;
        // Cleared meanwhile: the answer belongs to results no longer shown.
        if (!alive || generation != generation_) {
            co_return;
        }
        if (const Failure* failure = result.failure()) {
            devLogAs<MessageSearchNotifier>(QStringLiteral("Error searching messages: ") +
                                            failure->message);
            // Messages, hasMore and currentPage stay as they were, so the same page can be asked
            // for again.
            setState(state().copyWith({.isLoading = false, .error = failure->message}));
            co_return;
        }
        const MessageListResponse& reply = result.success()->data;
        devLogAs<MessageSearchNotifier>(
            QStringLiteral("Search returned %1 messages (tab %2, page %3/%4, hasNext=%5)")
                .arg(reply.messages.size())
                .arg(key_.tab)
                .arg(reply.meta.currentPage)
                .arg(reply.meta.lastPage)
                .arg(reply.meta.hasNext ? (*reply.meta.hasNext ? "true" : "false") : "unknown"));
        // Sorted newest first; messages that compare equal keep the server's order.
        QList<ChatMessage> found(reply.messages.cbegin(), reply.messages.cend());
        std::stable_sort(found.begin(), found.end(),
                         [](const ChatMessage& a, const ChatMessage& b) {
                             return compareMessagesChronologically(a, b) > 0;
                         });
        // Page 1 replaces the shown results. Later pages are merged by id, because new messages
        // can push an already loaded one onto the next page.
        MessageList results =
            page > 1 ? mergeAndSortMessagesById(state().messages, found, true) : MessageList(found);
        // The next page counts from the page the server reports: an answer for page 2 stores 3.
        setState(state().copyWith({.messages = std::move(results),
                                   .isLoading = false,
                                   .hasMore = reply.meta.hasNextPage(),
                                   .currentPage = int(reply.meta.currentPage) + 1}));
        // Set only on success, so after a failed search ensureLoaded still sees a different query
        // and tries again.
        loadedQuery_ = effectiveQuery(query);
        keepAliveFor(ref(), keepAliveMs);
    } catch (...) {
        const QString detail = exceptionText(std::current_exception());
        devLogAs<MessageSearchNotifier>(QStringLiteral("Unexpected error searching messages: ") +
                                        detail);
        // Without this reset isLoading would stay true and block later searches. Logging above
        // needs no check because it reads nothing from the notifier.
        if (alive && generation == generation_) {
            setState(state().copyWith(
                {.isLoading = false,
                 .error = QStringLiteral("Failed to search messages: ") + detail}));
        }
    }
}

QCoro::Task<void> MessageSearchNotifier::loadMore(QString query) {
    const MessageState& now = state();
    if (now.isLoading || !now.hasMore || now.messages.isEmpty()) {
        co_return;
    }
    QCoro::Task<void> paging = search(std::move(query), now.currentPage);
    co_await paging;
}

QCoro::Task<void> MessageSearchNotifier::ensureLoaded(QString query) {
    const QString effective = effectiveQuery(query);
    if (MessageSearchTab(key_.tab) != MessageSearchTab::message || !effective.isEmpty()) {
        // An unset loadedQuery_ differs even from an empty string. On the link tab the first call
        // with no text therefore searches, and the second finds "" loaded and does nothing.
        if (loadedQuery_ != effective) {
            QCoro::Task<void> searching = search(std::move(query));
            co_await searching;
        }
        co_return;
    }
    // "Message" with nothing typed shows nothing and asks nothing; a search still on its
    // way for a query since erased is dropped.
    if (!loadedQuery_ && state().messages.isEmpty() && !state().isLoading) {
        co_return;
    }
    clearSearch();
}

// The empty state also has isLoading false, so a new search may start at once while the old
// request is still running; the raised generation keeps the old answer out.
void MessageSearchNotifier::clearSearch() {
    ++generation_;
    loadedQuery_.reset();
    setState(emptySearchState());
}

const NotifierProviderFamily<MessageSearchNotifier, MessageSearchKey>
    messageSearchProvider({.name = "messageSearch", .autoDispose = true});

const NotifierProviderFamily<ValueNotifier<LastSearchView>, QString>
    lastSearchViewProvider({.name = "lastSearchView"});
