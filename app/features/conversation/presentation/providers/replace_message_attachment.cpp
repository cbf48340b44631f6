/*
 * Uploads the signed PDF first and edits the message afterwards, so the old attachment is dropped
 * only once its replacement has an id. The id from uploadSignedPdf goes into editMessage, and the
 * model that comes back goes to applyEdit_ to refresh the chat. A failure of either step ends the
 * call with its message and exception. An accepted edit still counts as Success when there is no
 * message body or no slug to refresh with.
 */
#include "features/conversation/presentation/providers/replace_message_attachment.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/signed_pdf_upload.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"

ReplaceMessageAttachment::ReplaceMessageAttachment(std::shared_ptr<UploadFileUseCase> upload,
                                                   std::shared_ptr<MessageRepository> messages,
                                                   ApplyEdit applyEdit)
    : upload_(std::move(upload)), messages_(std::move(messages)), applyEdit_(std::move(applyEdit)) {
}

QCoro::Task<Result<>> ReplaceMessageAttachment::call(Attachment attachment, QString conversationId,
                                                     QString conversationSlug,
                                                     std::shared_ptr<const ChatMessage> message,
                                                     QByteArray signedPdf) {
    // Copied now because the attachment is moved into the upload below, while the edit and the
    // logs still need its id.
    const QString attachmentId = attachment.id;
    auto uploading = uploadSignedPdf(std::move(attachment), std::move(conversationId),
                                     std::move(signedPdf), upload_);
    const Result<UploadedFile> uploaded = co_await std::move(uploading);
    // Result<UploadedFile> and Result<> are different types, so the failure is rebuilt from its
    // two fields. The message has not been touched at this point.
    if (const Failure* failure = uploaded.failure()) {
        co_return Failure{failure->message, failure->exception};
    }
    const QString uploadId = uploaded.data()->id;
    const QString messageId = message ? message->id : QString();
    try {
        // The current text goes along with the edit. Both id lists have the same type, so their
        // order matters: the id to remove stands before the slug, the new one after it.
        auto editing = messages_->editMessage(message ? message->content : QString(), messageId,
                                              QStringList{attachmentId}, conversationSlug,
                                              QStringList{uploadId});
        const Result<ChatMessageModel> edited = co_await std::move(editing);
        if (const Failure* failure = edited.failure()) {
            devLogAs<ReplaceMessageAttachment>(QStringLiteral("attachment swap failed: ") +
                                               failure->message);
            co_return Failure{failure->message, failure->exception};
        }
        const ChatMessageModel model = *edited.data();
        // An empty id means the reply carried no usable message, and applying it would hand the
        // chat a blank model.
        if (model.id.isEmpty()) {
            devLogAs<ReplaceMessageAttachment>(
                QStringLiteral("edit succeeded with no message body"));
        } else if (conversationSlug.isEmpty()) {
            devLogAs<ReplaceMessageAttachment>(QStringLiteral("no slug — chat not refreshed for ") +
                                               messageId);
        } else if (applyEdit_) {
            applyEdit_(conversationSlug, model);
        }
        devLogAs<ReplaceMessageAttachment>(QStringLiteral("replaced %1 with %2 on message %3")
                                               .arg(attachmentId, uploadId, messageId));
        co_return Success<>{};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        devLogAs<ReplaceMessageAttachment>(QStringLiteral("replace failed for ") + attachmentId +
                                           QStringLiteral(": ") + exceptionText(error));
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}
