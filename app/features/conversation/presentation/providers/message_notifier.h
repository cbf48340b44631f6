#pragma once

#include "features/conversation/presentation/providers/message_state.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AttachmentAutoDownloadService;
class CheckMessagesUseCase;
class EditMessageUseCase;
class GetMessagesUseCase;
class MessageRepository;
class SendMessageUseCase;
class SyncMessagesUseCase;

// One conversation's message list and its operations; one per slug for the life of the
// session (messageListProvider).
//
// Stand-in until the chat state exists: it keeps the default state, loads nothing and
// logs each request it cannot serve. The chat state replaces the bodies; the constructor
// and the operations below are what the conversation providers rely on.
class MessageNotifier {
public:
    static constexpr char logName[] = "MessageNotifier";

    struct Dependencies {
        std::shared_ptr<GetMessagesUseCase> getMessages;
        std::shared_ptr<SendMessageUseCase> sendMessage;
        std::shared_ptr<EditMessageUseCase> editMessage;
        std::shared_ptr<CheckMessagesUseCase> checkMessages;
        std::shared_ptr<SyncMessagesUseCase> syncMessages;
        std::shared_ptr<MessageRepository> repository;
        QString slug;
        // May be absent: nothing is downloaded automatically.
        std::shared_ptr<AttachmentAutoDownloadService> autoDownloader;
        std::optional<QString> currentUserAvatar;
        std::optional<QString> currentUserId;
        std::optional<QString> currentUserName;
        // Whether the conversation's permission policy allows attachment downloads, asked
        // at the time of use.
        std::function<bool()> autoDownloadAllowed;
        // Records the slug of a message check that awaits its socket reply.
        std::function<void(const QString& slug)> announcePendingCheck;
    };

    // Subscribes to the repository's member-directory refreshes of this slug and starts
    // loading page 1 at once.
    explicit MessageNotifier(Dependencies dependencies);
    virtual ~MessageNotifier();
    MessageNotifier(const MessageNotifier&) = delete;
    MessageNotifier& operator=(const MessageNotifier&) = delete;

    const MessageState& state() const { return state_; }
    const QString& slug() const { return deps_.slug; }

    // Told of every state change (the provider forwards them to its readers).
    void setStateListener(std::function<void(const MessageState&)> listener) {
        stateListener_ = std::move(listener);
    }

    // A check reply that came back on the socket for this conversation.
    virtual void applySocketCheckResult(const MessageCheckResult& result);
    // Page 1 (cache first, then the server) or `page`; `refresh` reloads from page 1,
    // `silent` keeps the loading indicator off.
    virtual void loadMessages(std::optional<int> page = {}, bool refresh = false,
                              bool silent = false);
    // After the caches were cleared: keeps only the own unsent messages, returns to the
    // tail and reloads.
    virtual void reloadAfterCacheClear();
    // Whether the notifier holds or has seen the message.
    virtual bool knowsMessage(const QString& id) const;

protected:
    void setState(MessageState next);
    const Dependencies& dependencies() const { return deps_; }

private:
    Dependencies deps_;
    MessageState state_;
    std::function<void(const MessageState&)> stateListener_;
    QMetaObject::Connection directorySubscription_;
};
