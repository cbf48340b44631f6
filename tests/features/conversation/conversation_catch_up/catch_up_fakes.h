/*
 * Plays the message store and the server for the catch-up tests, so a whole catch-up runs in
 * memory on a clock the test moves by hand. A test fills the script tables by slug, runs the code
 * under test, then compares the recorded calls, rows and check times. Rows passed to the cache are
 * kept, but storing or clearing a sync cursor only adds a line to the record, so a second run
 * starts from the same scripted cursor. The remaining overrides satisfy the interface with a
 * failure, an empty value, their own input or no effect.
 */
#pragma once

#include "features/conversation/domain/repositories/message_repository.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <deque>

// A message repository whose background calls answer from a script, optionally after a
// wait on virtual time; it records the calls of the catch-up protocol.
class ScriptedMessageRepository final : public MessageRepository {
public:
    // Keeps a reference to the clock, not a copy, so the time source must outlive the repository.
    // A fixture therefore has to declare its clock before the repository.
    explicit ScriptedMessageRepository(VirtualTimeSource& time) : time_(time) {}

    // ---- script ----
    QHash<QString, MessageCursor> cursors;
    // Per slug; default: changed since the cursor.
    QHash<QString, BackgroundFetch<MessageCheckResult>> checks;
    // Per slug, consumed in order; default: an empty drained page.
    QHash<QString, std::deque<BackgroundFetch<MessageSyncResponseModel>>> syncPages;
    // Reading an entry does not use it up, so repeated fetches for a slug get the same answer. A
    // slug without an entry gets a successful fetch of a default-built response, not a fault.
    QHash<QString, BackgroundFetch<MessageListResponse>> newestPages;
    // Virtual milliseconds a check waits before it answers. At 0 the check does not suspend; at
    // 5000 a check begun at 2000 answers at 7000, which leaves a test time to pause or clear the
    // queue in between.
    std::int64_t checkDelayMs = 0;

    // ---- record ----
    QStringList calls;
    // Virtual elapsed time at which each check started, with its slug.
    QList<QPair<QString, std::int64_t>> checkStarts;
    // Rows held per slug after the writes and clears so far; a test may also seed it. Nothing is
    // merged by id, so the size counts rows written, duplicates included.
    QHash<QString, QList<ChatMessageModel>> cached;

    // Also the answer for a slug that has no entry in the check script, which is why removing an
    // entry makes the next check report changes.
    static BackgroundFetch<MessageCheckResult> changed() {
        MessageCheckResult result;
        result.check.needToSync = true;
        return BackgroundFetched<MessageCheckResult>{result};
    }
    // Sets the flag to false outright, so the answer does not depend on the model's default.
    static BackgroundFetch<MessageCheckResult> unchanged() {
        MessageCheckResult result;
        result.check.needToSync = false;
        return BackgroundFetched<MessageCheckResult>{result};
    }
    // Sets only the reset flag and leaves needToSync at its default, so a test using this answer
    // shows how the reset itself is handled.
    static BackgroundFetch<MessageCheckResult> resetCheck() {
        MessageCheckResult result;
        result.check.reset = true;
        return BackgroundFetched<MessageCheckResult>{result};
    }

    // Notes the number of rows, not their ids: three rows for "s" give "cache:s:3". The rows go
    // behind those already held, so replacing a conversation takes a clear first.
    QCoro::Task<void> cacheMessages(QList<ChatMessageModel> messages, QString slug) override {
        calls.append(QStringLiteral("cache:%1:%2").arg(slug).arg(messages.size()));
        cached[slug].append(messages);
        co_return;
    }
    // Drops the rows but leaves the scripted cursor in place. Its "clear:" prefix differs from
    // "clearCursor:", so a test can check the order of the two steps.
    QCoro::Task<void> clearCachedConversation(QString slug) override {
        calls.append(QStringLiteral("clear:") + slug);
        cached.remove(slug);
        co_return;
    }
    // This read is not recorded: a catch-up that ends for want of a cursor leaves the call list
    // empty.
    QCoro::Task<std::optional<MessageCursor>> getCachedMessageCursor(QString slug) override {
        const auto it = cursors.constFind(slug);
        // The second arm names the optional type because std::nullopt and a bare cursor have no
        // common type for the conditional.
        co_return it == cursors.cend() ? std::nullopt : std::optional<MessageCursor>(*it);
    }
    // The entry shows updatedSince alone, so a move of sinceId cannot be seen in the call list.
    // The cursor is not written back either: after a run that stores T2, the next run still reads
    // the scripted T0.
    QCoro::Task<void> persistMessageSyncCursor(MessageCursor cursor, QString slug) override {
        calls.append(QStringLiteral("persist:%1:%2").arg(slug, cursor.updatedSince));
        co_return;
    }
    // Adds the entry only; getCachedMessageCursor goes on returning the scripted cursor
    // afterwards.
    QCoro::Task<void> clearMessageSyncCursor(QString slug) override {
        calls.append(QStringLiteral("clearCursor:") + slug);
        co_return;
    }
    QCoro::Task<BackgroundFetch<MessageListResponse>>
    fetchNewestPageInBackground(QString slug) override {
        calls.append(QStringLiteral("newest:") + slug);
        const auto it = newestPages.constFind(slug);
        // The default is wrapped in the full BackgroundFetch type so that both arms of the
        // conditional agree.
        co_return it == newestPages.cend()
            ? BackgroundFetch<MessageListResponse>(BackgroundFetched<MessageListResponse>{})
            : *it;
    }
    // Works in three steps whose order matters to the tests: record the start, wait, then look up
    // the answer. The slug is taken by value, so it lives in the coroutine and is still valid
    // after the wait.
    QCoro::Task<BackgroundFetch<MessageCheckResult>>
    checkMessagesInBackground(std::optional<QString> since, QString slug) override {
        Q_UNUSED(since);
        calls.append(QStringLiteral("check:") + slug);
        // Taken before the wait, so it is the time the check began. With a delay of 1000, checks
        // that run one after another show starts 1000 apart.
        checkStarts.append({slug, time_.elapsedMs()});
        if (checkDelayMs > 0) {
            QCoro::Task<void> waiting = delay(time_, checkDelayMs);
            co_await waiting;
        }
        // Looked up after the wait, so a script entry changed while the check is pending decides
        // its answer.
        const auto it = checks.constFind(slug);
        co_return it == checks.cend() ? changed() : *it;
    }
    // Hands out the scripted pages front to back, one per call. The since value goes into the
    // entry, as in "sync:s:T1", which lets a test see that each request continues from the cursor
    // of the page before; sinceId is left out.
    QCoro::Task<BackgroundFetch<MessageSyncResponseModel>>
    syncMessagesInBackground(QString slug, std::optional<QString> since,
                             std::optional<QString> sinceId) override {
        Q_UNUSED(sinceId);
        calls.append(QStringLiteral("sync:%1:%2").arg(slug, since.value_or(QString())));
        // The index operator adds an empty queue for an unscripted slug, so that slug and one
        // whose pages are used up take the same path below. Nothing suspends while the reference
        // is held.
        auto& pages = syncPages[slug];
        if (pages.empty()) {
            co_return BackgroundFetched<MessageSyncResponseModel>{};
        }
        // Copied before the pop, because pop_front destroys the element that front refers to.
        BackgroundFetch<MessageSyncResponseModel> page = pages.front();
        pages.pop_front();
        co_return page;
    }

    // ---- not used by the catch-up ----
    QCoro::Task<Result<MessageListResponse>>
    getMessageList(std::optional<QString>, std::optional<int>, std::optional<int>,
                   std::optional<QString>, std::optional<QString>, std::optional<QString>, bool,
                   QStringList) override {
        // Methods of this kind report a failure and add nothing to the call list, so code that
        // comes to depend on one gets a failed result instead of plausible data.
        co_return unused<MessageListResponse>();
    }
    QCoro::Task<Result<MessageListResponse>> getMessageWindowPage(QString, std::optional<int>,
                                                                  std::optional<int>,
                                                                  std::optional<QString>) override {
        co_return unused<MessageListResponse>();
    }
    QCoro::Task<QList<ChatMessageModel>> getCachedMessages(std::optional<QString>, int, QString,
                                                           std::optional<QDateTime>) override {
        // Cache reads outside the protocol come back empty even when rows were stored through
        // cacheMessages; tests read the cached table directly.
        co_return {};
    }
    // Unlike cacheMessages, this drops its input: neither the rows nor the call list change.
    QCoro::Task<void> cacheReconciledMessage(ChatMessageModel, QString) override { co_return; }
    QCoro::Task<Result<MessageCheckResult>> checkMessages(std::optional<QString>,
                                                          QString) override {
        co_return unused<MessageCheckResult>();
    }
    QCoro::Task<Result<bool>> sendMessageCheck(std::optional<QString>, QString,
                                               std::optional<QString>) override {
        co_return unused<bool>();
    }
    QCoro::Task<Result<MessageSyncResponseModel>> syncMessages(int, std::optional<QString>, QString,
                                                               std::optional<QString>) override {
        co_return unused<MessageSyncResponseModel>();
    }
    void dispose() override {}
    QCoro::Task<Result<ChatMessageModel>> sendMessage(std::optional<int>, QString, MessageType,
                                                      std::optional<QString>, QString,
                                                      std::optional<QStringList>,
                                                      std::optional<QStringList>) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<ChatMessageModel>> editMessage(QString, QString, std::optional<QStringList>,
                                                      QString,
                                                      std::optional<QStringList>) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<ChatMessageModel>> getMessageDetail(QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<ChatMessageModel>> seeMoreMessage(QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<bool>> deleteMessage(QString) override { co_return unused<bool>(); }
    QCoro::Task<Result<QStringList>> deleteMessagesBulk(QStringList) override {
        co_return unused<QStringList>();
    }
    QCoro::Task<Result<ChatMessageModel>> forwardMessage(QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<QStringList>> forwardMessagesBulk(QStringList, QString) override {
        co_return unused<QStringList>();
    }
    QCoro::Task<Result<ChatMessageModel>> reactMessage(QString, QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<ChatMessageModel>> removeReaction(QString, QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<void> cacheReaction(bool, QString, QString, QString, QString) override {
        co_return;
    }
    QCoro::Task<Result<BuzzResult>> buzzMessage(QString, QStringList) override {
        co_return unused<BuzzResult>();
    }
    QCoro::Task<Result<bool>> seenMessage(QString, std::optional<QString>, QDateTime,
                                          QString) override {
        co_return unused<bool>();
    }
    QCoro::Task<void> cacheSeenBy(QStringList, SeenBy, QString) override { co_return; }
    void confirmSeenAck(QStringList) override {}
    QCoro::Task<Result<CommentResponse>> createComment(QString, QString, QString) override {
        co_return unused<CommentResponse>();
    }
    QCoro::Task<Result<CommentResponse>> editComment(QString, QString, QString) override {
        co_return unused<CommentResponse>();
    }
    QCoro::Task<Result<CommentResponse>> reactComment(QString, QString, QString) override {
        co_return unused<CommentResponse>();
    }
    QCoro::Task<Result<std::optional<CommentResponse>>> removeCommentReact(QString, QString,
                                                                           QString) override {
        co_return unused<std::optional<CommentResponse>>();
    }
    QCoro::Task<Result<bool>> deleteComment(QString, QString) override { co_return unused<bool>(); }
    QCoro::Task<Result<QList<CommentResponse>>> getComments(QString, QString) override {
        co_return unused<QList<CommentResponse>>();
    }
    QCoro::Task<Result<bool>> startAutoDelete(QString) override { co_return unused<bool>(); }
    QCoro::Task<Result<bool>> autoDelete(QString) override { co_return unused<bool>(); }
    QCoro::Task<Result<QList<EditLogEntry>>> getEditLogs(QString) override {
        co_return unused<QList<EditLogEntry>>();
    }
    QCoro::Task<QList<ChatMessage>> getPendingSends(std::optional<QString>, QString, QString,
                                                    QString) override {
        co_return {};
    }
    QCoro::Task<void> savePendingSend(ChatMessage, QString) override { co_return; }
    QCoro::Task<void> removePendingSend(QString) override { co_return; }
    QCoro::Task<void> warmMemberDirectory(QString) override { co_return; }
    // Passes the rows through unchanged, so nothing is added or lost on the way from a page to the
    // code that receives it.
    QCoro::Task<QList<ChatMessageModel>> hydrateMessages(QList<ChatMessageModel> messages,
                                                         QString) override {
        co_return messages;
    }
    QCoro::Task<QList<ChatMessage>> hydrateMessages(QList<ChatMessage> messages, QString) override {
        co_return messages;
    }
    QCoro::Task<std::optional<MemberIdentity>> resolveMember(QString, QString) override {
        co_return std::nullopt;
    }
    // Returns a reference to a member, valid only as long as this repository lives.
    MemberDirectoryRefreshes& directoryRefreshes() override { return refreshes_; }
    QCoro::Task<Result<QList<MentionableUser>>> getMentionableUsers(QString) override {
        co_return unused<QList<MentionableUser>>();
    }
    QCoro::Task<QList<MentionableUser>> getCachedMentionableUsers(QString) override {
        co_return {};
    }
    QCoro::Task<std::optional<MentionableUsersCursor>>
    getCachedMentionableUsersCursor(QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<Result<bool>> sendMentionableUsersCheck(std::optional<QString>, QString,
                                                        std::optional<QString>) override {
        co_return unused<bool>();
    }
    QCoro::Task<Result<QList<MentionableUser>>>
    applyMentionableUsersCheckResult(MentionableUsersCheckResult, QString) override {
        co_return unused<QList<MentionableUser>>();
    }
    QCoro::Task<Result<ChatMessageModel>> pinMessage(QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<ChatMessageModel>> unpinMessage(QString, QString) override {
        co_return unused<ChatMessageModel>();
    }
    QCoro::Task<Result<MessageListResponse>> getPinnedMessages(int, QString) override {
        co_return unused<MessageListResponse>();
    }
    QCoro::Task<std::optional<PinnedMessagesPage>> getCachedPinnedMessages(std::optional<QString>,
                                                                           QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> getPinnedMessagesCursor(QString) override {
        co_return std::nullopt;
    }
    QCoro::Task<void> savePinnedMessagesCursor(QString, QString) override { co_return; }
    QCoro::Task<void> removeCachedPinnedMessage(QString, QString) override { co_return; }
    QCoro::Task<Result<PinnedMessagesCheckResult>> checkPinnedMessages(std::optional<QString>,
                                                                       QString) override {
        co_return unused<PinnedMessagesCheckResult>();
    }
    QCoro::Task<Result<bool>> sendPinnedListCheck(std::optional<QString>, QString,
                                                  std::optional<QString>) override {
        co_return unused<bool>();
    }
    QCoro::Task<Result<std::optional<PinnedMessagesPage>>>
    syncPinnedMessages(std::optional<QString>, std::optional<QString>, QString) override {
        co_return unused<std::optional<PinnedMessagesPage>>();
    }

private:
    // T appears only in the return type and cannot be deduced, so each caller names it. The
    // Failure converts to a Result of that type.
    template <class T> static Result<T> unused() {
        return Failure{.message = QStringLiteral("not used by the catch-up")};
    }

    VirtualTimeSource& time_;
    MemberDirectoryRefreshes refreshes_;
};
