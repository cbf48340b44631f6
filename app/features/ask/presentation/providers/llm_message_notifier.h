#pragma once

#include "features/ask/presentation/providers/llm_message_state.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "framework/async/time_source.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class LlmAnswerStream;
struct LlmStreamChunk;

namespace ask {

class LlmRepository;

// The open personal AI chat of one provider configuration: new chats, opening a session
// (cache first, then check-then-sync or a full load), and asking with the answer typed out
// on a 33 ms tick. Everything runs on the UI thread; three guards keep late results out:
// the stream generation, the notifier's liveness and the session a load was started for.
class LlmMessageNotifier {
public:
    static constexpr char logName[] = "LlmMessageNotifier";
    static constexpr std::int64_t revealIntervalMs = 33;
    static constexpr std::int64_t watchdogMs = 30000;

    LlmMessageNotifier(std::shared_ptr<LlmRepository> repository, QString configId,
                       TimeSource& time);
    ~LlmMessageNotifier();
    LlmMessageNotifier(const LlmMessageNotifier&) = delete;
    LlmMessageNotifier& operator=(const LlmMessageNotifier&) = delete;

    const LlmMessageState& state() const { return state_; }
    const QString& configId() const { return configId_; }
    void setStateListener(std::function<void(const LlmMessageState&)> listener) {
        stateListener_ = std::move(listener);
    }

    // ---- sessions ----

    void clearError();
    void startNewChat();
    QCoro::Task<void> loadSession(QString sessionId, std::optional<QString> title = {});
    QCoro::Task<void> requestMessagesCheck(QString sessionId);

    // ---- asking ----

    void sendMessage(const QString& text, std::optional<QString> model = {},
                     std::optional<QStringList> uploadIds = {},
                     std::optional<QList<UploadedFile>> attachmentPreviews = {});
    void stopStreaming();
    void retryLastSend();
    void retryMessage(const ChatMessage& failed);

    // ---- socket events (the user's channel) ----

    // A question or answer of the shown session carried whole: an echoed question replaces
    // the newest optimistic one with the same text in place, anything else is appended; an
    // answer while this client streams its own is dropped. Ids already shown are ignored.
    void applyMessageFromSocket(const QList<Attachment>& attachments, const QString& content,
                                const QDateTime& createdAt, const QString& messageId,
                                const QString& role, const QString& sessionId);
    // A message announced by id: fetched, then applied as above unless the session changed
    // or the notifier went away meanwhile.
    QCoro::Task<void> applyAskMessageById(QString messageId, QString role, QString sessionId);

    void dispose();

    // How many code units one tick shows of a pending text, never splitting a surrogate pair.
    static qsizetype revealCount(const QString& pending);

private:
    struct PendingDone {
        QString messageId;
        std::optional<QString> sessionId;
        std::optional<QDateTime> createdAt;
        QList<Attachment> attachments;
    };
    struct LastSend {
        QString text;
        std::optional<QString> model;
        std::optional<QStringList> uploadIds;
        std::optional<QList<UploadedFile>> previews;
        QString questionId;
    };

    void update(const LlmMessageStateChanges& changes);
    void replaceState(LlmMessageState next);
    bool stillShows(const LifetimeToken& alive, const QString& sessionId) const;
    QString localId(const char* prefix) const;

    // Loading.
    void settleLoading();
    QCoro::Task<void> repaintMessagesFromCache(QString sessionId);
    QCoro::Task<void> loadSessionFromNetwork(QString sessionId);
    QCoro::Task<void> purgeAndLoad(QString sessionId);
    void cacheCurrentMessages();
    static MessageList mergeById(const MessageList& shown, const QList<ChatMessage>& incoming);

    // The answer stream.
    void abortActiveStream();
    QCoro::Task<void> listen(std::shared_ptr<LlmAnswerStream> stream, int generation);
    void handleStreamChunk(const LlmStreamChunk& chunk, int generation);
    void applyMeta(const LlmStreamChunk& chunk);
    void ensureStreamingMessage(const std::optional<QString>& sessionId = {},
                                const std::optional<QDateTime>& createdAt = {});
    void completeStreamingMessage(const LlmStreamChunk& chunk);
    void applyPendingDone();
    void finalizeStream();
    void failStream(std::optional<QString> message);
    void resetWatchdog();
    void cancelWatchdog();
    void onStreamStalled();

    // Typing out.
    void startReveal();
    void stopReveal();
    void resetReveal();
    void revealTick();
    void applyRevealedText(const QString& piece);
    void flushRevealNow();

    const ChatMessage* streamingMessage() const;
    QList<TypingIndicator> indicatorsWithoutThinking() const;

    std::shared_ptr<LlmRepository> repository_;
    QString configId_;
    TimeSource& time_;
    LlmMessageState state_;
    std::function<void(const LlmMessageState&)> stateListener_;
    LifetimeGuard guard_;
    bool disposed_ = false;

    int streamGeneration_ = 0;
    std::shared_ptr<LlmAnswerStream> stream_;
    QString pendingText_;
    TimeSource::TimerId revealTimer_ = 0;
    std::optional<PendingDone> pendingDone_;
    TimeSource::TimerId watchdog_ = 0;
    QString thinkingIndicatorId_;
    std::optional<LastSend> lastSend_;
};

} // namespace ask
