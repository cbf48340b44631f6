/*
 * Exports one message at a time as Markdown and leaves the outcome in the state. The path runs
 * from exportMessage, which claims the export by setting exportingMessageId, to runExport, which
 * reads the message from the conversation's list, has a shortened body fetched in full, builds the
 * document and saves it. Success sets justSaved and fail sets failure, and both release the claim
 * in the same state change; acknowledgeResult then clears the outcome. After a wait, two tokens
 * are tested: one for the notifier and one for the current build.
 */
#include "features/conversation/presentation/providers/message_markdown_export_notifier.h"

#include "core/logging/dev_log.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/providers/message_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/utils/message_markdown_export.h"
#include "utils/common/apply_change.h"
#include "utils/files/save_file_util.h"

#include <exception>

// The writeFailed case leaves the switch for the shared return, so a value outside the enumerators
// gets that name too.
QString messageMarkdownExportFailureName(MessageMarkdownExportFailure failure) {
    switch (failure) {
    case MessageMarkdownExportFailure::contentUnavailable:
        return QStringLiteral("contentUnavailable");
    case MessageMarkdownExportFailure::writeFailed:
        break;
    }
    return QStringLiteral("writeFailed");
}

// An empty optional means "leave as is", which is why emptying a field takes a flag of its own.
// For example, copyWith({}, true, {}, true) sets justSaved, drops exportingMessageId and keeps
// failure. justSaved needs no flag, since false is its empty value.
MessageMarkdownExportState
MessageMarkdownExportState::copyWith(std::optional<QString> exportingMessageId,
                                     std::optional<bool> justSaved,
                                     std::optional<MessageMarkdownExportFailure> failure,
                                     bool clearExportingMessageId, bool clearFailure) const {
    MessageMarkdownExportState next = *this;
    applyChange(next.exportingMessageId, std::move(exportingMessageId), clearExportingMessageId);
    applyChange(next.justSaved, justSaved);
    applyChange(next.failure, failure, clearFailure);
    return next;
}

MessageMarkdownExportNotifier::MessageMarkdownExportNotifier(QString slug, SaveOperation save)
    : slug_(std::move(slug)), save_(std::move(save)) {
    // Calling an empty std::function throws, so the default is put in place before any export can
    // run.
    if (!save_) {
        save_ = [](QByteArray bytes, QString extension, QString identifier) {
            return SaveFileUtil::saveFileSilently(std::move(bytes), std::move(extension),
                                                  std::move(identifier));
        };
    }
}

MessageMarkdownExportState MessageMarkdownExportNotifier::build(Ref&) {
    // The fresh state holds no claim, so a new export may start while one from the earlier build
    // is still saving; the older one then ends without reporting.
    buildLife_.renew();
    return MessageMarkdownExportState{};
}

std::optional<ChatMessage> MessageMarkdownExportNotifier::readMessage(const QString& messageId) {
    return ref().read(messageListProvider(slug_)).state().messageById(messageId);
}

QCoro::Task<std::optional<ChatMessage>>
MessageMarkdownExportNotifier::resolveFullMessage(QString messageId) {
    const LifetimeToken alive = guard();
    const LifetimeToken thisBuild = buildLife_.token();
    MessageNotifier& messages = ref().read(messageListProvider(slug_)).notifier();
    QCoro::Task<void> fetching = messages.seeMoreMessage(messageId);
    co_await fetching;
    if (!alive || !thisBuild) {
        co_return std::nullopt;
    }
    std::optional<ChatMessage> full = readMessage(messageId);
    // seeMoreMessage returns no result, so success is read from the list: a row still flagged
    // seeMore did not get its full body.
    if (!full || full->seeMore) {
        co_return std::nullopt;
    }
    co_return full;
}

QCoro::Task<void> MessageMarkdownExportNotifier::exportMessage(QString attachmentsHeading,
                                                               QString messageId) {
    // No wait lies between this test and the claim below, so two quick calls cannot both get
    // through.
    if (state().exportingMessageId) {
        co_return;
    }
    // Claims the export and drops an earlier outcome, even one not yet acknowledged.
    setState(state().copyWith(messageId, false, std::nullopt, false, true));
    const LifetimeToken alive = guard();
    const LifetimeToken thisBuild = buildLife_.token();
    // An exception that escaped here would leave exportingMessageId set, and every later export of
    // this build would return at once.
    try {
        QCoro::Task<void> running = runExport(attachmentsHeading, messageId);
        co_await running;
    } catch (const std::exception& error) {
        devLogAs<MessageMarkdownExportNotifier>(
            QStringLiteral("Unexpected error exporting message %1 as Markdown: %2")
                .arg(messageId, QString::fromUtf8(error.what())));
        if (alive && thisBuild) {
            fail(MessageMarkdownExportFailure::writeFailed, messageId);
        }
    } catch (...) {
        devLogAs<MessageMarkdownExportNotifier>(
            QStringLiteral("Unexpected error exporting message %1 as Markdown").arg(messageId));
        if (alive && thisBuild) {
            fail(MessageMarkdownExportFailure::writeFailed, messageId);
        }
    }
}

QCoro::Task<void> MessageMarkdownExportNotifier::runExport(QString attachmentsHeading,
                                                           QString messageId) {
    const LifetimeToken alive = guard();
    const LifetimeToken thisBuild = buildLife_.token();
    std::optional<ChatMessage> message = readMessage(messageId);
    if (!message) {
        fail(MessageMarkdownExportFailure::contentUnavailable, messageId);
        co_return;
    }
    if (message->seeMore) {
        // The loaded body is cut short: export the whole one or nothing.
        QCoro::Task<std::optional<ChatMessage>> resolving = resolveFullMessage(messageId);
        message = co_await resolving;
        // Tested before the message, because resolveFullMessage also returns nothing when a token
        // has ended; past this point, nothing means the full body could not be had.
        if (!alive || !thisBuild) {
            co_return;
        }
        if (!message) {
            // The message list reports its own fetch error.
            setState(state().copyWith({}, {}, {}, true));
            co_return;
        }
    }
    const QString document = buildMessageMarkdown(attachmentsHeading, *message);
    // The copy keeps the function and whatever it captured alive while the save runs, even if the
    // notifier is destroyed.
    const SaveOperation save = save_;
    QCoro::Task<bool> saving =
        save(document.toUtf8(), QStringLiteral("md"), markdownExportIdentifier(*message));
    const bool saved = co_await saving;
    // Only the report is dropped here; a file already written stays.
    if (!alive || !thisBuild) {
        co_return;
    }
    if (!saved) {
        fail(MessageMarkdownExportFailure::writeFailed, messageId);
        co_return;
    }
    // The logged size counts UTF-16 units, not bytes in the file: "é" counts as 1 but takes 2
    // bytes in UTF-8.
    devLogAs<MessageMarkdownExportNotifier>(
        QStringLiteral("Exported message %1 as Markdown (%2 chars, conversation: %3)")
            .arg(messageId, QString::number(document.size()), slug_));
    setState(state().copyWith({}, true, {}, true));
}

void MessageMarkdownExportNotifier::fail(MessageMarkdownExportFailure failure,
                                         const QString& messageId) {
    devLogAs<MessageMarkdownExportNotifier>(
        QStringLiteral("Markdown export failed for %1: %2")
            .arg(messageId, messageMarkdownExportFailureName(failure)));
    // justSaved can stay untouched, as exportMessage set it to false when it made the claim.
    setState(state().copyWith({}, {}, failure, true));
}

void MessageMarkdownExportNotifier::acknowledgeResult() {
    if (!guard()) {
        return;
    }
    // exportingMessageId is left alone, so an acknowledgement during a running export does not let
    // a second one in.
    setState(state().copyWith({}, false, {}, false, true));
}

const NotifierProviderFamily<MessageMarkdownExportNotifier, QString>
    messageMarkdownExportProvider({.name = "messageMarkdownExport", .autoDispose = true});
