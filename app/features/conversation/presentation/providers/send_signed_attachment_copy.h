#pragma once

#include "core/types/result.h"
#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/domain/entities/uploaded_file.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class ChatMessage;
class UploadFileUseCase;

// Sends a signed copy of another member's PDF as a new file message that replies to the
// message carrying the original.
class SendSignedAttachmentCopy {
public:
    static constexpr char logName[] = "SendSignedAttachmentCopy";

    // Sends a file message with `upload` replying to `replyTo` in the conversation `slug`;
    // true when it was sent.
    using SendReply = std::function<QCoro::Task<bool>(QString slug, UploadedFile upload,
                                                      std::shared_ptr<const ChatMessage> replyTo)>;

    SendSignedAttachmentCopy(std::shared_ptr<UploadFileUseCase> upload, SendReply sendReply);

    // An empty slug fails before anything is written or uploaded; an upload that cannot be
    // sent answers "could_not_send_signed_copy".
    QCoro::Task<Result<>> call(Attachment attachment, QString conversationId,
                               QString conversationSlug, std::shared_ptr<const ChatMessage> message,
                               QByteArray signedPdf);

private:
    std::shared_ptr<UploadFileUseCase> upload_;
    SendReply sendReply_;
};
