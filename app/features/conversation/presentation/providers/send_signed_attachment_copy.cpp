/*
 * Uploads the signed PDF and then hands the uploaded file to sendReply_, which posts it as a
 * reply. The upload must succeed before anything is sent, and both steps report through one
 * Result<>. An upload failure keeps its own message and exception, while a failed send has only a
 * fixed text.
 */
#include "features/conversation/presentation/providers/send_signed_attachment_copy.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/providers/signed_pdf_upload.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"

SendSignedAttachmentCopy::SendSignedAttachmentCopy(std::shared_ptr<UploadFileUseCase> upload,
                                                   SendReply sendReply)
    : upload_(std::move(upload)), sendReply_(std::move(sendReply)) {
}

QCoro::Task<Result<>> SendSignedAttachmentCopy::call(Attachment attachment, QString conversationId,
                                                     QString conversationSlug,
                                                     std::shared_ptr<const ChatMessage> message,
                                                     QByteArray signedPdf) {
    // Checked before the upload because the reply is addressed by slug; without one the uploaded
    // file could not be sent anywhere.
    if (conversationSlug.isEmpty()) {
        devLogAs<SendSignedAttachmentCopy>(QStringLiteral("refused: no slug for ") + attachment.id);
        co_return Failure{QStringLiteral("Missing conversation")};
    }
    // Saved for the final log, since the attachment is moved away in the next statement.
    const QString attachmentId = attachment.id;
    auto uploading = uploadSignedPdf(std::move(attachment), std::move(conversationId),
                                     std::move(signedPdf), upload_);
    const Result<UploadedFile> uploaded = co_await std::move(uploading);
    if (const Failure* failure = uploaded.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    const UploadedFile file = *uploaded.data();
    auto sending = sendReply_(conversationSlug, file, std::move(message));
    const bool sent = co_await std::move(sending);
    // sendReply_ answers only true or false, so there is no reason to pass on; the log keeps the
    // id of the file that was uploaded.
    if (!sent) {
        devLogAs<SendSignedAttachmentCopy>(
            QStringLiteral("signed copy %1 uploaded but not sent").arg(file.id));
        co_return Failure{QStringLiteral("could_not_send_signed_copy")};
    }
    devLogAs<SendSignedAttachmentCopy>(QStringLiteral("sent signed copy %1 of %2 to %3")
                                           .arg(file.id, attachmentId, conversationSlug));
    co_return Success<>{};
}
