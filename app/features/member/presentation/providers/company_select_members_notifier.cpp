/*
 * Keeps the member list of the current company by returning the cached rows first and catching up
 * with the server afterwards. build() picks one of three ways: a plain remote fetch without a
 * company, a cold load when the cache is empty, or the cache followed by a queued freshness
 * request. Socket replies and HTTP rechecks both go through runExclusive(), then apply(), and end
 * in publish(). busy_ and pendingRecheck_ are shared by them all, and a token of the current build
 * is tested after awaits so that older work stops.
 */
#include "features/member/presentation/providers/company_select_members_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/session/warm_cache_ref.h"
#include "core/socket/check/member_socket_check_coordinator.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/types/api_message_exception.h"
#include "features/member/domain/repositories/member_repository.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/time_source.h"
#include "framework/state/ref.h"
#include "utils/format/util_date_time_parser.h"

#include <QObject>

#include <utility>

namespace {

// The coordinator's request runs on its own; a failure to read the cursor or to send is
// logged here rather than lost.
QCoro::Task<void> askRosterCoordinator(std::shared_ptr<MemberSocketCheckCoordinator> coordinator) {
    try {
        // The coordinator is taken by value, so the coroutine frame keeps it alive until the
        // request ends, even when the notifier that asked is gone.
        QCoro::Task<void> asking = coordinator->requestCheck();
        co_await asking;
    } catch (...) {
        devLogAs<CompanySelectMembersNotifier>(QStringLiteral("freshness request failed: ") +
                                               exceptionText(std::current_exception()));
    }
}

} // namespace

QCoro::Task<QList<CompanyMember>> CompanySelectMembersNotifier::build(Ref& ref) {
    // Renewing comes first: tokens held by work of the previous build must be dead before the
    // flags and fields below are reset, or that work could still change them.
    buildGuard_.renew();
    const LifetimeToken mounted = buildGuard_.token();
    ref.onDispose([this] { buildGuard_.end(); });
    buildContext_ = ref.lifetime();
    // Work of an older build may still run, but it can no longer write or publish: the new
    // build's refreshes do not wait for it.
    busy_ = false;
    pendingRecheck_ = false;
    time_ = &ref.timeSource();
    companyId_ = ref.watch(socketCheckCompanyIdProvider);
    repository_ = ref.watch(memberRepositoryProvider);

    // With no company there is no key for a cache or a cursor, so neither the socket listener nor
    // a later check is set up. A failed fetch throws out of build() instead of being logged.
    if (companyId_.isEmpty()) {
        QCoro::Task<QList<CompanyMember>> remote = fetchRemoteOnly(mounted);
        QList<CompanyMember> members = co_await remote;
        if (mounted) {
            keepAliveFor(ref);
        }
        co_return members;
    }

    // Replies posted before this build are not applied.
    const std::optional<SocketCheckPost>& current =
        ref.read(memberSocketCheckResultProvider).state();
    // Take the post already present as the starting mark. If its gen is 4, another notification
    // with gen 4 is ignored and gen 5 is the first one applied; with no post yet, the mark is 0.
    lastAppliedGen_ = current ? current->gen : 0;
    ref.listen(memberSocketCheckResultProvider,
               [this, mounted](const std::optional<SocketCheckPost>& post) {
                   if (!mounted || !post || post->gen <= lastAppliedGen_) {
                       return;
                   }
                   // The mark moves before the work starts, so the same post is not taken twice.
                   // It moves even when a refresh is running and the reply itself is dropped,
                   // because the recheck noted in its place asks the server again.
                   lastAppliedGen_ = post->gen;
                   QCoro::Task<void> applying =
                       applySocketCheckResult(MemberCheckResult::fromSocketCheck(post->result));
                   // A QCoro task starts at once and goes on after its handle is destroyed, so
                   // letting it go here does not cancel the work.
                   Q_UNUSED(applying);
               });

    const QString companyId = companyId_;
    const std::shared_ptr<MemberRepository> repository = repository_;
    QCoro::Task<QList<CompanyMember>> reading = repository->getCachedCompanyMembers(companyId);
    QList<CompanyMember> cached = co_await reading;
    // An empty cache counts as not loaded yet. A company whose stored list is really empty
    // therefore takes the cold path at each build.
    if (cached.isEmpty()) {
        QCoro::Task<QList<CompanyMember>> loading = coldLoad(companyId, mounted);
        QList<CompanyMember> loaded = co_await loading;
        if (mounted) {
            keepAliveFor(ref);
            // A socket reply that came during the cold load found busy_ set and left only this
            // flag. runExclusive() did not run the load, so nothing else would pick the flag up.
            if (pendingRecheck_) {
                later(mounted, [this, mounted] { runDeferredRecheck(mounted); });
            }
        }
        co_return loaded;
    }
    if (mounted) {
        keepAliveFor(ref);
        // Queued rather than called directly, so build() hands back the cached rows before a
        // refresh can publish newer ones.
        later(mounted, [this, mounted] { requestFreshness(mounted); });
    }
    co_return cached;
}

QCoro::Task<QList<CompanyMember>> CompanySelectMembersNotifier::fetchRemoteOnly(LifetimeToken) {
    const std::shared_ptr<MemberRepository> repository = repository_;
    QCoro::Task<Result<QList<CompanyMember>>> fetching = repository->fetchActiveCompanyMembers();
    const Result<QList<CompanyMember>> fetched = co_await fetching;
    // A first load has no older rows to fall back on, so the failure is thrown to whoever awaits
    // build(). Refreshes after the build log it and keep the list.
    if (const Failure* failure = fetched.failure()) {
        throw ApiMessageException(failure->message);
    }
    const QList<CompanyMember> members = fetched.success()->data;
    co_return members;
}

QCoro::Task<QList<CompanyMember>> CompanySelectMembersNotifier::coldLoad(QString companyId,
                                                                         LifetimeToken mounted) {
    const LifetimeToken exists = guard();
    // Set by hand because this load does not go through runExclusive(). Socket replies arriving
    // meanwhile are then deferred instead of starting a second load beside it.
    busy_ = true;
    const std::shared_ptr<MemberRepository> repository = repository_;
    // The cursor must be older than the rows. A member changed between the two requests is then
    // newer than the cursor and a later check can still report it; with the order turned round,
    // that change could be missed.
    QCoro::Task<std::optional<QString>> taking = takeCursor();
    const std::optional<QString> cursor = co_await taking;
    QCoro::Task<Result<QList<CompanyMember>>> reloading =
        repository->reloadCompanyMembers(companyId, cursor, [mounted] { return mounted.alive(); });
    const Result<QList<CompanyMember>> result = co_await reloading;
    // After a rebuild the flag belongs to the new build, which may have a load of its own running,
    // so an old load must not clear it.
    if (exists && mounted) {
        busy_ = false;
    }
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    const QList<CompanyMember> members = result.success()->data;
    co_return members;
}

// Asks the check with the present time and uses nothing of the reply but latestUpdatedAt. A
// failure is logged and gives no cursor, which does not stop the callers: they load the rows
// without one.
QCoro::Task<std::optional<QString>> CompanySelectMembersNotifier::takeCursor() {
    const std::shared_ptr<MemberRepository> repository = repository_;
    const QString now = UtilDateTimeParser::formatForApiUtc(time_->now());
    QCoro::Task<Result<MemberCheckResult>> checking = repository->checkCompanyMembers(now);
    const Result<MemberCheckResult> checked = co_await checking;
    if (const Failure* failure = checked.failure()) {
        devLogAs<CompanySelectMembersNotifier>(QStringLiteral("cursor check failed: ") +
                                               failure->message);
        co_return std::nullopt;
    }
    const std::optional<QString> cursor = checked.success()->data.latestUpdatedAt;
    co_return cursor;
}

void CompanySelectMembersNotifier::later(LifetimeToken mounted, std::function<void()> step) {
    if (!buildContext_) {
        return;
    }
    // The context object makes Qt drop the queued call if the object is destroyed first. The token
    // is tested again when the call runs, since the build may have ended in between.
    QMetaObject::invokeMethod(
        buildContext_.data(),
        [mounted, step = std::move(step)] {
            if (mounted) {
                step();
            }
        },
        Qt::QueuedConnection);
}

void CompanySelectMembersNotifier::requestFreshness(LifetimeToken mounted) {
    if (!mounted) {
        return;
    }
    QCoro::Task<void> asking = askRosterCoordinator(ref().read(memberSocketCheckProvider));
    Q_UNUSED(asking);
}

void CompanySelectMembersNotifier::runDeferredRecheck(LifetimeToken mounted) {
    if (!mounted) {
        return;
    }
    pendingRecheck_ = false;
    QCoro::Task<void> rechecking = recheck();
    Q_UNUSED(rechecking);
}

// Runs one action at a time. Requests made while busy are not queued: three of them set the same
// flag and lead to a single recheck. Exceptions end here in the log, so callers that drop the task
// lose nothing.
QCoro::Task<void> CompanySelectMembersNotifier::runExclusive(RosterAction action) {
    if (companyId_.isEmpty()) {
        co_return;
    }
    if (busy_) {
        pendingRecheck_ = true;
        co_return;
    }
    // Both tokens are taken before the await and tested before any member is touched again: one
    // covers the notifier itself, the other the build that started the action.
    const LifetimeToken exists = guard();
    const LifetimeToken mounted = buildGuard_.token();
    busy_ = true;
    try {
        QCoro::Task<void> running = action();
        co_await running;
    } catch (...) {
        devLogAs<CompanySelectMembersNotifier>(QStringLiteral("refresh failed: ") +
                                               exceptionText(std::current_exception()));
    }
    if (!exists || !mounted) {
        // A newer build owns the flags now.
        co_return;
    }
    // busy_ must be cleared before recheck(), which enters this method again and would otherwise
    // only set the flag. pendingRecheck_ is cleared first too, or the inner run would find it
    // still set and check without end.
    busy_ = false;
    if (pendingRecheck_) {
        pendingRecheck_ = false;
        QCoro::Task<void> again = recheck();
        co_await again;
    }
}

QCoro::Task<void> CompanySelectMembersNotifier::recheck() {
    const QString companyId = companyId_;
    const LifetimeToken mounted = buildGuard_.token();
    // The lambda is no coroutine itself; it passes its captures by value into recheckNow(), whose
    // frame keeps its own copies across the awaits.
    RosterAction action = [this, companyId, mounted] { return recheckNow(companyId, mounted); };
    QCoro::Task<void> running = runExclusive(std::move(action));
    co_await running;
}

QCoro::Task<void> CompanySelectMembersNotifier::applySocketCheckResult(MemberCheckResult result) {
    const QString companyId = companyId_;
    const LifetimeToken mounted = buildGuard_.token();
    RosterAction action = [this, result, companyId, mounted] {
        return applyNow(result, companyId, mounted);
    };
    QCoro::Task<void> running = runExclusive(std::move(action));
    co_await running;
}

QCoro::Task<void> CompanySelectMembersNotifier::recheckNow(QString companyId,
                                                           LifetimeToken mounted) {
    const std::shared_ptr<MemberRepository> repository = repository_;
    const std::optional<QString> stored = repository->getCompanyMemberCursor(companyId);
    // A check needs a cursor to compare with. Without one, the whole list is loaded again.
    if (!stored) {
        QCoro::Task<void> reloading = reloadWithFreshCursor(companyId, mounted);
        co_await reloading;
        co_return;
    }
    QCoro::Task<Result<MemberCheckResult>> checking = repository->checkCompanyMembers(*stored);
    const Result<MemberCheckResult> checked = co_await checking;
    if (!mounted) {
        co_return;
    }
    if (const Failure* failure = checked.failure()) {
        devLogAs<CompanySelectMembersNotifier>(QStringLiteral("check failed, cache kept: ") +
                                               failure->message);
        co_return;
    }
    // The cursor used for the check is passed on, not read again, so the sync starts from the same
    // point the reply was about.
    QCoro::Task<void> applying = apply(checked.success()->data, stored, companyId, mounted);
    co_await applying;
}

QCoro::Task<void> CompanySelectMembersNotifier::applyNow(MemberCheckResult result,
                                                         QString companyId, LifetimeToken mounted) {
    const std::shared_ptr<MemberRepository> repository = repository_;
    const std::optional<QString> stored = repository->getCompanyMemberCursor(companyId);
    if (!stored) {
        // Without a cursor the reply cannot be applied: start over with a fresh one.
        QCoro::Task<void> reloading = reloadWithFreshCursor(companyId, mounted);
        co_await reloading;
        co_return;
    }
    QCoro::Task<void> applying = apply(result, stored, companyId, mounted);
    co_await applying;
}

QCoro::Task<void> CompanySelectMembersNotifier::reloadWithFreshCursor(QString companyId,
                                                                      LifetimeToken mounted) {
    QCoro::Task<std::optional<QString>> taking = takeCursor();
    const std::optional<QString> cursor = co_await taking;
    if (!mounted) {
        co_return;
    }
    QCoro::Task<void> reloading = reload(cursor, companyId, mounted);
    co_await reloading;
}

QCoro::Task<void> CompanySelectMembersNotifier::apply(MemberCheckResult result,
                                                      std::optional<QString> storedCursor,
                                                      QString companyId, LifetimeToken mounted) {
    // reset is tested before needToSync and wins over it: the list is loaded whole and the reply's
    // latestUpdatedAt goes with it as the cursor. With neither flag set, the cached rows are
    // current and nothing is published.
    if (result.reset) {
        QCoro::Task<void> reloading = reload(result.latestUpdatedAt, companyId, mounted);
        co_await reloading;
        co_return;
    }
    if (!result.needToSync) {
        co_return;
    }
    const std::shared_ptr<MemberRepository> repository = repository_;
    // Fetches the changes since the stored cursor. The callback lets the repository ask, after its
    // own waits, whether this build is still the current one.
    QCoro::Task<Result<QList<CompanyMember>>> syncing = repository->syncCompanyMembers(
        companyId, [mounted] { return mounted.alive(); }, result.latestUpdatedAt,
        storedCursor.value_or(QString()));
    const Result<QList<CompanyMember>> synced = co_await syncing;
    publish(synced, mounted);
}

QCoro::Task<void> CompanySelectMembersNotifier::reload(std::optional<QString> cursor,
                                                       QString companyId, LifetimeToken mounted) {
    const std::shared_ptr<MemberRepository> repository = repository_;
    QCoro::Task<Result<QList<CompanyMember>>> reloading =
        repository->reloadCompanyMembers(companyId, cursor, [mounted] { return mounted.alive(); });
    const Result<QList<CompanyMember>> reloaded = co_await reloading;
    publish(reloaded, mounted);
}

void CompanySelectMembersNotifier::publish(const Result<QList<CompanyMember>>& result,
                                           const LifetimeToken& mounted) {
    if (!mounted) {
        return;
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<CompanySelectMembersNotifier>(QStringLiteral("refresh skipped, cache kept: ") +
                                               failure->message);
        return;
    }
    const QList<CompanyMember>& members = result.success()->data;
    // A roster on screen is never replaced by an empty one.
    if (!members.isEmpty()) {
        setData(members);
    }
}
