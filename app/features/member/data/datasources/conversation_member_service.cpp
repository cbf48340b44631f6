/*
 * Reads the members and external invitations of a conversation and posts the actions on them. Both
 * fetch methods give an empty list for a status other than 200, while exceptions are logged and
 * thrown on to the caller. Member lists arrive as raw bytes and are parsed on the thread pool;
 * invitations come already decoded and are read where the coroutine resumes. The action methods
 * only choose a path, a body and two log prefixes, and act does the sending, logging and
 * conversion to a MemberActionResult.
 */
#include "features/member/data/datasources/conversation_member_service.h"

#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "features/auth/domain/auth_identifier.h"
#include "utils/background/background_slices.h"
#include "utils/background/background_task.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>

#include <memory>

namespace {

constexpr DevLogger kConversationMembersLog = devLoggerOf<ConversationMemberService>();

// Reply bodies carry invitees' addresses and names: only their redacted form is logged.
QString redactedBody(const HttpResponse& response) {
    const QJsonValue redacted = AuthIdentifier::redactForLog(response.data);
    // QJsonDocument can hold only an object or an array, so these two are written as compact JSON
    // and other kinds are handled below.
    if (redacted.isObject()) {
        return QString::fromUtf8(QJsonDocument(redacted.toObject()).toJson(QJsonDocument::Compact));
    }
    if (redacted.isArray()) {
        return QString::fromUtf8(QJsonDocument(redacted.toArray()).toJson(QJsonDocument::Compact));
    }
    // A plain string is logged as it is; numbers, booleans and a missing body all appear as
    // "null".
    return redacted.isString() ? redacted.toString() : QStringLiteral("null");
}

// Gives no message when the body is not an object or "message" is not a string. toObject returns
// an empty object for other kinds, so no check is needed before the lookup.
std::optional<QString> replyMessage(const QJsonValue& body) {
    const QJsonValue message = body.toObject().value(QStringLiteral("message"));
    return message.isString() ? std::optional<QString>(message.toString()) : std::nullopt;
}

// The rows under "data": null or missing gives none; anything else but a list throws.
QJsonArray memberRowsOf(const QJsonValue& body) {
    // A body that is not an object ends up as a missing "data" and so gives no rows: a bare []
    // returns an empty list, while {"data": 5} throws.
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (data.isNull() || data.isUndefined()) {
        return {};
    }
    if (!data.isArray()) {
        throw JsonShapeError("conversation list: \"data\" is not a list");
    }
    return data.toArray();
}

// The rows of a members reply; throws when it is not JSON or has the wrong shape.
QJsonArray conversationMemberRowsOf(const QByteArray& body) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // An empty body is a parse error as well and throws, so it is not mistaken for a conversation
    // without members.
    if (error.error != QJsonParseError::NoError) {
        throw JsonShapeError("conversation members: the reply is not JSON");
    }
    // A top-level array is passed on as an array value, in which memberRowsOf finds no "data", so
    // the result is empty.
    return memberRowsOf(document.isObject() ? QJsonValue(document.object())
                                            : QJsonValue(document.array()));
}

// Reads the half-open range from..to: with 500 and 1000 it takes rows 500 to 999 and returns 500
// members. It only reads the shared array and writes to a list of its own, so separate ranges do
// not disturb each other.
QList<ConversationMember> parseConversationMemberRows(const QJsonArray& rows, qsizetype from,
                                                      qsizetype to) {
    QList<ConversationMember> members;
    members.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        const QJsonValue row = rows.at(i);
        if (!row.isObject()) {
            // One bad row fails the whole member list, unlike in fetchExternalInvitations, where
            // such a row is skipped.
            throw JsonShapeError("conversation members: a row is not an object");
        }
        members.append(ConversationMember::fromJson(row.toObject()));
    }
    return members;
}

} // namespace

QCoro::Task<QList<ConversationMember>>
ConversationMemberService::fetchMembers(QString slug, std::optional<MemberStatus> status) {
    // Without a status the word "null" serves the log lines alone; the query then has no "status"
    // entry, so no filter is sent.
    const QString wire = status ? memberStatusWireValue(*status) : QStringLiteral("null");
    try {
        QVariantMap query;
        if (status) {
            query.insert(QStringLiteral("status"), wire);
        }
        HttpCallOptions options;
        // Decoded with the rows on a pool thread: a big conversation's reply would stall the UI.
        options.responseType = HttpResponseType::Bytes;
        QCoro::Task<HttpResponse> request =
            get(ApiConstants::conversationMembers(slug), query, std::move(options));
        // Not const, because the body is moved out of it further down.
        HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            kConversationMembersLog(QStringLiteral("Conversation members response (status=%1): "
                                                   "non-200 %2")
                                        .arg(wire)
                                        .arg(response.statusCode));
            // The caller cannot tell this from a conversation without members; only the log line
            // holds the status code.
            co_return QList<ConversationMember>();
        }
        // Decoded and parsed in one job on the pool, rows in slices from there: the UI thread
        // pays for one hand-off and receives the list alone. The decoded tree is let go by a
        // job of its own, as thousands of rows take a while to free and the list need not
        // wait for that.
        std::function<QList<ConversationMember>()> work = [body = std::move(response.body)] {
            // The array is shared through a pointer, so the parse callback and the job that frees
            // it later refer to one tree and do not copy it. The job captures the body and not
            // this, so it does not depend on the service while it runs.
            auto rows = std::make_shared<const QJsonArray>(conversationMemberRowsOf(body));
            std::function<QList<ConversationMember>(qsizetype, qsizetype)> parse =
                [rows](qsizetype from, qsizetype to) {
                    return parseConversationMemberRows(*rows, from, to);
                };
            // The callback is moved in because it holds a reference to the rows too; a copy left
            // here would keep the tree alive until this job ends.
            QList<ConversationMember> members =
                runSlicesHere<ConversationMember>(rows->size(), 500, std::move(parse));
            // Moving the pointer leaves this job without a reference, so the tree is freed in the
            // new job and not when this one returns.
            QThreadPool::globalInstance()->start(
                [doomed = std::move(rows)]() mutable { doomed.reset(); });
            return members;
        };
        QCoro::Task<QList<ConversationMember>> parsing = runInBackground(std::move(work));
        const QList<ConversationMember> members = co_await std::move(parsing);
        // Logs the number of rows and not their content, which would expose personal data and be
        // long for a big conversation.
        kConversationMembersLog(
            QStringLiteral("Conversation members response (status=%1): %2 row(s)")
                .arg(wire)
                .arg(members.size()));
        co_return members;
    } catch (...) {
        kConversationMembersLog(QStringLiteral("Error fetching conversation members: ") +
                                ExceptionHandler::handleException(std::current_exception()));
        // Logging does not consume the error: the caller still has to handle it.
        throw;
    }
}

QCoro::Task<QList<ExternalInvitation>>
ConversationMemberService::fetchExternalInvitations(QString slug) {
    try {
        QVariantMap query;
        query.insert(QStringLiteral("status"), QStringLiteral("pending"));
        QCoro::Task<HttpResponse> request =
            get(ApiConstants::conversationExternalInvitations(slug), query);
        const HttpResponse response = co_await request;
        // Logged before the status is checked, so that the body of a refused request is recorded
        // too.
        kConversationMembersLog(QStringLiteral("External invitations response: ") +
                                redactedBody(response));
        QList<ExternalInvitation> invitations;
        if (response.statusCode != 200) {
            co_return invitations;
        }
        for (const QJsonValue& row : memberRowsOf(response.data)) {
            // Entries that are not objects are left out, but a "data" that is neither a list nor
            // null still throws from memberRowsOf.
            if (row.isObject()) {
                invitations.append(ExternalInvitation::fromJson(row.toObject()));
            }
        }
        co_return invitations;
    } catch (...) {
        kConversationMembersLog(QStringLiteral("Error fetching external invitations: ") +
                                ExceptionHandler::handleException(std::current_exception()));
        throw;
    }
}

// Shared body of all the actions below. The path comes as a callback so that an exception while
// building it is raised inside the try and logged with the action's own prefix. The two prefixes
// are kept as bare pointers across the suspension, so they must outlive the task, as string
// literals do.
QCoro::Task<MemberActionResult> ConversationMemberService::act(std::function<QString()> path,
                                                               QJsonObject body,
                                                               const char* responsePrefix,
                                                               const char* errorPrefix) {
    try {
        const QString target = path();
        QCoro::Task<HttpResponse> request =
            body.isEmpty() ? post(target) : post(target, HttpBody(body));
        const HttpResponse response = co_await request;
        kConversationMembersLog(QString::fromLatin1(responsePrefix) + redactedBody(response));
        // Only 200 counts as success; a 201 or a 403 gives false without an exception. The
        // server's message is passed on in either case, so the caller can show it.
        co_return MemberActionResult{replyMessage(response.data), response.statusCode == 200};
    } catch (...) {
        kConversationMembersLog(QString::fromLatin1(errorPrefix) +
                                ExceptionHandler::handleException(std::current_exception()));
        throw;
    }
}

// Not a coroutine itself: it returns the task of act directly. The callback therefore copies the
// slug and the id, since the parameters are gone when this method returns. The other actions
// follow the same pattern.
QCoro::Task<MemberActionResult> ConversationMemberService::banMember(QString slug,
                                                                     QString participantId) {
    return act([=] { return ApiConstants::banConversationMember(slug, participantId); }, {},
               "Ban member response: ", "Error banning member: ");
}

QCoro::Task<MemberActionResult> ConversationMemberService::unbanMember(QString slug,
                                                                       QString participantId) {
    return act([=] { return ApiConstants::unbanConversationMember(slug, participantId); }, {},
               "Unban member response: ", "Error unbanning member: ");
}

// The role goes into the body as given, without a check against known values.
QCoro::Task<MemberActionResult>
ConversationMemberService::changeRole(QString slug, QString participantId, QString role) {
    return act([=] { return ApiConstants::changeConversationMemberRole(slug, participantId); },
               QJsonObject{{QStringLiteral("role"), role}},
               "Change role response: ", "Error changing member role: ");
}

// The address travels in the body and not in the path, so the callback needs only the slug.
QCoro::Task<MemberActionResult>
ConversationMemberService::cancelConversationInvitation(QString slug, QString email) {
    return act(
        [=] { return ApiConstants::cancelConversationInvitation(slug); },
        QJsonObject{{QStringLiteral("email"), email}},
        "Cancel conversation invitation response: ", "Error cancelling conversation invitation: ");
}

QCoro::Task<MemberActionResult>
ConversationMemberService::resendConversationInvitation(QString slug, QString email) {
    return act(
        [=] { return ApiConstants::resendConversationInvitation(slug); },
        QJsonObject{{QStringLiteral("email"), email}},
        "Resend conversation invitation response: ", "Error resending conversation invitation: ");
}

// External invitations are addressed by their id in the path, so there is no body to send.
QCoro::Task<MemberActionResult>
ConversationMemberService::cancelExternalInvitation(QString slug, QString invitationId) {
    return act([=] { return ApiConstants::cancelExternalInvitation(slug, invitationId); }, {},
               "Cancel external invitation response: ", "Error cancelling external invitation: ");
}

QCoro::Task<MemberActionResult>
ConversationMemberService::resendExternalInvitation(QString slug, QString invitationId) {
    return act([=] { return ApiConstants::resendExternalInvitation(slug, invitationId); }, {},
               "Resend external invitation response: ", "Error resending external invitation: ");
}

// Acts on the company's invitation and not on one conversation's: there is no slug, and the fixed
// path needs no captures.
QCoro::Task<MemberActionResult> ConversationMemberService::cancelInvitation(QString email) {
    return act([] { return QStringLiteral("/company/cancel-invitation"); },
               QJsonObject{{QStringLiteral("email"), email}},
               "Cancel invitation response: ", "Error cancelling invitation: ");
}

QCoro::Task<MemberActionResult> ConversationMemberService::resendInvitation(QString email) {
    return act([] { return QStringLiteral("/company/resend-invitation"); },
               QJsonObject{{QStringLiteral("email"), email}},
               "Resend invitation response: ", "Error resending invitation: ");
}

// Takes the member's id alone, without a slug, in contrast to banMember, which acts within one
// conversation.
QCoro::Task<MemberActionResult> ConversationMemberService::blockCompanyMember(QString memberId) {
    return act([=] { return ApiConstants::blockCompanyMember(memberId); }, {},
               "Block company member response: ", "Error blocking company member: ");
}

QCoro::Task<MemberActionResult> ConversationMemberService::unblockCompanyMember(QString memberId) {
    return act([=] { return ApiConstants::unblockCompanyMember(memberId); }, {},
               "Unblock company member response: ", "Error unblocking company member: ");
}
