#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "base_repositories/api/transient_fault.h"
#include "core/types/result.h"
#include "features/member/domain/entities/chat_role.h"
#include "features/member/domain/entities/company_member_list_response.h"
#include "features/member/domain/entities/invite_response.h"
#include "features/member/domain/entities/member_check_result.h"
#include "features/member/domain/entities/member_summary.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TimeSource;

// The company member endpoints: the roster with its check and delta sync, the member
// lists and counts, invitations, role and profile changes, conversation roles. Every call
// completes with a Result and never throws; a caught error carries ExceptionHandler's
// message. Success is status 200 (or 201 where said); other 2xx replies have their own
// outcome per call.
class MemberRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "MemberRemoteDatasource";
    static constexpr char unexpectedErrorKey[] = "unexpected_error";
    static constexpr int membersPerPage = 30;

    // `time` and `draw` pace the retries while an uploaded photo settles.
    MemberRemoteDatasource(BaseAPIService& service, TimeSource& time,
                           RandomDraw draw = defaultRandomDraw());

    // The roster's raw rows (objects only), GET "/company/member-list/select".
    QCoro::Task<Result<QList<QJsonObject>>> fetchCompanySelectRows(QString status);
    // The rows changed since the cursor, GET "/company/member-list/select/sync".
    QCoro::Task<Result<QList<QJsonObject>>> syncCompanySelectRows(QString since, QString status);
    // GET "/company/member-list/select/check"; a reply that is not an object fails.
    QCoro::Task<Result<MemberCheckResult>> checkCompanySelectMembers(QString since, QString status);

    // The roster parsed on pool threads as one page; `status` only when not empty.
    QCoro::Task<Result<CompanyMemberListResponse>> fetchCompanySelectMembers(QString status);
    // One page of 30 of GET "/company/member-list"; the optional filters go only when not
    // empty, each excluded conversation under "except_conversation_slugs[]".
    QCoro::Task<Result<CompanyMemberListResponse>>
    fetchCompanyMembers(int page, QString status, std::optional<QString> search = std::nullopt,
                        std::optional<QString> role = std::nullopt,
                        QStringList exceptConversationSlugs = {});
    QCoro::Task<Result<MemberSummary>> fetchMemberSummary();
    QCoro::Task<Result<QList<ChatRole>>> fetchChatRoles();

    // POST "/company/invite" with `useCompanyEndpoint`, else "/conversation/invite".
    QCoro::Task<Result<InviteResponse>> inviteMembers(std::optional<QString> chatRole,
                                                      QStringList emails,
                                                      std::optional<QString> roleId, QString slug,
                                                      bool useCompanyEndpoint, QStringList userIds);
    QCoro::Task<Result<InviteResponse>> inviteExternalMembers(QStringList emails, QString slug);
    QCoro::Task<Result<CheckInviteResponse>> checkInvite(QString email, QString slug);
    // Success carries the server's message, when it sent one.
    QCoro::Task<Result<std::optional<QString>>> updateMemberRole(QString roleId, QString userId);
    // Sent again while the server answers "upload_not_completed" (at most three times more).
    QCoro::Task<Result<std::optional<QString>>>
    updateMemberProfile(QString name, std::optional<QString> uploadId, QString memberId);

private:
    QCoro::Task<Result<QList<QJsonObject>>> getRows(QString label, QString path, QVariantMap query);
    QCoro::Task<Result<std::optional<QString>>>
    updateMemberProfileOnce(QString path, QString name, std::optional<QString> uploadId);
    QCoro::Task<Result<InviteResponse>> postInvite(QString path, QJsonObject body,
                                                   QString otherReplyMessage);

    TimeSource& time_;
    RandomDraw draw_;
    // A retry may be due after the providers took the source with them.
    LifetimeGuard lifetime_;
};
