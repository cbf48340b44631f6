#pragma once

#include "framework/state/lifetime_guard.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class ChatMessage;

enum class MessageMarkdownExportFailure {
    // The message is not in the loaded list.
    contentUnavailable,
    // The file could not be written, or anything else went wrong.
    writeFailed,
};

// "contentUnavailable" or "writeFailed".
QString messageMarkdownExportFailureName(MessageMarkdownExportFailure failure);

struct MessageMarkdownExportState {
    // Present while an export runs.
    std::optional<QString> exportingMessageId;
    // The last export was written and the user has not been told yet.
    bool justSaved = false;
    // Why the last export failed, until the user has been told.
    std::optional<MessageMarkdownExportFailure> failure;

    // A given value replaces its field; a clear flag empties it and wins over a value.
    MessageMarkdownExportState copyWith(std::optional<QString> exportingMessageId = {},
                                        std::optional<bool> justSaved = {},
                                        std::optional<MessageMarkdownExportFailure> failure = {},
                                        bool clearExportingMessageId = false,
                                        bool clearFailure = false) const;

    friend bool operator==(const MessageMarkdownExportState&,
                           const MessageMarkdownExportState&) = default;
};

// Writes one message of a conversation as a Markdown file into the download folder without
// asking where; the outcome waits in the state until the screen has told the user. One
// export at a time per conversation.
class MessageMarkdownExportNotifier : public Notifier<MessageMarkdownExportState> {
public:
    static constexpr char logName[] = "MessageMarkdownExportNotifier";

    // Bytes, file extension, name part; true when the file was written.
    using SaveOperation =
        std::function<QCoro::Task<bool>(QByteArray bytes, QString extension, QString identifier)>;

    // Without a save operation the file goes through SaveFileUtil::saveFileSilently.
    explicit MessageMarkdownExportNotifier(QString slug, SaveOperation save = {});

    // `attachmentsHeading` is the localised "Attachments".
    QCoro::Task<void> exportMessage(QString attachmentsHeading, QString messageId);
    // The screen has told the user.
    void acknowledgeResult();

protected:
    MessageMarkdownExportState build(Ref& ref) override;

private:
    QCoro::Task<void> runExport(QString attachmentsHeading, QString messageId);
    std::optional<ChatMessage> readMessage(const QString& messageId);
    QCoro::Task<std::optional<ChatMessage>> resolveFullMessage(QString messageId);
    void fail(MessageMarkdownExportFailure failure, const QString& messageId);

    QString slug_;
    SaveOperation save_;
    // Renewed by each build, so an export begun before a rebuild leaves the new state alone.
    LifetimeGuard buildLife_;
};

// Auto-disposed, one per conversation slug; lives while the report page watches it.
extern const NotifierProviderFamily<MessageMarkdownExportNotifier, QString>
    messageMarkdownExportProvider;
