/*
 * Feeds the "@" mention picker from the company roster instead of a request of its own. build
 * listens to the roster and emits a signal once it is no longer loading; loadCandidates waits for
 * that signal if needed, then maps members to mentionable users or passes the roster's error on.
 * The listener must therefore be in place, or a waiting load would not be woken.
 */
#include "features/task/presentation/providers/quick_create_person_mention_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

QuickCreatePersonMentionNotifier::QuickCreatePersonMentionNotifier(TaskScope)
    : MentionPickerNotifier<MentionableUser>(
          [this] { return loadCandidates(); }, QString::fromUtf8(logName),
          &QuickCreatePersonMentionNotifier::matches, QStringLiteral("@")) {
}

bool QuickCreatePersonMentionNotifier::matches(const MentionableUser& user,
                                               const QString& lowerQuery) {
    // Compared in place: the picker runs this over every member on every keystroke.
    return user.name.contains(lowerQuery, Qt::CaseInsensitive) ||
           user.email.contains(lowerQuery, Qt::CaseInsensitive);
}

// A member without an e-mail address gets an empty one, which no typed query matches, so such a
// member is found by name only.
MentionableUser QuickCreatePersonMentionNotifier::toMentionableUser(const CompanyMember& member) {
    return {member.id, member.name, member.email.value_or(QString()), member.profile};
}

QuickCreatePersonMentionNotifier::State QuickCreatePersonMentionNotifier::build(Ref& ref) {
    // Listening keeps the roster loaded while the picker lives, and wakes a waiting load.
    ref.listen(companySelectMembersProvider, [this](const AsyncValue<QList<CompanyMember>>& v) {
        if (!v.isLoading()) {
            emit rosterSettled_->settled();
        }
    });
    return MentionPickerNotifier<MentionableUser>::build(ref);
}

QCoro::Task<Result<QList<MentionableUser>>> QuickCreatePersonMentionNotifier::loadCandidates() {
    // Taken before the wait, since the notifier may be gone when the signal arrives; the check
    // afterwards returns before any member is touched.
    const LifetimeToken alive = guard();
    ProviderContainer& container = ref().container();
    if (container.read(companySelectMembersProvider).state().isLoading()) {
        QCoro::Task<std::optional<std::tuple<>>> waiting = waitForSignal(
            rosterSettled_.get(), &QuickCreateRosterSignal::settled, ref().timeSource(), -1);
        co_await waiting;
        if (!alive) {
            co_return Failure{QString()};
        }
    }
    // Read afresh after the wait, because the state seen before it was still loading. No
    // suspension follows, so the reference is not held across one.
    const AsyncValue<QList<CompanyMember>>& roster =
        container.read(companySelectMembersProvider).state();
    // The error is tested before the value, so a roster holding both would give a failure rather
    // than its older list.
    if (roster.hasError()) {
        const AsyncError error = roster.error();
        if (!error.exception) {
            co_return Failure{error.message};
        }
        // Rethrowing is how the stored exception's type is found: an ApiMessageException becomes a
        // failure with its own message.
        try {
            std::rethrow_exception(error.exception);
        } catch (const ApiMessageException& failed) {
            co_return Failure{failed.message()};
        }
        // Anything else has gone on to the picker, which words it.
    }
    // A roster with neither error nor value gives a successful empty list.
    QList<MentionableUser> people;
    if (roster.hasValue()) {
        people.reserve(roster.value().size());
        for (const CompanyMember& member : roster.value()) {
            people.append(toMentionableUser(member));
        }
    }
    co_return Success<QList<MentionableUser>>{people};
}
