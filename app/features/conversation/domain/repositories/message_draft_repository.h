/*
 * Abstract contract for listing, creating, changing, deleting and sending drafts, with each
 * outcome reported through a Result. Creating and updating give back the resulting draft, while
 * deleting and sending give back only a text.
 */
#pragma once

#include "core/types/result.h"
#include "features/conversation/domain/entities/message_draft.h"
#include "features/conversation/domain/entities/paginated_message_drafts.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// Server-side message drafts. Nothing throws.
class MessageDraftRepository {
public:
    virtual ~MessageDraftRepository() = default;

    virtual QCoro::Task<Result<PaginatedMessageDrafts>>
    getMessageDrafts(std::optional<int> page, std::optional<QString> slug) = 0;
    // The schedule is passed as text although MessageDraft holds a QDateTime, so a caller reusing
    // a draft's time must format it.
    virtual QCoro::Task<Result<MessageDraft>>
    createMessageDraft(QString slug, QString message, std::optional<QStringList> uploadIds,
                       std::optional<QString> replyToId, std::optional<QString> scheduledAt) = 0;
    // For the uploads, none and an empty list are different arguments, so do not replace one with
    // the other.
    virtual QCoro::Task<Result<MessageDraft>>
    updateMessageDraft(QString draftId, QString slug, QString message,
                       std::optional<QStringList> uploadIds, std::optional<QString> replyToId,
                       std::optional<QString> scheduledAt) = 0;
    virtual QCoro::Task<Result<QString>> deleteMessageDraft(QString draftId) = 0;
    // Takes the content again next to the draft id, so the caller supplies the text to send and
    // not just the id.
    virtual QCoro::Task<Result<QString>> sendMessageDraft(QString draftId, QString slug,
                                                          QString message,
                                                          std::optional<QStringList> uploadIds,
                                                          std::optional<QString> replyToId,
                                                          std::optional<QString> scheduledAt) = 0;
};
