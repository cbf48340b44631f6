#pragma once

#include "core/types/result.h"
#include "features/member/domain/entities/chat_role.h"
#include "features/member/domain/entities/company_member.h"
#include "features/member/domain/entities/invite_response.h"
#include "features/member/domain/entities/member_check_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The company's members: the roster with its cache and check-then-sync, and the
// invitation, role, profile and conversation-role calls. Nothing here throws.
class MemberRepository {
public:
    // Asked right before every cache write: whether the caller is still current.
    using StillCurrent = std::function<bool()>;

    virtual ~MemberRepository() = default;

    // The company's active members from the server. They replace the cached roster (and
    // `cursor` the stored one, none removing it) only while `stillCurrent` answers true;
    // no rows keep the cache and cursor as they are. Rows of another company, or rows that
    // do not parse, fail with "unexpected_error" and write nothing.
    virtual QCoro::Task<Result<QList<CompanyMember>>>
    reloadCompanyMembers(QString companyId, std::optional<QString> cursor,
                         StillCurrent stillCurrent) = 0;
    virtual QCoro::Task<Result<MemberCheckResult>> checkCompanyMembers(QString since) = 0;
    // Upserts the rows changed since `since`, then stores `newCursor` (when given); the
    // company's whole cached roster after that.
    virtual QCoro::Task<Result<QList<CompanyMember>>>
    syncCompanyMembers(QString companyId, StillCurrent stillCurrent,
                       std::optional<QString> newCursor, QString since) = 0;
    virtual QCoro::Task<QList<CompanyMember>> getCachedCompanyMembers(QString companyId) = 0;
    // The active roster straight from the server, nothing cached.
    virtual QCoro::Task<Result<QList<CompanyMember>>> fetchActiveCompanyMembers() = 0;
    // The roster check on the user's private channel; Failure when it did not go out.
    virtual Result<bool> sendCompanyMemberCheck(const QString& since, const QString& userId) = 0;
    virtual std::optional<QString> getCompanyMemberCursor(const QString& companyId) = 0;

    virtual QCoro::Task<Result<InviteResponse>> inviteMembers(std::optional<QString> chatRole,
                                                              QStringList emails,
                                                              std::optional<QString> roleId,
                                                              QString slug, bool useCompanyEndpoint,
                                                              QStringList userIds) = 0;
    virtual QCoro::Task<Result<InviteResponse>> inviteExternalMembers(QStringList emails,
                                                                      QString slug) = 0;
    virtual QCoro::Task<Result<std::optional<QString>>> updateMemberRole(QString roleId,
                                                                         QString userId) = 0;
    virtual QCoro::Task<Result<std::optional<QString>>>
    updateMemberProfile(QString name, std::optional<QString> uploadId, QString memberId) = 0;
    virtual QCoro::Task<Result<CheckInviteResponse>> checkInvite(QString email, QString slug) = 0;
    virtual QCoro::Task<Result<QList<ChatRole>>> fetchChatRoles() = 0;
};
