#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "features/member/domain/entities/conversation_member.h"
#include "features/member/domain/entities/member_status.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// What a member action's reply said: success only on status 200.
struct MemberActionResult {
    // The reply's "message" when it is a text.
    std::optional<QString> message;
    bool success = false;

    bool operator==(const MemberActionResult&) const = default;
};

// The REST client of a conversation's membership (members, external invitations, bans,
// roles, invitations) and of the company's blocks and invitations. Keeps no state, shows
// nothing: transport faults and error statuses reach the caller as thrown errors, after a
// log line with ExceptionHandler's message.
class ConversationMemberService : public BaseAPIRepo {
public:
    static constexpr char logName[] = "ConversationMemberService";

    using BaseAPIRepo::BaseAPIRepo;

    // Status 200: the rows under "data" (null: none), decoded and parsed on a pool thread;
    // a "data" that is not a list, or a row that does not parse, throws. Other 2xx: none.
    QCoro::Task<QList<ConversationMember>> fetchMembers(QString slug,
                                                        std::optional<MemberStatus> status);
    // The pending ones; rows that are not objects are skipped.
    QCoro::Task<QList<ExternalInvitation>> fetchExternalInvitations(QString slug);

    QCoro::Task<MemberActionResult> banMember(QString slug, QString participantId);
    QCoro::Task<MemberActionResult> unbanMember(QString slug, QString participantId);
    QCoro::Task<MemberActionResult> changeRole(QString slug, QString participantId, QString role);
    QCoro::Task<MemberActionResult> cancelConversationInvitation(QString slug, QString email);
    QCoro::Task<MemberActionResult> resendConversationInvitation(QString slug, QString email);
    QCoro::Task<MemberActionResult> cancelExternalInvitation(QString slug, QString invitationId);
    QCoro::Task<MemberActionResult> resendExternalInvitation(QString slug, QString invitationId);
    QCoro::Task<MemberActionResult> cancelInvitation(QString email);
    QCoro::Task<MemberActionResult> resendInvitation(QString email);
    QCoro::Task<MemberActionResult> blockCompanyMember(QString memberId);
    QCoro::Task<MemberActionResult> unblockCompanyMember(QString memberId);

private:
    // `path` is built inside, so a bad id fails through the same log line as a bad reply.
    QCoro::Task<MemberActionResult> act(std::function<QString()> path, QJsonObject body,
                                        const char* responsePrefix, const char* errorPrefix);
};
