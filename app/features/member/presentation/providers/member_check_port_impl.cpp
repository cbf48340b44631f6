/*
 * Serves a socket check coordinator by passing its calls on: the stored cursor and the outgoing
 * check go to the member repository, the recheck to the roster provider. Neither coroutine awaits
 * anything, so each finishes within the call.
 */
#include "features/member/presentation/providers/member_check_port_impl.h"

#include "core/socket/check/socket_check_providers.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/provider_container.h"

#include <utility>

MemberCheckPortImpl::MemberCheckPortImpl(std::shared_ptr<MemberRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<std::optional<QString>> MemberCheckPortImpl::cachedSince(QString companyId, QString) {
    co_return repository_->getCompanyMemberCursor(companyId);
}

QCoro::Task<Result<bool>> MemberCheckPortImpl::sendCheck(QString since, QString, QString userId) {
    co_return repository_->sendCompanyMemberCheck(since, userId);
}

void MemberCheckPortImpl::recheck(ProviderContainer& container) {
    if (!container.exists(companySelectMembersProvider)) {
        return;
    }
    // QCoro starts a task at once and lets it run on after its handle is dropped, so the recheck
    // goes on unawaited.
    QCoro::Task<void> rechecking = container.read(companySelectMembersProvider).recheck();
    Q_UNUSED(rechecking);
}

const Provider<std::shared_ptr<SocketCheckPort>> memberCheckPortProvider(
    [](Ref& ref) -> std::shared_ptr<SocketCheckPort> {
        return std::make_shared<MemberCheckPortImpl>(ref.watch(memberRepositoryProvider));
    },
    {.name = "memberCheckPort"});
