/*
 * Supplies the call transfer screen with its candidates, their presence and the chosen mode. The
 * company roster feeds two separate paths: candidates are filtered from it by the typed query and
 * the user's own id, while presences are fetched for the whole roster. Typing therefore refilters
 * the list without fetching presences again.
 */
#include "features/call/presentation/transfer_providers.h"

#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/domain/repositories/voice_call_repository.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/voice_call_providers.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/ref.h"

namespace {

// The signed-in user's id, so the candidates follow only that part of the session.
const Provider<QString>
    transferSelfIdProvider([](Ref& ref) { return ref.watch(sessionProvider).state().userId(); },
                           {.name = "transferSelfId", .autoDispose = true});

// The user is dropped before the query is looked at, so even an exact match on the own name finds
// nothing. Otherwise a part is enough: "ann" finds "Joanna", and a member without a phone can
// match by name only.
bool isTransferCandidate(const CompanyMember& member, const QString& selfId, const QString& query) {
    if (member.id == selfId) {
        return false;
    }
    // Compared in place: lower-casing every name per keystroke allocated 5,000 strings.
    return query.isEmpty() || member.name.contains(query, Qt::CaseInsensitive) ||
           (member.phone && member.phone->contains(query));
}

} // namespace

const NotifierProvider<ValueNotifier<QString>>
    transferSearchQueryProvider({.name = "transferSearchQuery", .autoDispose = true});

const Provider<AsyncValue<QList<CompanyMember>>> transferCandidatesProvider(
    [](Ref& ref) -> AsyncValue<QList<CompanyMember>> {
        const QString selfId = ref.watch(transferSelfIdProvider);
        // Trimming makes a query of spaces empty, which lists everyone but the user.
        const QString query = ref.watch(transferSearchQueryProvider).state().trimmed().toLower();
        const AsyncValue<QList<CompanyMember>>& roster =
            ref.watch(companySelectMembersProvider).state();
        // Loading and failure are passed on as they are, so the screen can tell them from a search
        // without matches.
        if (roster.isLoading() || roster.hasError() || !roster.hasValue()) {
            return roster;
        }
        QList<CompanyMember> candidates;
        // Filtering only removes members, so the roster's size is the upper bound.
        candidates.reserve(roster.value().size());
        for (const CompanyMember& member : roster.value()) {
            if (isTransferCandidate(member, selfId, query)) {
                candidates << member;
            }
        }
        return AsyncValue<QList<CompanyMember>>::data(std::move(candidates));
    },
    {.name = "transferCandidates", .autoDispose = true});

// Both watches come before the first suspension, and a change in either runs the build again.
QCoro::Task<QHash<QString, CallPresence>> TransferPresencesNotifier::build(Ref& ref) {
    const bool pbx = ref.watch(isWazoConfiguredProvider);
    const AsyncValue<QList<CompanyMember>>& roster =
        ref.watch(companySelectMembersProvider).state();
    // An unfinished or failed roster gives an empty map instead of an error; the watch above
    // brings the build back once members arrive.
    if (!pbx || !roster.hasValue() || roster.value().isEmpty()) {
        co_return QHash<QString, CallPresence>{};
    }
    QStringList ids;
    for (const CompanyMember& member : roster.value()) {
        ids << member.id;
    }
    const std::shared_ptr<VoiceCallRepository> repository = ref.read(voiceCallRepositoryProvider);
    QCoro::Task<Result<QList<CallPresence>>> fetching = repository->getPresences(ids);
    const Result<QList<CallPresence>> result = co_await fetching;
    // The repository returns errors as values; throwing makes this build fail with the message
    // instead of passing for an empty result.
    if (const std::optional<QString> error = result.error()) {
        throw ApiMessageException(*error);
    }
    QHash<QString, CallPresence> presences;
    // Keyed by user id, so a repeated id keeps its last presence, and a member the answer leaves
    // out has no entry.
    for (const CallPresence& presence : *result.data()) {
        presences.insert(presence.userId, presence);
    }
    co_return presences;
}

const AsyncNotifierProvider<TransferPresencesNotifier>
    transferPresencesProvider({.name = "transferPresences", .autoDispose = true});

// Without a value, as on a first load, callers get an empty map and need no null check.
QHash<QString, CallPresence>
transferPresencesOf(const AsyncValue<QHash<QString, CallPresence>>& presences) {
    const QHash<QString, CallPresence>* value = presences.valueOrNull();
    return value ? *value : QHash<QString, CallPresence>{};
}

const NotifierProvider<ValueNotifier<CallTransferMode>>
    transferModeChoiceProvider({.name = "transferModeChoice", .autoDispose = true});
