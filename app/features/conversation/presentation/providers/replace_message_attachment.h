#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/attachment.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class ChatMessage;
class ChatMessageModel;
class MessageRepository;
class UploadFileUseCase;

// Replaces the PDF of the signer's own message by its signed copy: one edit that removes
// the old attachment and adds the upload, applied to the open conversation.
class ReplaceMessageAttachment {
public:
    static constexpr char logName[] = "ReplaceMessageAttachment";

    using ApplyEdit = std::function<void(const QString& slug, const ChatMessageModel& edited)>;

    ReplaceMessageAttachment(std::shared_ptr<UploadFileUseCase> upload,
                             std::shared_ptr<MessageRepository> messages, ApplyEdit applyEdit);

    // An empty slug still uploads and edits; only the open conversation is not refreshed.
    QCoro::Task<Result<>> call(Attachment attachment, QString conversationId,
                               QString conversationSlug, std::shared_ptr<const ChatMessage> message,
                               QByteArray signedPdf);

private:
    std::shared_ptr<UploadFileUseCase> upload_;
    std::shared_ptr<MessageRepository> messages_;
    ApplyEdit applyEdit_;
};
