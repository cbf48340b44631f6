#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/domain/entities/member_check_result.h"
#include "framework/state/async_notifier.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class MemberRepository;
class QObject;
class TimeSource;

// The current company's active members: shown at once from the roster cache, then caught
// up by check-then-sync (the socket check, or the HTTP recheck after 5 s without a reply).
// Without a company it is the server's roster, nothing cached. One refresh runs at a time;
// checks asked for meanwhile collapse into one recheck after it. Work started by an older
// build (before a company switch) neither writes the cache nor publishes.
class CompanySelectMembersNotifier : public AsyncNotifier<QList<CompanyMember>> {
public:
    static constexpr char logName[] = "CompanySelectMembersNotifier";

    // The HTTP freshness check, through the exclusive runner.
    QCoro::Task<void> recheck();
    // A check reply that came over the socket, through the exclusive runner.
    QCoro::Task<void> applySocketCheckResult(MemberCheckResult result);

    bool isBusy() const { return busy_; }

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref& ref) override;

private:
    using RosterAction = std::function<QCoro::Task<void>()>;

    QCoro::Task<QList<CompanyMember>> fetchRemoteOnly(LifetimeToken mounted);
    QCoro::Task<QList<CompanyMember>> coldLoad(QString companyId, LifetimeToken mounted);
    QCoro::Task<std::optional<QString>> takeCursor();
    void requestFreshness(LifetimeToken mounted);
    void runDeferredRecheck(LifetimeToken mounted);
    QCoro::Task<void> runExclusive(RosterAction action);
    QCoro::Task<void> recheckNow(QString companyId, LifetimeToken mounted);
    QCoro::Task<void> applyNow(MemberCheckResult result, QString companyId, LifetimeToken mounted);
    // The cursor is taken before the rows, as on a first open.
    QCoro::Task<void> reloadWithFreshCursor(QString companyId, LifetimeToken mounted);
    QCoro::Task<void> apply(MemberCheckResult result, std::optional<QString> storedCursor,
                            QString companyId, LifetimeToken mounted);
    QCoro::Task<void> reload(std::optional<QString> cursor, QString companyId,
                             LifetimeToken mounted);
    void publish(const Result<QList<CompanyMember>>& result, const LifetimeToken& mounted);
    // On a later turn of the event loop, while `mounted`.
    void later(LifetimeToken mounted, std::function<void()> step);

    std::shared_ptr<MemberRepository> repository_;
    // Lives as long as the current build: the context of its later steps.
    QPointer<QObject> buildContext_;
    TimeSource* time_ = nullptr;
    QString companyId_;
    bool busy_ = false;
    bool pendingRecheck_ = false;
    std::uint64_t lastAppliedGen_ = 0;
    // Renewed at every build and ended when the build goes: "still mounted".
    LifetimeGuard buildGuard_;
};
