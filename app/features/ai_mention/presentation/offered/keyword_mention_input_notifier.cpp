/*
 * Feeds the "#" mention picker from the keyword repository and asks the server over the socket
 * whether the cached list is still current. A check that was sent ends in one of two ways: its
 * socket reply is applied through the repository, or the fallback falls due and an HTTP refresh
 * takes its place. A check that cannot be sent goes to the HTTP refresh directly. Both routes
 * first cancel the armed fallback and finish by repainting the picker.
 */
#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/families/socket_family_signals.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/auth/presentation/session_providers.h"

#include "framework/state/ref.h"

namespace {

MentionableKeywordsCheckResult keywordCheckFromSocket(const SocketCheckResult& reply) {
    MentionableKeywordsCheckResult result;
    // The reply's own text: compared with the cursor as text, never as a parsed time.
    if (!reply.latestUpdatedAtRaw.isEmpty()) {
        // An empty text stays nullopt, which hasChangesSince takes as no change; as an empty
        // string it would differ from a filled cursor and start a sync.
        result.latestUpdatedAt = reply.latestUpdatedAtRaw;
    }
    result.reset = reply.reset;
    result.needToSync = reply.needToSync;
    return result;
}

} // namespace

KeywordMentionInputNotifier::KeywordMentionInputNotifier(const MentionPickerKey&)
    : CheckedMentionPickerNotifier<MentionableKeyword>(
          [this] { return loadCandidates(); }, QString::fromUtf8(logName),
          &KeywordMentionInputNotifier::matches, QStringLiteral("#")) {
}

bool KeywordMentionInputNotifier::matches(const MentionableKeyword& keyword,
                                          const QString& lowerQuery) {
    // An empty query matches too, since a string contains the empty one.
    return keyword.name.contains(lowerQuery, Qt::CaseInsensitive);
}

KeywordMentionInputNotifier::State KeywordMentionInputNotifier::build(Ref& ref) {
    startChecking(ref);
    // Only changes reach the listener: a reply posted before this entry is not replayed.
    ref.listen(mentionableKeywordsSocketCheckResultProvider,
               [this](const std::optional<SocketCheckPost>& post) {
                   if (post) {
                       startInBackground(applyMentionableKeywordsCheckResult(
                           keywordCheckFromSocket(post->result)));
                   }
               });
    // Asked after the listener is in place, so the reply cannot come in before somebody listens.
    startInBackground(requestMentionableKeywordsCheck());
    return State{};
}

void KeywordMentionInputNotifier::onPickerOpened() {
    startInBackground(requestMentionableKeywordsCheck());
}

void KeywordMentionInputNotifier::onInitialLoaded() {
    // A list a full load has just fetched needs no check.
    if (!coldLoad_) {
        startInBackground(requestMentionableKeywordsCheck());
    }
}

// The cursor is the sign of a filled cache. Without one the list is loaded in full; with one the
// cached rows are returned at once and changes follow through the check.
QCoro::Task<Result<QList<MentionableKeyword>>> KeywordMentionInputNotifier::loadCandidates() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<AiMentionRepository> repository = ref().read(aiMentionRepositoryProvider);
    QCoro::Task<std::optional<MentionableKeywordsCursor>> readingCursor =
        repository->getCachedMentionableKeywordsCursor();
    const std::optional<MentionableKeywordsCursor> cursor = co_await readingCursor;
    if (!cursor) {
        if (alive) {
            // Set before the load starts, so that onInitialLoaded can tell a list that was just
            // fetched from a cached one.
            coldLoad_ = true;
        }
        QCoro::Task<Result<QList<MentionableKeyword>>> fetching =
            repository->getMentionableKeywords();
        Result<QList<MentionableKeyword>> fetched = co_await fetching;
        co_return fetched;
    }
    if (alive) {
        coldLoad_ = false;
    }
    QCoro::Task<QList<MentionableKeyword>> reading = repository->getCachedMentionableKeywords();
    QList<MentionableKeyword> cached = co_await reading;
    co_return Success<QList<MentionableKeyword>>{std::move(cached)};
}

QCoro::Task<void> KeywordMentionInputNotifier::requestMentionableKeywordsCheck() {
    return requestCheck();
}

QCoro::Task<void> KeywordMentionInputNotifier::runCheck() {
    const LifetimeToken alive = guard();
    // This local shared_ptr keeps the repository alive across the awaits, even if the notifier
    // goes away meanwhile.
    const std::shared_ptr<AiMentionRepository> repository = ref().read(aiMentionRepositoryProvider);
    QCoro::Task<std::optional<MentionableKeywordsCursor>> readingCursor =
        repository->getCachedMentionableKeywordsCursor();
    const std::optional<MentionableKeywordsCursor> cursor = co_await readingCursor;
    if (!alive || !cursor) {
        // Nothing to check: the loader's full load covers a missing cursor.
        co_return;
    }
    // Reached only with a cursor in hand, so a run that had nothing to check is not marked as
    // sent.
    markCheckSent();
    std::optional<QString> userId;
    // With no user in the session the id stays unset, the send returns a failure and the HTTP
    // refresh below takes over.
    if (const std::optional<User>& user = ref().read(sessionProvider).state().user) {
        userId = user->id;
    }
    QCoro::Task<Result<bool>> sending =
        repository->sendMentionableKeywordsCheck(cursor->updatedSince, userId);
    const Result<bool> sent = co_await sending;
    if (!alive) {
        co_return;
    }
    if (const std::optional<QString> reason = sent.error()) {
        devLogAs<KeywordMentionInputNotifier>(
            QStringLiteral("mentionable-keywords check whisper not sent — HTTP fallback (%1)")
                .arg(*reason));
        QCoro::Task<void> refreshing = fallbackHttpRefresh();
        co_await refreshing;
        co_return;
    }
    // Armed only after a successful send: an arriving reply cancels it, and silence leads to
    // onFallbackDue.
    armCheckFallback();
}

void KeywordMentionInputNotifier::onFallbackDue() {
    devLogAs<KeywordMentionInputNotifier>(
        QStringLiteral("KeywordMentionInputNotifier: no socket reply in 5s — HTTP fallback"));
    startInBackground(fallbackHttpRefresh());
}

QCoro::Task<void> KeywordMentionInputNotifier::fallbackHttpRefresh() {
    // Comes first, so a fallback armed by an earlier check does not start a second refresh while
    // this one runs.
    cancelCheckFallback();
    const LifetimeToken alive = guard();
    const std::shared_ptr<AiMentionRepository> repository = ref().read(aiMentionRepositoryProvider);
    // The list itself is not used: the call brings the cache up to date.
    QCoro::Task<Result<QList<MentionableKeyword>>> refreshing =
        repository->getMentionableKeywords();
    const Result<QList<MentionableKeyword>> refreshed = co_await refreshing;
    Q_UNUSED(refreshed);
    if (!alive) {
        co_return;
    }
    QCoro::Task<void> repainting = repaintIfLoaded();
    co_await repainting;
}

QCoro::Task<void> KeywordMentionInputNotifier::applyMentionableKeywordsCheckResult(
    MentionableKeywordsCheckResult result) {
    // The awaited reply is here, so the fallback is dropped before the first await; otherwise it
    // could fall due while the reply is still being applied.
    cancelCheckFallback();
    const LifetimeToken alive = guard();
    const std::shared_ptr<AiMentionRepository> repository = ref().read(aiMentionRepositoryProvider);
    QCoro::Task<Result<QList<MentionableKeyword>>> applying =
        repository->applyMentionableKeywordsCheckResult(std::move(result));
    const Result<QList<MentionableKeyword>> applied = co_await applying;
    Q_UNUSED(applied);
    if (!alive) {
        co_return;
    }
    QCoro::Task<void> repainting = repaintIfLoaded();
    co_await repainting;
}

// With autoDispose the notifier can go away while a request runs, so its coroutines ask their
// guard token before touching it again.
const NotifierProviderFamily<KeywordMentionInputNotifier, MentionPickerKey>
    keywordMentionInputNotifierProvider({.name = "keywordMentionInputNotifier",
                                         .autoDispose = true});
