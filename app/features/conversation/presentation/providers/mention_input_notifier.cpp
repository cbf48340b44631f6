/*
 * Supplies the candidates of a mention picker and keeps their cached list current.
 * loadCandidates() answers from the repository's cache when a cursor exists and from the use case
 * otherwise. Checks are requested on build, on opening and after a warm load; runCheck() sends the
 * cursor over the socket, and either a matching reply or the HTTP fallback updates the cache and
 * then repaints the picker. Each coroutine takes a lifetime token before its first wait and tests
 * it before touching members afterwards.
 */
#include "features/conversation/presentation/providers/mention_input_notifier.h"

#include "core/socket/families/socket_family_signals.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/domain/usecases/get_mentionable_users_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/ref.h"

#include <algorithm>

namespace {

MentionableUsersCheckResult mentionableCheckFromSocket(const SocketCheckResult& reply) {
    MentionableUsersCheckResult result;
    // An empty raw time leaves latestUpdatedAt at its default.
    if (!reply.latestUpdatedAtRaw.isEmpty()) {
        result.latestUpdatedAt = reply.latestUpdatedAtRaw;
    }
    result.reset = reply.reset;
    result.needToSync = reply.needToSync;
    return result;
}

char16_t mentionAsciiFolded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Case-insensitive containment as QString::contains compares it. ASCII text is compared
// here directly, which is far cheaper on short names; anything else is left to Qt's
// case folding (a few non-ASCII letters fold to ASCII ones).
bool mentionCandidateContains(QStringView text, QStringView needle) {
    const auto ascii = [](QStringView s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
    };
    if (!ascii(needle) || !ascii(text)) {
        return text.contains(needle, Qt::CaseInsensitive);
    }
    // Negative when the needle is longer than the text, which skips the loop and gives false. An
    // empty needle matches at once. For "Anna" and "NN", last is 2 and the match is found at from
    // = 1.
    const qsizetype last = text.size() - needle.size();
    for (qsizetype from = 0; from <= last; ++from) {
        qsizetype i = 0;
        while (i < needle.size() && mentionAsciiFolded(text[from + i].unicode()) ==
                                        mentionAsciiFolded(needle[i].unicode())) {
            ++i;
        }
        if (i == needle.size()) {
            return true;
        }
    }
    return false;
}

} // namespace

// The base is built before slug_, so the loader passed to it must not run until construction is
// over.
MentionInputNotifier::MentionInputNotifier(const MentionPickerKey& key)
    : CheckedMentionPickerNotifier<MentionableUser>(
          [this] { return loadCandidates(); }, QString::fromUtf8(logName),
          &MentionInputNotifier::matches, QStringLiteral("@")),
      slug_(key.slug) {
}

bool MentionInputNotifier::matches(const MentionableUser& user, const QString& lowerQuery) {
    // Compared in place: the picker filters every candidate on every keystroke.
    return mentionCandidateContains(user.name, lowerQuery) ||
           mentionCandidateContains(user.email, lowerQuery);
}

MentionInputNotifier::State MentionInputNotifier::build(Ref& ref) {
    startChecking(ref);
    // The listener is in place before the first check is requested, so a reply cannot come ahead
    // of it. A post whose slug differs is ignored.
    ref.listen(mentionableUsersSocketCheckResultProvider,
               [this](const std::optional<ConversationScopedCheckPost>& post) {
                   if (post && post->slug == slug_) {
                       startInBackground(applyMentionableUsersCheckResult(
                           mentionableCheckFromSocket(post->result)));
                   }
               });
    startInBackground(requestMentionableUsersCheck());
    return State{};
}

void MentionInputNotifier::onPickerOpened() {
    startInBackground(requestMentionableUsersCheck());
}

void MentionInputNotifier::onInitialLoaded() {
    // A cold load has just come from the server: nothing to check.
    if (!coldLoad_) {
        startInBackground(requestMentionableUsersCheck());
    }
}

QCoro::Task<Result<QList<MentionableUser>>> MentionInputNotifier::loadCandidates() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<MessageRepository> repository = ref().read(messageRepositoryProvider);
    const std::shared_ptr<GetMentionableUsersUseCase> useCase =
        ref().read(getMentionableUsersUseCaseProvider);
    const QString slug = slug_;
    QCoro::Task<std::optional<MentionableUsersCursor>> readingCursor =
        repository->getCachedMentionableUsersCursor(slug);
    const std::optional<MentionableUsersCursor> cursor = co_await readingCursor;
    // No cursor means nothing was cached yet, so the list comes from the server, and
    // onInitialLoaded() then skips its check.
    if (!cursor) {
        if (alive) {
            coldLoad_ = true;
        }
        QCoro::Task<Result<QList<MentionableUser>>> fetching = useCase->call(slug);
        Result<QList<MentionableUser>> fetched = co_await fetching;
        co_return fetched;
    }
    if (alive) {
        coldLoad_ = false;
    }
    QCoro::Task<QList<MentionableUser>> reading = repository->getCachedMentionableUsers(slug);
    QList<MentionableUser> cached = co_await reading;
    // A cached list is returned as a success even when it is empty; the check that
    // onInitialLoaded() requests may bring it up to date.
    co_return Success<QList<MentionableUser>>{std::move(cached)};
}

QCoro::Task<void> MentionInputNotifier::requestMentionableUsersCheck() {
    return requestCheck();
}

QCoro::Task<void> MentionInputNotifier::runCheck() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<MessageRepository> repository = ref().read(messageRepositoryProvider);
    const QString slug = slug_;
    QCoro::Task<std::optional<MentionableUsersCursor>> readingCursor =
        repository->getCachedMentionableUsersCursor(slug);
    const std::optional<MentionableUsersCursor> cursor = co_await readingCursor;
    if (!alive || !cursor) {
        // Nothing cached: the loader makes a cold load instead.
        co_return;
    }
    // Marked before sending, and only when there is a cursor, so a check given up above is not
    // marked as sent.
    markCheckSent();
    // Stays empty when the session has no user.
    std::optional<QString> userId;
    if (const std::optional<User>& user = ref().read(sessionProvider).state().user) {
        userId = user->id;
    }
    QCoro::Task<Result<bool>> sending =
        repository->sendMentionableUsersCheck(cursor->updatedSince, slug, userId);
    const Result<bool> sent = co_await sending;
    if (!alive) {
        co_return;
    }
    // The whisper did not go out, so no reply is awaited: refresh over HTTP now instead of arming
    // the fallback timer.
    if (const std::optional<QString> reason = sent.error()) {
        devLog(QStringLiteral("MentionInputNotifier: mentionable-check whisper not sent — HTTP "
                              "fallback (%1)")
                   .arg(*reason));
        QCoro::Task<void> refreshing = fallbackHttpRefresh();
        co_await refreshing;
        co_return;
    }
    // Reached only after a successful send. The wait armed next ends in onFallbackDue() unless a
    // reply or another refresh cancels it first.
    ref().read(pendingMentionableCheckSlugProvider).set(slug);
    armCheckFallback();
}

void MentionInputNotifier::onFallbackDue() {
    devLog(QStringLiteral("MentionInputNotifier: no socket reply in 5s — HTTP fallback"));
    startInBackground(fallbackHttpRefresh());
}

QCoro::Task<void> MentionInputNotifier::fallbackHttpRefresh() {
    // A refresh is starting, so a fallback still waiting must not start a second one.
    cancelCheckFallback();
    const LifetimeToken alive = guard();
    const std::shared_ptr<GetMentionableUsersUseCase> useCase =
        ref().read(getMentionableUsersUseCaseProvider);
    // The list itself is not used: the call brings the cache up to date.
    QCoro::Task<Result<QList<MentionableUser>>> refreshing = useCase->call(slug_);
    const Result<QList<MentionableUser>> refreshed = co_await refreshing;
    Q_UNUSED(refreshed);
    if (!alive) {
        co_return;
    }
    QCoro::Task<void> repainting = repaintIfLoaded();
    co_await repainting;
}

QCoro::Task<void>
MentionInputNotifier::applyMentionableUsersCheckResult(MentionableUsersCheckResult result) {
    // The reply is here, so the HTTP fallback is no longer needed.
    cancelCheckFallback();
    const LifetimeToken alive = guard();
    const std::shared_ptr<MessageRepository> repository = ref().read(messageRepositoryProvider);
    QCoro::Task<Result<QList<MentionableUser>>> applying =
        repository->applyMentionableUsersCheckResult(std::move(result), slug_);
    // The returned list is dropped; repaintIfLoaded() runs after a success and a failure alike.
    const Result<QList<MentionableUser>> applied = co_await applying;
    Q_UNUSED(applied);
    if (!alive) {
        co_return;
    }
    QCoro::Task<void> repainting = repaintIfLoaded();
    co_await repainting;
}

std::optional<MentionInputNotifier::Insertion>
MentionInputNotifier::buildInsertion(const QString& text, const MentionableUser& user) {
    const int trigger = state().triggerIndex;
    // A negative index means no trigger is open.
    if (trigger < 0) {
        return std::nullopt;
    }
    // The extra 1 covers the "@" itself. With text "Hi @an", trigger 3 and query "an", end is 6;
    // for the name Anna the text becomes "Hi @Anna " and the caret 3 + 6 = 9. The clamp keeps end
    // inside a text that is shorter than the state suggests.
    const int end = std::clamp(trigger + int(state().query.size()) + 1, 0, int(text.size()));
    const QString insertion = QStringLiteral("@") + user.name + QStringLiteral(" ");
    Insertion result{text.left(trigger) + insertion + text.mid(end),
                     trigger + int(insertion.size())};
    // Closed only after the trigger and query have been read from the picker's state.
    close();
    return result;
}

const Provider<std::shared_ptr<GetMentionableUsersUseCase>> getMentionableUsersUseCaseProvider(
    [](Ref& ref) {
        // Watched, so a replaced repository gives a new use case.
        return std::make_shared<GetMentionableUsersUseCase>(ref.watch(messageRepositoryProvider));
    },
    {.name = "getMentionableUsersUseCase"});

const NotifierProviderFamily<MentionInputNotifier, MentionPickerKey>
    mentionInputNotifierProvider({.name = "mentionInputNotifier", .autoDispose = true});
