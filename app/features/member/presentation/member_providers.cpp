#include "features/member/presentation/member_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/member/data/datasources/member_remote_data_source.h"
#include "shared/env.h"

const Provider<std::shared_ptr<MemberRemoteDataSource>> memberRemoteDataSourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<MemberRemoteDataSource>(BaseAPIService::shared());
    },
    {.name = "memberRemoteDataSource"});

QCoro::Task<QList<CompanyMember>> CompanySelectMembersNotifier::build(Ref& ref) {
    const std::shared_ptr<MemberRemoteDataSource> source =
        ref.watch(memberRemoteDataSourceProvider);
    QCoro::Task<Result<QList<CompanyMember>>> request =
        source->fetchCompanySelectMembers(QStringLiteral("active"));
    const Result<QList<CompanyMember>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<CompanyMember> members = success->data;
        co_return members;
    }
    QString message = result.failure()->message;
    if (message.isEmpty()) {
        message = QStringLiteral("unexpected_error");
    }
    devLog(QStringLiteral("roster load failed: ") + message, QString::fromLatin1(logName));
    throw ApiMessageException(message);
}

const AsyncNotifierProvider<CompanySelectMembersNotifier> companySelectMembersProvider(
    {.name = "companySelectMembers", .autoDispose = true, .keepAliveMs = 30'000});
