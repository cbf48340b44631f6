#pragma once

#include "core/types/result.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/data/models/conversation_sync_response_model.h"
#include "features/conversation/domain/entities/conversation_check_result.h"
#include "features/conversation/domain/entities/conversation_cursor.h"
#include "features/conversation/presentation/offered/conversation_badge_owner.h"
#include "features/conversation/presentation/providers/conversation_list_state.h"

#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CheckConversationsUseCase;
class ConversationRepository;
class CreateConversationUseCase;
class GetConversationsUseCase;
class SyncConversationsUseCase;

// One conversation list (a company's chat or report list, or the client list): painted
// from the conversation cache, then brought up to date by check-then-sync. Every first-page
// reload and socket check takes a new generation; a step resumed after a wait that finds
// the generation moved on (or the notifier gone) drops its result.
class ConversationListNotifier : public Notifier<ConversationListState>,
                                 public ConversationBadgeOwner {
public:
    static constexpr char logName[] = "ConversationList";
    static constexpr int pageSize = 30;
    static constexpr int maxSyncPages = 20;
    static constexpr int maxCacheWindow = 200;

    explicit ConversationListNotifier(ConversationListKey key) : key_(std::move(key)) {}

    const ConversationListKey& key() const { return key_; }
    int loadGeneration() const { return loadGeneration_; }
    // The unread messages of the listed rows, invitations counting none; kept as rows
    // change, so the badge does not walk thousands of rows on each change.
    int unreadTotal() const { return unreadTotal_; }

    // Completes when the reload, and any one asked for meanwhile, is done; during a visible
    // load it only queues one more pass.
    QCoro::Task<void> loadConversations(bool silent = false);
    // Loads once: not while loading, never after the list has fetched.
    QCoro::Task<void> ensureLoaded();
    QCoro::Task<void> loadMoreConversations();
    // A check reply that came by socket; only on a settled list.
    QCoro::Task<void> applySocketCheckResult(ConversationCheckResult result);

    // --- single rows, from the socket layer and the chat page; the cache follows at the
    // next delta refresh unless said otherwise ---
    void addConversationFromSocket(const Conversation& conversation);
    void updateConversationFromSocket(const Conversation& conversation, bool keepUnread);
    // Deletes the cached row too, but only when the slug was listed.
    void removeConversationBySlug(const QString& slug);
    // Deletes the cached row whether or not it was listed.
    void removeConversationById(const QString& id);
    void markConversationReadBySlug(const QString& slug) override;
    void setConversationUnreadBySlug(const QString& slug, int count) override;

    // Both take the conversation's id, as the requests do.
    QCoro::Task<Result<QJsonValue>> acceptInvitation(QString conversationId);
    QCoro::Task<Result<QJsonValue>> declineInvitation(QString conversationId);
    // The list does not change here; the caller reloads when a slug came back.
    QCoro::Task<CreateConversationOutcome> createConversation(bool includeCompanyOwner,
                                                              bool isExternalEnabled, QString name);

    // Where a row of that time goes in a list ordered newest first: before the first row of
    // the same or an older time.
    static int sortedInsertIndexDesc(const QList<Conversation>& list, const QDateTime& time);
    // The reply body as a map: a map, or a text holding one; otherwise none.
    static std::optional<QJsonObject> asMapBody(const QJsonValue& body);
    static std::optional<QString> extractSlug(const QJsonValue& body);
    static std::optional<QString> extractApiMessage(const QJsonValue& body);
    // The newest (time, id) of a delta page: the page's next cursor when it has one.
    static std::optional<ConversationCursor> highWaterOf(const ConversationSyncResponseModel& page);

protected:
    ConversationListState build(Ref& ref) override;

private:
    QCoro::Task<void> reloadFirstPage(bool silent);
    QCoro::Task<void> reloadFirstPageBody(int generation, bool silent);
    QCoro::Task<bool> paintFromCache();
    QCoro::Task<void> refreshViaDeltaSync(int generation);
    QCoro::Task<void> applyCheckResult(ConversationCheckResult result, ConversationCursor cursor,
                                       int generation);
    QCoro::Task<void> applySocketCheckResultBody(ConversationCheckResult result, int generation);
    QCoro::Task<void> applyDeltaPage(QList<ConversationModel> rows);
    QCoro::Task<void> repaintFromCacheWindow(int generation);
    QCoro::Task<void> refreshViaFullList(int generation);
    QCoro::Task<Result<QJsonValue>> answerInvitation(QString conversationId, bool accept);

    bool isStale(const LifetimeToken& token, int generation) const;
    bool isSettledWith(const QList<Conversation>& rows, int page, bool more) const;
    QList<Conversation> preserveActiveUnread(QList<Conversation> rows) const;
    QList<Conversation> evictBannedAndKeepRest(const QList<ConversationModel>& rows);
    QList<Conversation> ofThisType(const QList<Conversation>& rows) const;
    void notifyRowsSynced(const QList<ConversationModel>& rows);
    void cacheWriteThrough(const QList<ConversationModel>& rows);
    void settleAfterDelta(std::optional<QString> error);
    std::optional<QString> errorIfNothingPainted(const QString& error) const;
    void setConversations(QList<Conversation> rows);
    // Every new state goes through here: the confidentiality record learns the listed rows.
    void publish(ConversationListState next);

    // Single-row changes cost what one row costs, not what the list costs: a listed row is
    // found through the index, the list is written in place unless someone else holds it,
    // and the unread total and the confidentiality record take only the changed row.
    qsizetype indexOfId(const QString& id);
    qsizetype indexOfSlug(const QString& slug);
    void indexRows();
    void indexRow(const Conversation& row);
    void unindexRow(const Conversation& row);
    // Moves the list out of the state for an edit that publishRowChange() hands back.
    QList<Conversation> takeRows();
    void publishRowChange(QList<Conversation> rows, const Conversation* entered);
    // Drops the row at `at` while the index is exact.
    void removeListedRowAt(qsizetype at);
    void setUnreadAt(qsizetype at, int count);
    QString listTypeName() const;
    bool checkExternalFlag() const;

    // How far the row index can be trusted: rebuilt on first use after the rows were
    // replaced wholesale; given up (rows found by walking the list) while an id or a slug
    // is listed twice.
    enum class RowIndex { stale, exact, ambiguous };

    ConversationListKey key_;
    int unreadTotal_ = 0;
    RowIndex rowIndex_ = RowIndex::stale;
    QHash<QString, QDateTime> timeOfId_; // a listed row's updatedAt, by its id
    QHash<QString, QString> idOfSlug_;
    bool externalOnly_ = false;
    int loadGeneration_ = 0;
    bool reloadQueued_ = false;
    std::shared_ptr<GetConversationsUseCase> getConversations_;
    std::shared_ptr<CreateConversationUseCase> createConversation_;
    std::shared_ptr<CheckConversationsUseCase> checkConversations_;
    std::shared_ptr<SyncConversationsUseCase> syncConversations_;
    std::shared_ptr<ConversationRepository> repository_;
};
