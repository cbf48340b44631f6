/*
 * Decides what a conversation list panel shows. The query picks either the list's state or its
 * search state as the source, the cache orders rows and sorts again only when its inputs change,
 * and the resulting view and row count are reduced to one panel face.
 */
#include "features/conversation/presentation/widgets/chat_list/conversation_order_cache.h"

#include "features/conversation/presentation/providers/conversation_list_state.h"
#include "features/conversation/presentation/providers/conversation_search_notifier.h"

const QList<Conversation>& ConversationOrderCache::ordered(const QList<Conversation>& items,
                                                           ConversationSortStrategy strategy,
                                                           bool reportList) {
    // Compares size and data address, not elements, so a hit costs the same for a list of any
    // length. valid_ covers the first call, when an empty list would already match the default
    // source_.
    const bool sameList =
        valid_ && items.size() == source_.size() && items.constData() == source_.constData();
    if (sameList && strategy == strategy_ && reportList == reportList_) {
        return rows_;
    }
    source_ = items;
    strategy_ = strategy;
    reportList_ = reportList;
    rows_ = orderConversations(items, strategy, reportList);
    valid_ = true;
    ++sorts_;
    // The reference points at the member, so the next call with other inputs changes what it
    // refers to.
    return rows_;
}

ConversationListView resolveConversationListView(const QString& trimmedQuery,
                                                 const ConversationListState& list,
                                                 const ConversationSearchState* search) {
    ConversationListView view;
    if (!trimmedQuery.isEmpty()) {
        view.searching = true;
        // No search state yet means that the search is still to come, so it counts as loading
        // rather than as no results.
        if (!search) {
            view.loading = true;
            return view;
        }
        // Until the debounce has run the state still belongs to an older query.
        view.loading = search->query != trimmedQuery || search->isSearching;
        view.error = search->error;
        view.items = search->results;
        return view;
    }
    // A list never fetched counts as loading, so it isn't presented as empty before its first
    // answer.
    view.loading = list.isLoading || !list.hasFetched;
    view.error = list.error;
    view.items = list.conversations;
    return view;
}

ConversationPanelFace conversationPanelFaceOf(const ConversationListView& view, qsizetype rowCount,
                                              bool listHasConversations) {
    // The order of the checks matters: loading hides everything else, and an error takes the panel
    // only when there are no items. With an error, three items and three rows, the rows stay on
    // screen.
    if (view.loading) {
        return ConversationPanelFace::loading;
    }
    if (view.error && view.items.isEmpty()) {
        return ConversationPanelFace::error;
    }
    if (rowCount == 0) {
        return view.searching && listHasConversations ? ConversationPanelFace::noMatches
                                                      : ConversationPanelFace::empty;
    }
    return ConversationPanelFace::rows;
}
