#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/domain/entities/message_cursor.h"
#include "features/conversation/domain/usecases/catch_up_conversation_use_case.h"
#include "framework/async/time_source.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AttachmentAutoDownloadService;

// Brings chats with unread messages up to date in the background while the user looks at
// the conversation list, one job at a time: the first job of a batch waits 2 to 10 s,
// a chat rests 60 s after its job, a 429 holds every job for 60 s, and nothing runs while
// paused (the application in the background). Work of a job that outlived clear() or
// dispose() leaves nothing behind (generation counter).
//
// Build it with create(); used on the UI thread.
class ConversationSyncQueue : public std::enable_shared_from_this<ConversationSyncQueue> {
public:
    static constexpr const char* logName = "ConversationSyncQueue";
    static constexpr int maxQueued = 10;
    static constexpr std::int64_t cooldownMs = 60'000;
    static constexpr std::int64_t rateLimitHoldMs = 60'000;
    static constexpr std::int64_t startDelayMinMs = 2'000;
    static constexpr int startDelaySpreadMs = 8'000;

    using SlugPredicate = std::function<bool(const QString& slug)>;
    // A uniform random whole number from 0 to `maxInclusive`.
    using RandomInt = std::function<int(int maxInclusive)>;

    struct Dependencies {
        // Without it nothing is auto-downloaded.
        std::shared_ptr<AttachmentAutoDownloadService> autoDownloadService;
        std::shared_ptr<CatchUpConversationUseCase> catchUp;
        // The chat has a live message state (it was opened and its state still exists).
        SlugPredicate hasOpenedNotifier;
        // The chat's download policy allows downloads.
        SlugPredicate isDownloadAllowed;
        // The chat is the one open on screen.
        SlugPredicate isOnScreen;
        TimeSource* time = nullptr; // null: the real clock
        RandomInt random;           // empty: the global generator
    };

    static std::shared_ptr<ConversationSyncQueue> create(Dependencies dependencies);
    ~ConversationSyncQueue();
    ConversationSyncQueue(const ConversationSyncQueue&) = delete;
    ConversationSyncQueue& operator=(const ConversationSyncQueue&) = delete;

    // Offers chats in priority order; the ones worth catching up go to the front.
    void enqueueAll(const QList<Conversation>& conversations);
    // Drops the chat's waiting entry; a running job is not touched.
    void remove(const QString& slug);
    void pause();
    void resume();
    // Forgets everything (logout, cache clearing).
    void clear();
    // Stops for good.
    void dispose();

    // What the queue holds, for diagnostics and tests.
    QStringList queuedSlugs() const;
    std::optional<QDateTime> notBeforeOf(const QString& slug) const;
    std::optional<QString> runningSlug() const { return runningSlug_; }
    bool isPaused() const { return paused_; }
    bool isDisposed() const { return disposed_; }

private:
    struct QueuedChat {
        QString slug;
        QDateTime notBefore;
    };
    struct FloorGate;
    struct FloorAwaiter;

    explicit ConversationSyncQueue(Dependencies dependencies);

    void schedule();
    void sleepFor(std::int64_t ms);
    void cancelWakeUp();
    bool isQueued(const QString& slug) const;
    void putBackAtFront(const QString& slug, const QDateTime& notBefore);
    void trimToCap();
    bool guarded(const SlugPredicate& predicate, const char* label, const QString& slug,
                 bool fallback) const;
    bool shouldContinue(int generation, const QString& slug) const;
    void offerPage(const std::shared_ptr<FloorGate>& gate, int generation, const QString& slug,
                   const QList<ChatMessage>& messages, const MessageCursor& startCursor);

    static QCoro::Task<void> runJob(std::shared_ptr<ConversationSyncQueue> self, QString slug);
    static QCoro::Task<void> askFloor(std::shared_ptr<AttachmentAutoDownloadService> service,
                                      std::shared_ptr<FloorGate> gate, MessageCursor cursor,
                                      QString slug);
    static QCoro::Task<void>
    autoDownloadPage(std::weak_ptr<ConversationSyncQueue> weak,
                     std::shared_ptr<AttachmentAutoDownloadService> service,
                     std::shared_ptr<FloorGate> gate, int generation, QString slug,
                     QList<ChatMessage> messages);

    Dependencies deps_;
    TimeSource& time_;
    // Timers are bound to it, so none fires into a destroyed queue.
    std::unique_ptr<QObject> timerContext_;

    QList<QueuedChat> queue_;
    QHash<QString, QDateTime> lastFinished_;
    std::optional<QString> runningSlug_;
    std::optional<QDateTime> rateLimitedUntil_;
    TimeSource::TimerId wakeUp_ = 0;
    bool paused_ = false;
    bool disposed_ = false;
    bool freshStart_ = true;
    int generation_ = 0;
};
