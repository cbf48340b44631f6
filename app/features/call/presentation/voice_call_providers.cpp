/*
 * Feeds two async notifiers from one shared repository: a call session for the current company,
 * and the presences of one member per family key. Both check the PBX flag first and return an
 * empty result without a request when it is off. A changed watched value runs a build again, while
 * the repository is merely read. A failed session start is logged and becomes no session, whereas
 * a failed presence request is thrown and becomes the notifier's error.
 */
#include "features/call/presentation/voice_call_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/call/data/datasources/voice_call_remote_datasource.h"
#include "features/call/data/repositories/voice_call_repository_impl.h"
#include "features/call/presentation/call_shell_providers.h"
#include "shared/env.h"

namespace {

const Provider<std::shared_ptr<VoiceCallRemoteDatasource>> voiceCallDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<VoiceCallRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "voiceCallDatasource"});

// The current company's id alone, so the session's other changes do not refetch credentials.
const Provider<QString> callCompanyIdProvider(
    [](Ref& ref) {
        // A missing company and a company without an id both come out as an empty string, which
        // the session build takes as "nothing to start".
        const std::optional<Company>& company = ref.watch(sessionProvider).state().currentCompany;
        return company ? company->id.value_or(QString()) : QString();
    },
    {.name = "callCompanyId"});

} // namespace

const Provider<std::shared_ptr<VoiceCallRepository>> voiceCallRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<VoiceCallRepository> {
        return std::make_shared<VoiceCallRepositoryImpl>(ref.watch(voiceCallDatasourceProvider));
    },
    {.name = "voiceCallRepository"});

QCoro::Task<std::optional<CallSession>> CallSessionNotifier::build(Ref& ref) {
    const QString companyId = ref.watch(callCompanyIdProvider);
    if (companyId.isEmpty()) {
        co_return std::nullopt;
    }
    if (!ref.watch(isWazoConfiguredProvider)) {
        co_return std::nullopt;
    }
    const std::shared_ptr<VoiceCallRepository> repository = ref.read(voiceCallRepositoryProvider);
    // The repository pointer and the named task live in the coroutine frame, so both outlast the
    // suspension. The watches stand before it, so a change during the request is already tracked.
    QCoro::Task<Result<CallSession>> starting = repository->startSession();
    const Result<CallSession> result = co_await starting;
    if (const std::optional<QString> error = result.error()) {
        devLog(QStringLiteral("Call session not started: ") + *error,
               QStringLiteral("callSessionProvider"));
        co_return std::nullopt;
    }
    co_return result.isSuccess() ? std::optional<CallSession>(*result.data()) : std::nullopt;
}

const AsyncNotifierProvider<CallSessionNotifier> callSessionProvider({.name = "callSession"});

QCoro::Task<QList<CallPresence>> PeerPresencesNotifier::build(Ref& ref) {
    if (!ref.watch(isWazoConfiguredProvider)) {
        co_return QList<CallPresence>{};
    }
    const std::shared_ptr<VoiceCallRepository> repository = ref.read(voiceCallRepositoryProvider);
    // Asks for a single id, as a one-element list; calleePresenceProvider still matches the answer
    // by user id.
    QCoro::Task<Result<QList<CallPresence>>> fetching = repository->getPresences({userId_});
    const Result<QList<CallPresence>> result = co_await fetching;
    if (const std::optional<QString> error = result.error()) {
        // Nothing stale is kept: the next watch after the listeners leave fetches again.
        ref.disposeWithoutDelay();
        throw ApiMessageException(*error);
    }
    const QList<CallPresence> presences = *result.data();
    co_return presences;
}

const AsyncNotifierProviderFamily<PeerPresencesNotifier, QString>
    peerPresencesProvider({.name = "peerPresences",
                           .autoDispose = true,
                           .keepAliveMs = PeerPresencesNotifier::keepAliveMs});

const ProviderFamily<std::optional<CallPresence>, QString> calleePresenceProvider(
    [](Ref& ref, const QString& userId) -> std::optional<CallPresence> {
        const AsyncValue<QList<CallPresence>>& presences =
            ref.watch(peerPresencesProvider(userId)).state();
        // Loading is tested first, so a value kept from an earlier answer is not shown during a
        // refetch. An answer that lacks this user also ends as none.
        if (presences.isLoading() || presences.hasError() || !presences.hasValue()) {
            return std::nullopt;
        }
        for (const CallPresence& presence : presences.value()) {
            if (presence.userId == userId) {
                return presence;
            }
        }
        return std::nullopt;
    },
    {.name = "calleePresence", .autoDispose = true});
