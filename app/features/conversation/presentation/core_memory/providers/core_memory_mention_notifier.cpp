#include "features/conversation/presentation/core_memory/providers/core_memory_mention_notifier.h"

#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "framework/state/ref.h"

CoreMemoryMentionNotifier::CoreMemoryMentionNotifier(const QString&)
    : MentionPickerNotifier<MentionableUser>(
          [this] { return fetchCompanyMentionables(); }, QString::fromUtf8(logName),
          &CoreMemoryMentionNotifier::matches, QStringLiteral("@")) {
}

bool CoreMemoryMentionNotifier::matches(const MentionableUser& user, const QString& lowerQuery) {
    return user.name.toLower().contains(lowerQuery) ||
           (!user.email.isEmpty() && user.email.toLower().contains(lowerQuery));
}

CoreMemoryMentionNotifier::State CoreMemoryMentionNotifier::build(Ref&) {
    return State{};
}

QCoro::Task<Result<QList<MentionableUser>>> CoreMemoryMentionNotifier::fetchCompanyMentionables() {
    const std::shared_ptr<MemberRemoteDatasource> source =
        ref().read(memberRemoteDatasourceProvider);
    QCoro::Task<Result<CompanyMemberListResponse>> fetching =
        source->fetchCompanySelectMembers(QStringLiteral("active"));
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
