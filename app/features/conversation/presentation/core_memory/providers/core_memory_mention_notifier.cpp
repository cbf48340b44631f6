/*
 * Fills the mention picker by handing the base class a fetch callback, a match function and the
 * "@" trigger. When the base runs the callback, fetchCompanyMentionables either waits on the fetch
 * already under way or starts fetchOnce, which turns active company members into picker entries.
 * The shared inFlight_ future gives overlapping callers one request and one result.
 */
#include "features/conversation/presentation/core_memory/providers/core_memory_mention_notifier.h"

#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/ref.h"

#include <QCoroFuture>
#include <QPromise>

#include <memory>

CoreMemoryMentionNotifier::CoreMemoryMentionNotifier(const QString&)
    : MentionPickerNotifier<MentionableUser>(
          [this] { return fetchCompanyMentionables(); }, QString::fromUtf8(logName),
          &CoreMemoryMentionNotifier::matches, QStringLiteral("@")) {
}

// lowerQuery must already be lower case, since only the name and e-mail are lowered here: "an"
// finds "Joanna", while "An" finds nobody.
bool CoreMemoryMentionNotifier::matches(const MentionableUser& user, const QString& lowerQuery) {
    return user.name.toLower().contains(lowerQuery) ||
           (!user.email.isEmpty() && user.email.toLower().contains(lowerQuery));
}

CoreMemoryMentionNotifier::State CoreMemoryMentionNotifier::build(Ref&) {
    return State{};
}

QCoro::Task<Result<QList<MentionableUser>>> CoreMemoryMentionNotifier::fetchCompanyMentionables() {
    if (inFlight_) {
        const QFuture<Result<QList<MentionableUser>>> joined = *inFlight_;
        co_return co_await joined;
    }
    const LifetimeToken alive = guard();
    auto promise = std::make_shared<QPromise<Result<QList<MentionableUser>>>>();
    promise->start();
    inFlight_ = promise->future();
    QCoro::Task<Result<QList<MentionableUser>>> fetching = fetchOnce();
    Result<QList<MentionableUser>> fetched = co_await fetching;
    // The notifier may be gone after the wait, so the member is touched only while the token
    // holds. Resetting before the promise finishes means a caller resumed by it starts a new fetch
    // instead of joining the completed one.
    if (alive) {
        inFlight_.reset();
    }
    promise->addResult(fetched);
    promise->finish();
    co_return fetched;
}

QCoro::Task<Result<QList<MentionableUser>>> CoreMemoryMentionNotifier::fetchOnce() {
    const std::shared_ptr<MemberRemoteDatasource> source =
        ref().read(memberRemoteDatasourceProvider);
    QCoro::Task<Result<CompanyMemberListResponse>> fetching =
        source->fetchCompanySelectMembers(QStringLiteral("active"));
    // Nothing below this wait uses the notifier, and the local source pointer keeps the datasource
    // alive until the reply.
    const Result<CompanyMemberListResponse> fetched = co_await fetching;
    if (const Failure* failed = fetched.failure()) {
        co_return Failure{failed->message};
    }
    QList<MentionableUser> users;
    for (const CompanyMember& member : fetched.success()->data.members) {
        users.append(MentionableUser{member.id, member.name, member.email.value_or(QString()),
                                     member.profile});
    }
    co_return Success<QList<MentionableUser>>{std::move(users)};
}

const NotifierProviderFamily<CoreMemoryMentionNotifier, QString>
    coreMemoryMentionProvider({.name = "coreMemoryMention", .autoDispose = true});
