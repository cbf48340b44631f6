#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/conversation/data/models/message_draft_list_response.h"
#include "features/conversation/data/models/message_draft_model.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// What a draft create, update or send carries.
struct MessageDraftContent {
    QString slug;
    QString message;
    std::optional<QStringList> uploadIds;
    std::optional<QString> replyToId;
    // ISO-8601 in UTC, sent as given.
    std::optional<QString> scheduledAt;
};

// The "/message-drafts" endpoints. Every call completes with a Result and never throws.
class MessageDraftRemoteDataSource {
public:
    virtual ~MessageDraftRemoteDataSource() = default;

    virtual QCoro::Task<Result<MessageDraftListResponse>>
    getMessageDrafts(std::optional<int> page, std::optional<QString> slug) = 0;
    virtual QCoro::Task<Result<MessageDraftModel>>
    createMessageDraft(MessageDraftContent content) = 0;
    virtual QCoro::Task<Result<MessageDraftModel>>
    updateMessageDraft(QString draftId, MessageDraftContent content) = 0;
    // The server's message, or "draft_deleted_successfully".
    virtual QCoro::Task<Result<QString>> deleteMessageDraft(QString draftId) = 0;
    // The server's message, or "draft_sent_successfully".
    virtual QCoro::Task<Result<QString>> sendMessageDraft(QString draftId,
                                                          MessageDraftContent content) = 0;
};

class MessageDraftRemoteDataSourceImpl final : public MessageDraftRemoteDataSource,
                                               public BaseAPIRepo {
public:
    static constexpr char fetchFailed[] = "Failed to fetch drafts";
    static constexpr char createFailed[] = "Failed to create draft";
    static constexpr char updateFailed[] = "Failed to update draft";
    static constexpr char deleteFailed[] = "Failed to delete draft";
    static constexpr char sendFailed[] = "Failed to send draft";
    static constexpr char deletedKey[] = "draft_deleted_successfully";
    static constexpr char sentKey[] = "draft_sent_successfully";
    static constexpr int pageSize = 30;

    explicit MessageDraftRemoteDataSourceImpl(BaseAPIService& service);

    QCoro::Task<Result<MessageDraftListResponse>>
    getMessageDrafts(std::optional<int> page, std::optional<QString> slug) override;
    QCoro::Task<Result<MessageDraftModel>> createMessageDraft(MessageDraftContent content) override;
    QCoro::Task<Result<MessageDraftModel>> updateMessageDraft(QString draftId,
                                                              MessageDraftContent content) override;
    QCoro::Task<Result<QString>> deleteMessageDraft(QString draftId) override;
    QCoro::Task<Result<QString>> sendMessageDraft(QString draftId,
                                                  MessageDraftContent content) override;

    // The multipart form of a draft: "slug", "message", one "upload_ids[]" per id,
    // "reply_to_id", "scheduled_at". Built by hand because a form here repeats a field name.
    static HttpBody draftForm(const MessageDraftContent& content);

private:
    QCoro::Task<Result<MessageDraftModel>> postDraft(QString path, MessageDraftContent content,
                                                     QString failedText);
};
