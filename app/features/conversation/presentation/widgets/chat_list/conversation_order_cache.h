#pragma once

#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/presentation/providers/chat_setting_notifier.h"

#include <QList>
#include <QString>

#include <optional>

struct ConversationListState;
struct ConversationSearchState;

// Orders a list's rows once per list object. A list notifier writes its rows in place only
// while nothing else holds them, so the copy held here makes any write copy them first: the
// shared data held here names one content, and its address cannot be reused by another
// list while cached.
class ConversationOrderCache {
public:
    const QList<Conversation>& ordered(const QList<Conversation>& items,
                                       ConversationSortStrategy strategy, bool reportList);
    // How many times it really sorted.
    int sortCount() const { return sorts_; }

private:
    QList<Conversation> source_;
    QList<Conversation> rows_;
    ConversationSortStrategy strategy_ = ConversationSortStrategy::lastInFirstOut;
    bool reportList_ = false;
    bool valid_ = false;
    int sorts_ = 0;
};

// What a list panel shows: the list itself, or, while a query is typed, the search of it.
struct ConversationListView {
    std::optional<QString> error;
    bool loading = false;
    bool searching = false;
    QList<Conversation> items;
};
// `search` is the list's search state; only read while the trimmed query is not empty.
ConversationListView resolveConversationListView(const QString& trimmedQuery,
                                                 const ConversationListState& list,
                                                 const ConversationSearchState* search);

enum class ConversationPanelFace { loading, error, empty, noMatches, rows };
// `rowCount` is the ordered rows'; `listHasConversations` the list's own rows.
ConversationPanelFace conversationPanelFaceOf(const ConversationListView& view, qsizetype rowCount,
                                              bool listHasConversations);
