#pragma once

#include "core/socket/reverb_stream_subscription.h"
#include "features/ask/presentation/providers/message_state.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ChannelSubscriptionSlot;
class ReverbService;

namespace ask {

class AskAnswerStream;
class GetMessagesUseCase;
class MessageRepository;
struct AskStreamChunk;

// The company assistant conversation of one slug: loading (cache window first, then the
// server), paging, the catch-up of deletions, completing shortened bodies, the live events of
// the conversation's presence channel, and asking with the streamed answer. Everything runs
// on the UI thread; after every wait an operation whose notifier is gone touches nothing.
class MessageNotifier {
public:
    static constexpr char logName[] = "AskMessageNotifier";

    static constexpr int pageSize = 30;
    // A page shorter than this is the last.
    static constexpr int morePagesThreshold = 20;
    static constexpr int deltaPageCap = 20;
    static constexpr std::int64_t watchdogMs = 30000;

    static constexpr char chatNotInitialized[] = "Chat not initialized. Please wait...";
    static constexpr char thinkingFallback[] = "Thinking...";

    struct Dependencies {
        std::shared_ptr<GetMessagesUseCase> getMessages;
        std::shared_ptr<MessageRepository> repository;
        QString slug;
        // Empty when nobody is signed in.
        QString userId;
        TimeSource* time = nullptr;
    };

    // Starts loading at once.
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

    // ---- loading ----

    QCoro::Task<void> loadMessages(bool refresh = false, bool silent = false);
    // The next older page, unless a load runs or there is none.
    QCoro::Task<void> loadMoreMessages();
    void clearError();
    // After the conversation was cleared on the server: empties the window and the list.
    QCoro::Task<void> clearCachedAndEmpty();

    // ---- the presence channel ----

    // False when a subscription is already held or opening; a failure reaches the caller.
    QCoro::Task<bool> subscribeToChannel(std::shared_ptr<ReverbService> reverb);
    void unsubscribeFromChannel();

    QCoro::Task<void> applyAskMessageById(QString id);
    // Inserts a message (duplicates dropped) and completes shortened bodies.
    void addIncomingMessage(const ChatMessage& message);
    // The server's copy of the user's question in place of the optimistic one.
    void replaceOptimisticMessage(const ChatMessage& server);
    void removeMessageLocally(const QString& id);

    // ---- asking ----

    void sendMessage(std::optional<QStringList> askTypes, const QString& content, MessageType type,
                     std::optional<QList<UploadedFile>> attachmentPreviews = {},
                     std::optional<QStringList> uploadIds = {});
    void stopAsking();
    // Asks a failed question's text again, without its files.
    void retryMessage(std::optional<QStringList> askTypes, const ChatMessage& message);

    // Ends the answer stream and the channel; the notifier does nothing afterwards.
    void dispose();

private:
    TimeSource& time() const { return *deps_.time; }
    void update(const MessageStateChanges& changes);
    void startTask(QCoro::Task<void> task);

    // Loading, merging, the catch-up and shortened bodies.
    static MessageList mergeAndSortMessages(const MessageList& existing,
                                            const QList<ChatMessage>& incoming);
    MessageList addNewMessageSorted(const MessageList& list, const ChatMessage& message) const;
    QCoro::Task<void> reconcileViaDeltaSync();
    QCoro::Task<void> hydrateIncompleteBodies();
    bool applyFullBody(const QString& id, const QString& body);
    void persistMessages();

    // Socket events.
    void handleNewMessage(const QJsonValue& payload);
    void handleMessageDeleted(const QJsonValue& payload);
    void handleAiThinkingProgress(const QJsonValue& payload);
    void handleAskSocketMessage(const QJsonValue& payload);
    QCoro::Task<void> applyAskIds(QString questionId, QString answerId);

    // The answer stream.
    void abortActiveStream();
    QCoro::Task<void> listenToStream(std::shared_ptr<AskAnswerStream> stream, int generation);
    void handleStreamChunk(const AskStreamChunk& chunk, int generation);
    void resetWatchdog();
    void cancelWatchdog();
    void updateThinkingProgress(const AskStreamChunk& chunk);
    void markUserMessageSent();
    void completeStreaming(const AskStreamChunk& chunk);
    // The collected pieces as a local answer: `read` when it ended as it should or was
    // stopped, `failed` when it was cut short.
    void settleBufferedAnswer(MessageStatus status);
    void failStreaming(std::optional<QString> message);
    void finalizeStreaming();

    Dependencies deps_;
    MessageState state_;
    std::function<void(const MessageState&)> stateListener_;
    LifetimeGuard guard_;
    std::unique_ptr<ChannelSubscriptionSlot> channelSlot_;
    ReverbStreamSubscription reconnectListener_;
    QSet<QString> hydrating_;
    QSet<QString> givenUp_;

    int streamGeneration_ = 0;
    std::shared_ptr<AskAnswerStream> stream_;
    TimeSource::TimerId watchdog_ = 0;
    std::optional<QString> pendingQuestionId_;
    QString answerBuffer_;
    bool disposed_ = false;
};

} // namespace ask
