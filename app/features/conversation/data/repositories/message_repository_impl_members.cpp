// The member directory (names and avatars filled into messages) and the mentionable

#include "core/logging/exception_text.h"
// users' check-then-sync.
#include "features/conversation/data/repositories/message_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"

#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Converts row by row in the given order. Rows with isRemoved set aren't filtered here, so a
// caller that wants them left out has to do that first.
QList<MentionableUser> toEntities(const QList<MentionableUserModel>& users) {
    QList<MentionableUser> entities;
    entities.reserve(users.size());
    for (const MentionableUserModel& user : users) {
        entities.append(user.toEntity());
    }
    return entities;
}

// Hands a finished load to everyone waiting for it.
struct MentionableLoadAwaiter {
    // Owns the load while the caller is suspended. The two pointers below point into that same
    // object and would dangle if the last other owner let go of it first.
    std::shared_ptr<void> keep;
    std::optional<Result<QList<MentionableUser>>>* result;
    std::vector<std::coroutine_handle<>>* waiters;

    // A load can be finished by the time it is awaited, because its coroutine starts running as
    // soon as it is called. The waiter then goes straight on; suspending would leave it in a list
    // that has already been worked through.
    bool await_ready() const noexcept { return result->has_value(); }
    // Only stores the handle. runMentionableLoad resumes it later, after it has set the result.
    void await_suspend(std::coroutine_handle<> handle) { waiters->push_back(handle); }
    // Needs a result to be present, which holds on both ways in: await_ready saw one, or the load
    // stored it before resuming. Each waiter gets its own copy, as several may share the load.
    Result<QList<MentionableUser>> await_resume() const { return **result; }
};

} // namespace

// ---- the directory ----

QCoro::Task<MemberDirectory> MessageRepositoryImpl::memberDirectory(QString slug) {
    // Read before the wait, so the memo's age counts from the start of the read and not from its
    // end.
    const QDateTime now = time_.now();
    // The memo holds one conversation, so asking for another slug replaces it. The age comes in
    // milliseconds and is multiplied by 1000 to match the limit: 1500 ms is compared as 1500000.
    // An age equal to the limit counts as expired.
    if (directoryMemo_ && directoryMemo_->slug == slug &&
        directoryMemo_->builtAt.msecsTo(now) * 1000 < directoryMemoMicros) {
        MemberDirectory memo = directoryMemo_->directory;
        co_return memo;
    }
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<QList<MentionableUserModel>> reading = storedOrUnstoredMembers(slug);
    const QList<MentionableUserModel> users = co_await reading;
    MemberDirectory directory;
    for (const MentionableUserModel& user : users) {
        // A repeated id: the later row wins.
        directory.insert(user.id, MemberIdentity{user.id, user.name, user.profile});
    }
    // The directory built from the local list is still good for the caller, but the memo and the
    // heal belong to the repository and must be left alone from here on.
    if (!alive) {
        co_return directory;
    }
    directoryMemo_ = DirectoryMemo{directory, now, slug};
    // The caller isn't kept waiting for the heal: it gets the empty directory now, and readers
    // learn of a filled one through the announcement. The empty directory is memoised as well, so
    // repeated calls don't read the store each time.
    if (directory.isEmpty()) {
        maybeAutoHealDirectory(slug);
    }
    co_return directory;
}

// Must follow a change to the stored members; otherwise messages would go on being hydrated from
// the old names until the memo expires. A memo for another slug is kept.
void MessageRepositoryImpl::invalidateMemberDirectory(const QString& slug) {
    if (directoryMemo_ && directoryMemo_->slug == slug) {
        directoryMemo_.reset();
    }
}

void MessageRepositoryImpl::maybeAutoHealDirectory(const QString& slug) {
    if (directoryHeals_.contains(slug)) {
        return;
    }
    // Entered before the start because the heal begins running inside the call and removes the
    // entry at its end. In the other order, a heal that finished at once would leave its slug
    // behind and block later ones.
    directoryHeals_.insert(slug);
    // Runs on its own; the entry is removed when it ends.
    autoHealDirectory(slug);
}

// Loads the member list after an empty directory was found, then tells the listeners. It goes
// through getMentionableUsers, so it joins a load that is already running for the slug instead of
// starting a second one.
QCoro::Task<void> MessageRepositoryImpl::autoHealDirectory(QString slug) {
    // Nobody awaits this: the repository (and what it holds) stays alive until it ends,
    // even when its provider is disposed meanwhile; `alive` then stops the work.
    const std::shared_ptr<MessageRepositoryImpl> self = weak_from_this().lock();
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<Result<QList<MentionableUser>>> loading = getMentionableUsers(slug);
        const Result<QList<MentionableUser>> result = co_await loading;
        if (!alive) {
            co_return;
        }
        if (const Failure* failure = result.failure()) {
            devLogAs<MessageRepositoryImpl>(
                QStringLiteral("auto-heal member directory failed for ") + slug +
                QStringLiteral(": ") + failure->message);
        } else if (!result.success()->data.isEmpty()) {
            // The memo has to go before the announcement: a listener that reads the directory
            // again straight away would otherwise get the empty one back. An empty list isn't
            // announced, as it would only send such a listener back to an empty directory and a
            // new heal.
            invalidateMemberDirectory(slug);
            directoryRefreshes_->announce(slug);
        }
    } catch (...) {
        if (!alive) {
            co_return;
        }
        devLogAs<MessageRepositoryImpl>(QStringLiteral("auto-heal member directory threw for ") +
                                        slug + QStringLiteral(" - ") +
                                        exceptionText(std::current_exception()));
    }
    // Reached after success, refusal and exception alike, so a failed heal can be tried again the
    // next time the directory turns out empty. The early returns skip it because the repository is
    // being given up.
    directoryHeals_.remove(slug);
}

// Makes sure that a later memberDirectory call finds rows. When rows exist it does nothing, and it
// doesn't check whether they are current. Otherwise it runs a load for its side effect of storing
// the list; the Result is dropped, and exceptions end in the log.
QCoro::Task<void> MessageRepositoryImpl::warmMemberDirectory(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<QList<MentionableUserModel>> reading = storedOrUnstoredMembers(slug);
        const QList<MentionableUserModel> cached = co_await reading;
        if (!alive || !cached.isEmpty()) {
            co_return;
        }
        QCoro::Task<Result<QList<MentionableUser>>> loading = getMentionableUsers(slug);
        co_await loading;
    } catch (...) {
        devLog(QStringLiteral("MessageRepository: member directory warm-up failed for ") + slug +
               QStringLiteral(" - ") + exceptionText(std::current_exception()));
    }
}

MemberDirectoryRefreshes& MessageRepositoryImpl::directoryRefreshes() {
    return *directoryRefreshes_;
}

QCoro::Task<std::optional<MemberIdentity>> MessageRepositoryImpl::resolveMember(QString slug,
                                                                                QString userId) {
    QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
    const MemberDirectory directory = co_await reading;
    const auto it = directory.constFind(userId);
    // A member without a name counts as unknown, so a caller that gets a value can rely on a name
    // being there. A missing avatar doesn't matter.
    if (it == directory.cend() || it->name.isEmpty()) {
        co_return std::nullopt;
    }
    co_return *it;
}

// ---- hydration ----

MemberIdentity MessageRepositoryImpl::identityFor(const QString& userId,
                                                  const MemberIdentity* directoryEntry,
                                                  const std::optional<MemberIdentity>& ownEntry) {
    // The directory comes before the data carried by the message, so a renamed member appears
    // under the new name in old messages too. An entry without a name is passed over as a whole,
    // together with its avatar. If neither source has a name, the result is the bare id with an
    // empty name.
    if (directoryEntry && !directoryEntry->name.isEmpty()) {
        return *directoryEntry;
    }
    if (ownEntry && !ownEntry->name.isEmpty()) {
        return *ownEntry;
    }
    return MemberIdentity{userId, QString(), std::nullopt};
}

QString MessageRepositoryImpl::senderAvatarFor(const MemberDirectory& directory,
                                               const ChatMessage& message,
                                               std::optional<QString>* avatar) {
    // Here the message's own avatar wins, the reverse of identityFor; the directory only fills a
    // gap. An empty string counts as a gap just like a missing value.
    if (message.senderAvatar && !message.senderAvatar->isEmpty()) {
        *avatar = message.senderAvatar;
    } else if (const auto it = directory.constFind(message.senderId);
               it != directory.cend() && it->profile && !it->profile->isEmpty()) {
        *avatar = it->profile;
    } else {
        *avatar = message.senderAvatar;
    }
    // The avatar goes out in two forms: through the pointer as an optional that keeps "absent" and
    // "empty" apart, and as a return value where both are an empty string. hydrateMessage needs
    // the first form to compare with the original.
    return avatar->value_or(QString());
}

// The id list decides who appears and in what order; `own` merely adds details. With ids a and b,
// an own entry for b with a seen time, and a directory that knows a, the result is a without a
// time, then b with its time. Own entries whose id isn't listed are dropped.
QList<SeenBy> MessageRepositoryImpl::resolveAudience(const QList<SeenBy>& own,
                                                     const MemberDirectory& directory,
                                                     const QStringList& ids) {
    QList<SeenBy> readers;
    if (ids.isEmpty()) {
        return readers;
    }
    QHash<QString, SeenBy> byId;
    for (const SeenBy& entry : own) {
        byId.insert(entry.userId, entry);
    }
    readers.reserve(ids.size());
    for (const QString& id : ids) {
        const auto ownIt = byId.constFind(id);
        std::optional<MemberIdentity> ownEntry;
        if (ownIt != byId.cend()) {
            ownEntry = MemberIdentity{id, ownIt->name, ownIt->profile};
        }
        const auto dirIt = directory.constFind(id);
        const MemberIdentity identity =
            identityFor(id, dirIt != directory.cend() ? &*dirIt : nullptr, ownEntry);
        // The seen time can come only from the message's own entry, because the directory knows
        // people and not what they have read. An id without an own entry is still listed, just
        // without a time.
        readers.append(SeenBy{id, identity.name, identity.profile,
                              ownIt != byId.cend() ? ownIt->seenTime : std::nullopt});
    }
    return readers;
}

// Expands a shortened id to the full member id. With the members ab12 and cd34, "ab..." loses its
// dots and becomes ab12. If ab99 were a member too, the prefix would fit both and "ab..." would
// come back unchanged. An id that is already a key is returned at once.
QString MessageRepositoryImpl::fullMemberId(const MemberDirectory& directory, const QString& id) {
    if (id.isEmpty() || directory.contains(id)) {
        return id;
    }
    static const QRegularExpression trailingDots(QStringLiteral("\\.+$"));
    QString prefix = id;
    prefix.remove(trailingDots);
    // An id made up of dots leaves an empty prefix, which each key starts with, so a conversation
    // with a single member would match by accident. A prefix of 36 characters or more is not
    // treated as shortened.
    if (prefix.isEmpty() || prefix.size() >= 36) {
        return id;
    }
    std::optional<QString> match;
    for (auto it = directory.cbegin(); it != directory.cend(); ++it) {
        if (it.key().startsWith(prefix)) {
            // A second hit makes the prefix ambiguous. Giving back the original id leaves the
            // mention unresolved, which is better than naming the wrong person.
            if (match) {
                return id;
            }
            match = it.key();
        }
    }
    return match.value_or(id);
}

// Follows the ids found in the message body, in their order. Each is expanded first, and the
// expanded id is used for both lookups and for the result, so a shortened id in the text ends up
// as a mention with the full one. An id that nobody knows stays in the list with an empty name.
QList<MessageMention> MessageRepositoryImpl::resolveMentions(const QList<MessageMention>& own,
                                                             const MemberDirectory& directory,
                                                             const QStringList& bodyIds) {
    QList<MessageMention> mentions;
    if (bodyIds.isEmpty()) {
        return mentions;
    }
    QHash<QString, MessageMention> byId;
    for (const MessageMention& mention : own) {
        byId.insert(mention.userId, mention);
    }
    mentions.reserve(bodyIds.size());
    for (const QString& bodyId : bodyIds) {
        const QString id = fullMemberId(directory, bodyId);
        const auto ownIt = byId.constFind(id);
        std::optional<MemberIdentity> ownEntry;
        if (ownIt != byId.cend()) {
            ownEntry = MemberIdentity{id, ownIt->name, ownIt->profile};
        }
        const auto dirIt = directory.constFind(id);
        const MemberIdentity identity =
            identityFor(id, dirIt != directory.cend() ? &*dirIt : nullptr, ownEntry);
        mentions.append(MessageMention{id, identity.name, identity.profile});
    }
    return mentions;
}

QList<MessageReaction>
MessageRepositoryImpl::resolveReactions(const MemberDirectory& directory,
                                        const QList<MessageReaction>& reactions) {
    QList<MessageReaction> resolved;
    resolved.reserve(reactions.size());
    for (const MessageReaction& reaction : reactions) {
        std::optional<MemberIdentity> ownEntry;
        // The message's own entry is given no avatar here, even if the reaction has one; that
        // avatar is brought back below.
        if (reaction.name) {
            ownEntry = MemberIdentity{reaction.userId, *reaction.name, std::nullopt};
        }
        const auto dirIt = directory.constFind(reaction.userId);
        const MemberIdentity identity =
            identityFor(reaction.userId, dirIt != directory.cend() ? &*dirIt : nullptr, ownEntry);
        MessageReaction copy = reaction;
        copy.name = identity.name;
        // Keeps the reaction's avatar when the chosen identity has none. Without this, a reaction
        // named from its own data, or a member without a picture, would lose the avatar that came
        // with the message.
        copy.profile = identity.profile ? identity.profile : reaction.profile;
        resolved.append(copy);
    }
    return resolved;
}

namespace {

// True when hydration would have nothing to look up: no ids, no reactions, no quoted message, and
// an avatar that senderAvatarFor left as it was. Any new field that hydrateMessage fills in must
// be added here as well, or messages with nothing else to resolve would skip it.
template <typename Message>
bool needsNoHydration(const Message& message, const std::optional<QString>& avatar) {
    return message.seenUserIds.isEmpty() && message.unseenUserIds.isEmpty() &&
           message.bodyMentionIds.isEmpty() && message.reactions.isEmpty() && !message.replyTo &&
           avatar == message.senderAvatar;
}

} // namespace

// Works on values and waits for nothing: directory in, filled message out, with the original
// untouched. The avatar is worked out first because the shortcut below depends on whether it
// changed.
ChatMessage MessageRepositoryImpl::hydrateMessage(const MemberDirectory& directory,
                                                  const ChatMessage& message) {
    std::optional<QString> avatar;
    senderAvatarFor(directory, message, &avatar);
    if (needsNoHydration(message, avatar)) {
        return message;
    }
    ChatMessage copy = message;
    copy.senderAvatar = avatar;
    copy.seenBy = resolveAudience(message.seenBy, directory, message.seenUserIds);
    copy.unseenBy = resolveAudience(message.unseenBy, directory, message.unseenUserIds);
    copy.mentions = resolveMentions(message.mentions, directory, message.bodyMentionIds);
    copy.reactions = resolveReactions(directory, message.reactions);
    // The quoted message is hydrated by the same rules, and so is one that it quotes in turn,
    // until a message without a reply is reached. The result goes into a new object, since the old
    // one is held by pointer and may be shared with other messages.
    if (message.replyTo) {
        copy.replyTo =
            std::make_shared<const ChatMessage>(hydrateMessage(directory, *message.replyTo));
    }
    return copy;
}

ChatMessageModel MessageRepositoryImpl::hydrateMessage(const MemberDirectory& directory,
                                                       const ChatMessageModel& message) {
    // The copy preserves what the model has beyond a ChatMessage, and only the base part is then
    // overwritten. The cast of the argument matters: it selects the other overload, while passing
    // the model as it is would call this function again without end.
    ChatMessageModel copy = message;
    // Same fields; the model keeps its raw JSON.
    static_cast<ChatMessage&>(copy) =
        hydrateMessage(directory, static_cast<const ChatMessage&>(message));
    return copy;
}

QList<ChatMessageModel>
MessageRepositoryImpl::hydrateIdentities(const MemberDirectory& directory,
                                         const QList<ChatMessageModel>& messages) {
    if (messages.isEmpty()) {
        return messages;
    }
    QList<ChatMessageModel> hydrated;
    hydrated.reserve(messages.size());
    for (const ChatMessageModel& message : messages) {
        hydrated.append(hydrateMessage(directory, message));
    }
    return hydrated;
}

QCoro::Task<QList<ChatMessageModel>>
MessageRepositoryImpl::hydrateMessages(QList<ChatMessageModel> messages, QString slug) {
    // Stops before the directory is read, because reading it for an empty page could start a heal
    // for nothing.
    if (messages.isEmpty()) {
        co_return messages;
    }
    // One directory serves the whole page, so all its messages show the same names even if the
    // member list changes meanwhile.
    QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
    const MemberDirectory directory = co_await reading;
    co_return hydrateIdentities(directory, messages);
}

QCoro::Task<QList<ChatMessage>> MessageRepositoryImpl::hydrateMessages(QList<ChatMessage> messages,
                                                                       QString slug) {
    if (messages.isEmpty()) {
        co_return messages;
    }
    QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
    const MemberDirectory directory = co_await reading;
    QList<ChatMessage> hydrated;
    hydrated.reserve(messages.size());
    for (const ChatMessage& message : messages) {
        hydrated.append(hydrateMessage(directory, message));
    }
    co_return hydrated;
}

// Adds names to a successful reply and hands a failure back. It catches nothing itself;
// hydrateGuarded wraps it for the actions that must not throw.
QCoro::Task<Result<ChatMessageModel>>
MessageRepositoryImpl::hydrateResult(Result<ChatMessageModel> result, QString slug) {
    if (result.isFailure()) {
        co_return result;
    }
    QCoro::Task<MemberDirectory> reading = memberDirectory(slug);
    const MemberDirectory directory = co_await reading;
    co_return Success<ChatMessageModel>{hydrateMessage(directory, result.success()->data)};
}

// ---- mentionable users ----

QCoro::Task<Result<QList<MentionableUser>>>
MessageRepositoryImpl::getMentionableUsers(QString slug) {
    // Callers asking for the same slug at the same time share one load, so a check or a full fetch
    // runs once and its result goes to all of them. A lookup without an entry gives a null
    // pointer, which means that this caller has to start the load.
    std::shared_ptr<MentionableLoad> load = mentionableInFlight_.value(slug);
    if (!load) {
        load = std::make_shared<MentionableLoad>();
        // Registered before the run starts, since the run removes the entry when it ends and may
        // end within the call. Registered afterwards, a finished load would stay in the table and
        // its old result would be served again and again.
        mentionableInFlight_.insert(slug, load);
        // Runs on its own and wakes every caller that shares it when it ends.
        runMentionableLoad(slug, load);
    }
    MentionableLoadAwaiter waiting{load, &load->result, &load->waiters};
    Result<QList<MentionableUser>> result = co_await waiting;
    co_return result;
}

QCoro::Task<void> MessageRepositoryImpl::runMentionableLoad(QString slug,
                                                            std::shared_ptr<MentionableLoad> load) {
    // As autoHealDirectory: nobody owns this run but its waiters.
    const std::shared_ptr<MessageRepositoryImpl> self = weak_from_this().lock();
    const LifetimeToken alive = lifetime_.token();
    std::optional<Result<QList<MentionableUser>>> outcome;
    try {
        QCoro::Task<Result<QList<MentionableUser>>> resolving = resolveMentionableUsers(slug);
        outcome = co_await resolving;
    } catch (...) {
        // The exception becomes an ordinary outcome because the waiters depend on one: leaving
        // this coroutine without setting a result would keep them suspended for good.
        const std::exception_ptr error = std::current_exception();
        devLog(QStringLiteral("MessageRepository: Unexpected error in mentionable sync - ") +
               exceptionText(error));
        outcome = Failure{ExceptionHandler::handleException(error), error};
    }
    // Cleared before the waiters wake, so one that asks again at once starts a new load instead of
    // joining this finished one. The comparison ensures that a run removes its own entry and not
    // that of a later load for the slug.
    if (alive && mentionableInFlight_.value(slug) == load) {
        mentionableInFlight_.remove(slug);
    }
    // Must be set before the loop below, as await_resume reads it without a check.
    load->result = std::move(outcome);
    // Moved to a local first: resuming runs foreign code right here, and the loop must not go over
    // a vector that such code could reach through the load.
    const std::vector<std::coroutine_handle<>> waiters = std::move(load->waiters);
    load->waiters.clear();
    for (const std::coroutine_handle<> waiter : waiters) {
        waiter.resume();
    }
}

// Decides how to bring the member list up to date. Without a cursor it fetches the full list; with
// one it asks the server whether anything changed, and then reloads, drains the changes or serves
// what is stored. A failed check or an exception ends in serving stored rows, so a lost connection
// doesn't empty the list.
QCoro::Task<Result<QList<MentionableUser>>>
MessageRepositoryImpl::resolveMentionableUsers(QString slug) {
    // Taken before the first wait: after it the repository may be gone.
    const LifetimeToken alive = lifetime_.token();
    std::optional<MentionableUsersCursor> cursor;
    try {
        QCoro::Task<std::optional<MentionableUsersCursor>> reading =
            mentionableLocal_->getCursor(slug);
        cursor = co_await reading;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        if (!cursor) {
            // Rows that couldn't be written are kept in memory and have no cursor. Serving them
            // here avoids fetching the full list again on each call while the store won't take it.
            if (const auto unstored = unstoredMembers_.constFind(slug);
                unstored != unstoredMembers_.cend()) {
                co_return Success<QList<MentionableUser>>{toEntities(*unstored)};
            }
            QCoro::Task<Result<QList<MentionableUser>>> reloading = fullListColdLoad(slug);
            Result<QList<MentionableUser>> result = co_await reloading;
            co_return result;
        }
        QCoro::Task<Result<MentionableUsersCheckResponseModel>> checking =
            remote_->checkMentionableUsers(cursor->updatedSince, slug);
        const Result<MentionableUsersCheckResponseModel> check = co_await checking;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        if (const Failure* failure = check.failure()) {
            devLog(QStringLiteral("MessageRepository: mentionable check failed - ") +
                   failure->message);
        } else {
            const MentionableUsersCheckResult reply = check.success()->data.toEntity();
            if (reply.reset) {
                // Cleared before the reload, so that if the reload fails the outdated cursor isn't
                // used for the next check. Without a cursor the next call goes for the full list.
                QCoro::Task<void> clearing = mentionableLocal_->clearSyncCursor(slug);
                co_await clearing;
                if (!alive) {
                    co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
                }
                QCoro::Task<Result<QList<MentionableUser>>> reloading = fullListColdLoad(slug);
                Result<QList<MentionableUser>> result = co_await reloading;
                co_return result;
            }
            if (reply.hasChangesSince(cursor->updatedSince)) {
                QCoro::Task<Result<QList<MentionableUser>>> draining =
                    drainMentionableUsersDelta(slug, *cursor);
                Result<QList<MentionableUser>> result = co_await draining;
                co_return result;
            }
        }
    } catch (...) {
        devLog(QStringLiteral("MessageRepository: Unexpected error in mentionable sync - ") +
               exceptionText(std::current_exception()));
    }
    // Asked again because the catch above may have been entered after a wait, with the repository
    // gone. The serving step follows the handler and isn't part of it, since C++ doesn't allow
    // co_await inside a catch block.
    if (!alive) {
        co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
    }
    QCoro::Task<Result<QList<MentionableUser>>> serving = serveCacheOrFullList(slug);
    Result<QList<MentionableUser>> result = co_await serving;
    co_return result;
}

// Fetches the changes since the cursor page by page and writes each page to the store as it
// arrives. The new cursor is saved only after the last page. Starting at t1, a page that returns
// t2 with more to come leads to a request from t2; if that one returns t3 and is the last, t3 is
// saved.
QCoro::Task<Result<QList<MentionableUser>>>
MessageRepositoryImpl::drainMentionableUsersDelta(QString slug, MentionableUsersCursor cursor) {
    const LifetimeToken alive = lifetime_.token();
    const QDateTime cachedAt = time_.now();
    std::optional<QString> since = cursor.updatedSince;
    std::optional<QString> sinceId = cursor.sinceId;
    // Kept apart from the request values above: those move on only while another page is due,
    // whereas these also remember the position given by the last page, which is the one to be
    // saved.
    std::optional<QString> lastNextSince;
    std::optional<QString> lastNextSinceId;
    int pages = 0;
    bool more = true;
    // The cap bounds the work if the server keeps announcing further pages.
    while (more && pages < mentionableDrainPageCap) {
        QCoro::Task<Result<MentionableUsersSyncResponseModel>> fetching =
            remote_->syncMentionableUsers(sinceId, slug, since);
        const Result<MentionableUsersSyncResponseModel> result = co_await fetching;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        ++pages;
        if (const Failure* failure = result.failure()) {
            devLog(QStringLiteral("MessageRepository: mentionable sync page failed - ") +
                   failure->message);
            // Pages already written stay, but the cursor hasn't moved, so the next sync starts
            // from the old position and receives them again. Nothing is lost that way, whereas a
            // cursor saved for a half-finished run could skip rows.
            QCoro::Task<Result<QList<MentionableUser>>> serving = serveCacheOrFullList(slug);
            Result<QList<MentionableUser>> served = co_await serving;
            co_return served;
        }
        const MentionableUsersSyncResponseModel& page = result.success()->data;
        if (page.reset) {
            QCoro::Task<void> clearing = mentionableLocal_->clearSyncCursor(slug);
            co_await clearing;
            if (!alive) {
                co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
            }
            QCoro::Task<Result<QList<MentionableUser>>> reloading = fullListColdLoad(slug);
            Result<QList<MentionableUser>> reloaded = co_await reloading;
            co_return reloaded;
        }
        QCoro::Task<void> applying =
            mentionableLocal_->reconcileMentionableUsers(cachedAt, slug, page.users);
        co_await applying;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        // The rows in the store have just changed, so a directory built before this page is out of
        // date. Doing it per page covers the early return after a later page fails.
        invalidateMemberDirectory(slug);
        if (page.nextSince) {
            lastNextSince = page.nextSince;
        }
        if (page.nextSinceId) {
            lastNextSinceId = page.nextSinceId;
        }
        // Needs both the flag and a position. With the flag alone the next request would repeat
        // the same position and get the same page again.
        more = page.hasNext && page.nextSince.has_value();
        if (more) {
            since = page.nextSince;
            sinceId = page.nextSinceId;
        }
    }
    // Still set here only when the cap ended the loop. The position reached is saved all the same,
    // so the next sync carries on from there instead of starting over.
    if (more) {
        devLog(QStringLiteral("MessageRepository: mentionable sync hit page cap (50) for ") + slug);
    }
    // If no page gave a position, the old cursor stays in place; an empty one would lose the point
    // from which changes are to be counted.
    if (lastNextSince && !lastNextSince->isEmpty()) {
        QCoro::Task<void> storing = mentionableLocal_->setSyncCursor(
            MentionableUsersCursor{*lastNextSince, lastNextSinceId.value_or(QString())}, slug);
        co_await storing;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
    }
    // Reads everything back from the store, because the pages contained just the changes while
    // callers expect the complete list.
    QCoro::Task<QList<MentionableUserModel>> reading = mentionableLocal_->getMentionableUsers(slug);
    const QList<MentionableUserModel> cached = co_await reading;
    co_return Success<QList<MentionableUser>>{toEntities(cached)};
}

// Finds the newest change among the rows and returns the server's own text for it. Dates are
// compared in parsed form, but the text is what goes back as a cursor, so no precision or format
// is lost in between. Of two rows with the same time the first one stays.
std::optional<QString>
MessageRepositoryImpl::maxRowUpdatedAtRaw(const QList<MentionableUserModel>& users) {
    std::optional<QDateTime> latest;
    std::optional<QString> text;
    for (const MentionableUserModel& user : users) {
        const QJsonValue raw = user.raw.value(QStringLiteral("updated_at"));
        // A row needs both a parsed date to compare and a text to return. Rows lacking either are
        // skipped, and if that leaves none the result is empty and the caller asks the server for
        // a starting point.
        if (!user.updatedAt || !raw.isString() || raw.toString().isEmpty()) {
            continue;
        }
        if (!latest || *user.updatedAt > *latest) {
            latest = user.updatedAt;
            text = raw.toString();
        }
    }
    return text;
}

// Gets a starting position when the rows themselves don't offer one. A refused check and a reply
// without a time both give no value, which fullListColdLoad treats as "store no cursor".
QCoro::Task<std::optional<QString>>
MessageRepositoryImpl::fetchMentionableSeedFromCheck(QString slug) {
    QCoro::Task<Result<MentionableUsersCheckResponseModel>> checking =
        remote_->checkMentionableUsers(QString::fromLatin1(mentionableSeedSince), slug);
    const Result<MentionableUsersCheckResponseModel> check = co_await checking;
    if (const auto* success = check.success()) {
        if (success->data.latestUpdatedAt && !success->data.latestUpdatedAt->isEmpty()) {
            co_return success->data.latestUpdatedAt;
        }
    }
    co_return std::nullopt;
}

// Fetches the full list, replaces the stored rows and then sets the cursor for later syncs. The
// order matters: the cursor says that the store is complete up to that time, so it may be written
// only once the rows are there.
QCoro::Task<Result<QList<MentionableUser>>> MessageRepositoryImpl::fullListColdLoad(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<Result<QList<MentionableUserModel>>> fetching = remote_->getMentionableUsers(slug);
    const Result<QList<MentionableUserModel>> result = co_await fetching;
    if (!alive) {
        co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
    }
    if (const Failure* failure = result.failure()) {
        // Falls back to stored rows or to the failure itself, but not to serveCacheOrFullList,
        // which on an empty cache without a cursor would call this method again.
        QCoro::Task<Result<QList<MentionableUser>>> serving =
            serveCachedOrFailure(slug, failure->message);
        Result<QList<MentionableUser>> served = co_await serving;
        co_return served;
    }
    const QList<MentionableUserModel> users = result.success()->data;
    std::optional<QString> seed = maxRowUpdatedAtRaw(users);
    if (!seed) {
        QCoro::Task<std::optional<QString>> seeding = fetchMentionableSeedFromCheck(slug);
        seed = co_await seeding;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
    }
    QCoro::Task<bool> replacing =
        mentionableLocal_->replaceAllForSlug(time_.now(), seed, slug, users);
    const bool replaced = co_await replacing;
    if (!alive) {
        co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
    }
    if (replaced) {
        // The store now has the rows, so the copy in memory from an earlier failed write is no
        // longer needed and would just grow old.
        unstoredMembers_.remove(slug);
        invalidateMemberDirectory(slug);
    } else {
        // Not written: what was read stays in memory, where the directory finds it.
        QList<MentionableUserModel> kept;
        MemberDirectory directory;
        for (const MentionableUserModel& user : users) {
            // Removed members are left out of the copy in memory and of the directory, as no store
            // will sort them out later. The list returned at the end is still built from the full
            // reply.
            if (!user.isRemoved) {
                kept.append(user);
                directory.insert(user.id, MemberIdentity{user.id, user.name, user.profile});
            }
        }
        unstoredMembers_.insert(slug, kept);
        // The memo is set directly from the rows at hand, so the directory has names at once
        // without another read.
        directoryMemo_ = DirectoryMemo{directory, time_.now(), slug};
    }
    // A cursor without stored rows would make later syncs ask for changes alone and never fetch
    // the rest. Clearing it keeps the next call on the full-list path, or on the rows in memory.
    if (!replaced || !seed) {
        QCoro::Task<void> clearing = mentionableLocal_->clearSyncCursor(slug);
        co_await clearing;
    } else {
        QCoro::Task<void> storing =
            mentionableLocal_->setSyncCursor(MentionableUsersCursor{*seed, QString()}, slug);
        co_await storing;
    }
    co_return Success<QList<MentionableUser>>{toEntities(users)};
}

QCoro::Task<Result<QList<MentionableUser>>>
MessageRepositoryImpl::serveCacheOrFullList(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<QList<MentionableUserModel>> reading = storedOrUnstoredMembers(slug);
    const QList<MentionableUserModel> cached = co_await reading;
    // Comes before the lifetime check because it needs nothing from the repository: rows already
    // read can be returned even if that has gone meanwhile.
    if (!cached.isEmpty()) {
        co_return Success<QList<MentionableUser>>{toEntities(cached)};
    }
    if (!alive) {
        co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
    }
    QCoro::Task<std::optional<MentionableUsersCursor>> cursorReading =
        mentionableLocal_->getCursor(slug);
    const std::optional<MentionableUsersCursor> cursor = co_await cursorReading;
    if (!alive) {
        co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
    }
    // The cursor tells two kinds of empty apart. Without one, the list was never completely
    // loaded, so it is fetched now. With one, a sync has been completed and the conversation
    // simply has no such users, which is the empty success below.
    if (!cursor) {
        QCoro::Task<Result<QList<MentionableUser>>> reloading = fullListColdLoad(slug);
        Result<QList<MentionableUser>> result = co_await reloading;
        co_return result;
    }
    co_return Success<QList<MentionableUser>>{{}};
}

// The last resort of a failed full load: old rows if there are some, otherwise a Failure with the
// server's message, or a general text if none was given. It starts no request, so it can't lead
// back into a load.
QCoro::Task<Result<QList<MentionableUser>>>
MessageRepositoryImpl::serveCachedOrFailure(QString slug, std::optional<QString> message) {
    QCoro::Task<QList<MentionableUserModel>> reading = storedOrUnstoredMembers(slug);
    const QList<MentionableUserModel> cached = co_await reading;
    if (!cached.isEmpty()) {
        co_return Success<QList<MentionableUser>>{toEntities(cached)};
    }
    co_return Failure{message.value_or(QString::fromLatin1(fetchMentionableFailed))};
}

// Returns what is at hand without asking the server; an empty list may mean that nothing has been
// loaded yet.
QCoro::Task<QList<MentionableUser>> MessageRepositoryImpl::getCachedMentionableUsers(QString slug) {
    QCoro::Task<QList<MentionableUserModel>> reading = storedOrUnstoredMembers(slug);
    const QList<MentionableUserModel> cached = co_await reading;
    co_return toEntities(cached);
}

// The one place that joins the store with the rows kept in memory. The store comes first, and
// memory counts only when the store has nothing for the slug. The directory, the warm-up and the
// fallbacks read through here, so they agree on who the members are.
QCoro::Task<QList<MentionableUserModel>>
MessageRepositoryImpl::storedOrUnstoredMembers(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    QCoro::Task<QList<MentionableUserModel>> reading = mentionableLocal_->getMentionableUsers(slug);
    QList<MentionableUserModel> cached = co_await reading;
    // The rows in memory belong to the repository, so they are looked at only if it is still
    // alive; the list read from the store is returned in either case.
    if (alive && cached.isEmpty()) {
        if (const auto unstored = unstoredMembers_.constFind(slug);
            unstored != unstoredMembers_.cend()) {
            cached = *unstored;
        }
    }
    co_return cached;
}

QCoro::Task<std::optional<MentionableUsersCursor>>
MessageRepositoryImpl::getCachedMentionableUsersCursor(QString slug) {
    QCoro::Task<std::optional<MentionableUsersCursor>> reading = mentionableLocal_->getCursor(slug);
    std::optional<MentionableUsersCursor> cursor = co_await reading;
    co_return cursor;
}

// Asks over the socket whether the list has changed. A success says that the question was sent and
// carries no answer; nothing in the store changes here. A check result that arrives by socket is
// worked in by applyMentionableUsersCheckResult.
QCoro::Task<Result<bool>>
MessageRepositoryImpl::sendMentionableUsersCheck(std::optional<QString> since, QString slug,
                                                 std::optional<QString> userId) {
    if (!userId || userId->isEmpty()) {
        devLog(QStringLiteral("MessageRepository: mentionable-check whisper skipped for ") + slug +
               QStringLiteral(" — no userId"));
        co_return Failure{QString::fromUtf8(mentionableCheckNoUser)};
    }
    // The "since" key is sent even without a value, then as JSON null, so the message has the same
    // shape in both cases.
    const QJsonObject data{{QStringLiteral("slug"), slug},
                           {QStringLiteral("since"), since ? QJsonValue(*since) : QJsonValue()}};
    if (!sendPrivateClientEvent(*userId, QStringLiteral("client-mentionable-users-check"), data)) {
        devLog(QStringLiteral("MessageRepository: mentionable-check whisper not sent for ") + slug +
               QStringLiteral(" — socket unavailable"));
        co_return Failure{QString::fromUtf8(mentionableCheckNotSent)};
    }
    devLog(QStringLiteral("MessageRepository: mentionable-check whisper sent for ") + slug +
           QStringLiteral(" since=") + since.value_or(QStringLiteral("null")));
    co_return Success<bool>{true};
}

// Does for a check result that came by socket what resolveMentionableUsers does after its own HTTP
// check: reload in full, drain the changes, or serve what is stored. It doesn't go through the
// table of running loads, so it can run beside one for the same slug.
QCoro::Task<Result<QList<MentionableUser>>>
MessageRepositoryImpl::applyMentionableUsersCheckResult(MentionableUsersCheckResult result,
                                                        QString slug) {
    // As runMentionableLoad: the socket's check result is nobody's to wait for, so the
    // repository is kept while the sync runs and the work stops once it is disposed.
    const std::shared_ptr<MessageRepositoryImpl> self = weak_from_this().lock();
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::optional<MentionableUsersCursor>> reading =
            mentionableLocal_->getCursor(slug);
        const std::optional<MentionableUsersCursor> cursor = co_await reading;
        if (!alive) {
            co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
        }
        // Without a cursor there is no position to drain from, so the full list is fetched
        // whatever the result says. On a reset the old cursor is cleared first, for the same
        // reason as in the HTTP check.
        if (!cursor || result.reset) {
            if (cursor) {
                QCoro::Task<void> clearing = mentionableLocal_->clearSyncCursor(slug);
                co_await clearing;
                if (!alive) {
                    co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
                }
            }
            QCoro::Task<Result<QList<MentionableUser>>> reloading = fullListColdLoad(slug);
            Result<QList<MentionableUser>> reloaded = co_await reloading;
            co_return reloaded;
        }
        // Compared with the cursor read just now and not with the one that was sent in the
        // question, so changes already taken over by another sync in between needn't be fetched
        // again.
        if (result.hasChangesSince(cursor->updatedSince)) {
            QCoro::Task<Result<QList<MentionableUser>>> draining =
                drainMentionableUsersDelta(slug, *cursor);
            Result<QList<MentionableUser>> drained = co_await draining;
            co_return drained;
        }
    } catch (...) {
        devLog(QStringLiteral("MessageRepository: mentionable socket-check apply error - ") +
               exceptionText(std::current_exception()));
    }
    if (!alive) {
        co_return Failure{QString::fromLatin1(ExceptionHandler::somethingWentWrong)};
    }
    // Reached when nothing has changed and also after an exception, so the caller gets the stored
    // list in both cases, or a full load if there is neither a row nor a cursor.
    QCoro::Task<Result<QList<MentionableUser>>> serving = serveCacheOrFullList(slug);
    Result<QList<MentionableUser>> served = co_await serving;
    co_return served;
}
