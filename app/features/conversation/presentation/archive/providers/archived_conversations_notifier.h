#pragma once

#include "features/conversation/domain/entities/conversation.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct ArchivedConversationsState {
    QList<Conversation> conversations; // in the server's paging order
    bool isLoading = false;
    bool isLoadingMore = false;
    std::optional<QString> error;       // the last first-page failure
    std::optional<QString> pagingError; // the last further-page failure
    int currentPage = 0;                // 0: never loaded
    bool hasNext = false;

    // Never loaded counts as still loading, not as empty.
    bool isEmpty() const {
        return conversations.isEmpty() && !isLoading && !error && currentPage > 0;
    }

    bool operator==(const ArchivedConversationsState&) const = default;
};

// The archived conversations of the signed-in session: paged from the server, changed
// locally by the archive confirmation and by the socket's archive events.
class ArchivedConversationsNotifier : public Notifier<ArchivedConversationsState> {
public:
    static constexpr char logName[] = "ArchivedConversations";

    // Reloads page 1, keeping the rows on screen meanwhile; a running further page does not
    // block it, but its answer is then dropped.
    QCoro::Task<void> loadFirstPage();
    QCoro::Task<void> loadMore();
    // Puts the conversation on top (replacing a row of the same id); marks the list loaded.
    void addLocal(const Conversation& conversation);
    void removeLocal(const QString& conversationId);

protected:
    ArchivedConversationsState build(Ref& ref) override;

private:
    // Counts first-page loads, so a further page asked before one can tell it is stale.
    std::uint64_t firstPageLoads_ = 0;
};

// Lives for the signed-in container: leaving the archive keeps its rows.
extern const NotifierProvider<ArchivedConversationsNotifier> archivedConversationsProvider;
