/*
 * Builds the two signed-copy operations and connects them to the message notifiers through
 * callbacks. Each callback looks up the notifier for the slug it receives at the moment it runs,
 * so one operation object serves all conversations. Sending goes through a coroutine that waits
 * for the notifier, while an edited message is applied directly.
 */
#include "features/conversation/presentation/providers/signed_copy_providers.h"

#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/providers/replace_message_attachment.h"
#include "features/conversation/presentation/providers/send_signed_attachment_copy.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

namespace {

// A free coroutine with value parameters: they live in its frame until the send ends, whereas a
// coroutine lambda would lose its captures once the closure is gone. The container is a plain
// pointer and has to outlive the send.
QCoro::Task<bool> sendSignedCopyReply(ProviderContainer* container, QString slug,
                                      UploadedFile upload,
                                      std::shared_ptr<const ChatMessage> replyTo) {
    MessageNotifier& notifier = container->read(messageListProvider(slug)).notifier();
    MessageNotifier::SendOptions options;
    // The upload is passed twice: whole as the preview, and by id in the attachment list. The text
    // stays empty because the message consists of the file.
    options.attachmentPreviews = QList<UploadedFile>{upload};
    options.replyTo = std::move(replyTo);
    auto sending = notifier.sendMessage(QString(), MessageType::file, QStringList{upload.id},
                                        std::move(options));
    const bool sent = co_await std::move(sending);
    co_return sent;
}

} // namespace

const Provider<std::shared_ptr<SendSignedAttachmentCopy>> sendSignedAttachmentCopyProvider(
    [](Ref& ref) {
        // The callback runs long after this builder has returned, so it captures the container's
        // address and not the ref parameter.
        ProviderContainer* container = &ref.container();
        return std::make_shared<SendSignedAttachmentCopy>(
            ref.read(uploadFileUseCaseProvider),
            [container](QString slug, UploadedFile upload,
                        std::shared_ptr<const ChatMessage> replyTo) {
                return sendSignedCopyReply(container, std::move(slug), std::move(upload),
                                           std::move(replyTo));
            });
    },
    {.name = "sendSignedAttachmentCopy"});

const Provider<std::shared_ptr<ReplaceMessageAttachment>> replaceMessageAttachmentProvider(
    [](Ref& ref) {
        ProviderContainer* container = &ref.container();
        return std::make_shared<ReplaceMessageAttachment>(
            ref.read(uploadFileUseCaseProvider), ref.read(messageRepositoryProvider),
            [container](const QString& slug, const ChatMessageModel& edited) {
                // Runs inside ReplaceMessageAttachment::call, after the edit was accepted and only
                // with a non-empty slug.
                container->read(messageListProvider(slug)).notifier().applyEditedMessage(edited);
            });
    },
    {.name = "replaceMessageAttachment"});
