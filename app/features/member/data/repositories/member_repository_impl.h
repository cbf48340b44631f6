#pragma once

#include "features/member/domain/repositories/member_repository.h"

#include <QJsonObject>

#include <memory>

class MemberLocalDataSource;
class MemberRemoteDatasource;
class ReverbService;
class TimeSource;

// The roster's guard rails: always the company's active members, rows of another company
// never written, nothing written for a caller that is no longer current, the cursor moved
// only after the rows it covers are stored.
class MemberRepositoryImpl final : public MemberRepository {
public:
    static constexpr char logName[] = "MemberRepository";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";
    static constexpr char writeSkippedMessage[] = "Roster write skipped — session changed";

    // `socket` may be null (no realtime service): checks then never go out.
    MemberRepositoryImpl(std::shared_ptr<MemberRemoteDatasource> remote,
                         std::shared_ptr<ReverbService> socket,
                         std::shared_ptr<MemberLocalDataSource> local, TimeSource& time);

    QCoro::Task<Result<QList<CompanyMember>>>
    reloadCompanyMembers(QString companyId, std::optional<QString> cursor,
                         StillCurrent stillCurrent) override;
    QCoro::Task<Result<MemberCheckResult>> checkCompanyMembers(QString since) override;
    QCoro::Task<Result<QList<CompanyMember>>> syncCompanyMembers(QString companyId,
                                                                 StillCurrent stillCurrent,
                                                                 std::optional<QString> newCursor,
                                                                 QString since) override;
    QCoro::Task<QList<CompanyMember>> getCachedCompanyMembers(QString companyId) override;
    QCoro::Task<Result<QList<CompanyMember>>> fetchActiveCompanyMembers() override;
    Result<bool> sendCompanyMemberCheck(const QString& since, const QString& userId) override;
    std::optional<QString> getCompanyMemberCursor(const QString& companyId) override;

    QCoro::Task<Result<InviteResponse>> inviteMembers(std::optional<QString> chatRole,
                                                      QStringList emails,
                                                      std::optional<QString> roleId, QString slug,
                                                      bool useCompanyEndpoint,
                                                      QStringList userIds) override;
    QCoro::Task<Result<InviteResponse>> inviteExternalMembers(QStringList emails,
                                                              QString slug) override;
    QCoro::Task<Result<std::optional<QString>>> updateMemberRole(QString roleId,
                                                                 QString userId) override;
    QCoro::Task<Result<std::optional<QString>>>
    updateMemberProfile(QString name, std::optional<QString> uploadId, QString memberId) override;
    QCoro::Task<Result<CheckInviteResponse>> checkInvite(QString email, QString slug) override;
    QCoro::Task<Result<QList<ChatRole>>> fetchChatRoles() override;

    // Every row's "company_id" equals the id as a JSON value (a number never equals the
    // text); logged when not.
    static bool allRowsBelongTo(const QList<QJsonObject>& rows, const QString& companyId);

private:
    // The members of the rows, parsed on pool threads; none (logged) when a row fails.
    static QCoro::Task<std::optional<QList<CompanyMember>>> parseRows(QList<QJsonObject> rows);

    std::shared_ptr<MemberRemoteDatasource> remote_;
    std::shared_ptr<ReverbService> socket_;
    std::shared_ptr<MemberLocalDataSource> local_;
    TimeSource& time_;
};
