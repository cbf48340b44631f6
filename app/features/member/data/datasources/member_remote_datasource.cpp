/*
 * Sends the member requests and turns their replies into Results. The usual path is a pair of
 * closures, one that sends and one that reads the reply, handed to remoteCall together with a
 * status check and the text for a refused status. Calls that let any status through choose their
 * own fallback value in the reader. Paths built from an id or slug can throw, so they are built in
 * a try block before the call starts. Roster rows stay raw JSON objects, while the list methods
 * return parsed members.
 */
#include "features/member/data/datasources/member_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/member/data/models/invite_request.h"
#include "features/member/data/models/member_check_response_model.h"
#include "features/member/data/models/parse_company_member_rows.h"

#include <QJsonArray>

namespace {

// Compared by hand where a call does not leave the status to remoteCall; any other status is then
// answered with an empty or default value.
constexpr int kMemberStatusOk = 200;

// A refusal is not logged; a caught error is, with the user's text.
constexpr RemoteCallLog kMemberCall{.log = devLoggerOf<MemberRemoteDatasource>(),
                                    .refused = nullptr,
                                    .caught = "Error {call}: {message}"};
// The member list's failure line has always gone out without a log name; readers of the log
// look for it so.
constexpr RemoteCallLog kMemberListCall{
    .log = DevLogger(""), .refused = nullptr, .caught = "Error {call}: {message}"};
// With no text for either outcome nothing is logged, so a failed invite call is visible only in
// the Result its caller receives.
constexpr RemoteCallLog kMemberQuietCall{
    .log = kMemberCall.log, .refused = nullptr, .caught = nullptr};
// The roster rows: {call} names the rows.
constexpr RemoteCallLog kMemberRowsCall{.log = kMemberCall.log,
                                        .refused = "company member {call}: HTTP {status}",
                                        .caught =
                                            "Error fetching company member {call}: {message}"};

// Lenient reading: it raises no shape error of its own, and entries that are not objects are
// dropped, so [{...}, 7, {...}] gives two rows.
QList<QJsonObject> memberRowObjects(const QJsonValue& body) {
    const QJsonArray rows = ApiEnvelope::rows(body);
    QList<QJsonObject> objects;
    objects.reserve(rows.size());
    for (const QJsonValue& row : rows) {
        if (row.isObject()) {
            objects.append(row.toObject());
        }
    }
    return objects;
}

// The rows of the member list a page starts from; an unreadable reply fails rather than
// reading as a company without members.
QList<QJsonObject> memberListRowObjects(const QJsonValue& body) {
    // No value means the body holds no readable list, which is different from an empty list: the
    // empty one passes and returns no rows.
    const std::optional<QJsonArray> rows = ApiEnvelope::listRows(body);
    if (!rows) {
        throw JsonShapeError("the member list reply is not a list");
    }
    QList<QJsonObject> objects;
    objects.reserve(rows->size());
    for (const QJsonValue& row : *rows) {
        // Skipped entries also lower the member count that fetchCompanyMembers passes to
        // PageMeta::from.
        if (row.isObject()) {
            objects.append(row.toObject());
        }
    }
    return objects;
}

// Without this check toObject() would turn a text or a list into an empty object, and the caller
// would parse it as a reply with no fields set. Readers call it, so the throw happens while the
// reply is being read.
QJsonObject replyObject(const QJsonValue& body) {
    if (!body.isObject()) {
        throw JsonShapeError("the reply is not an object");
    }
    return body.toObject();
}

} // namespace

// The time source and the random draw serve updateMemberProfile, which hands both to its retry
// helper.
MemberRemoteDatasource::MemberRemoteDatasource(BaseAPIService& service, TimeSource& time,
                                               RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// ---- the roster ----

QCoro::Task<Result<QList<QJsonObject>>> MemberRemoteDatasource::getRows(QString label, QString path,
                                                                        QVariantMap query) {
    // The closure holds its own copies of path and query, so it does not depend on this
    // coroutine's parameters, but it does use `this` when it sends.
    RemoteSend send = [this, path, query] { return get(path, query); };
    RemoteRead<QList<QJsonObject>> read = [](const HttpResponse& response) {
        return memberRowObjects(response.data);
    };
    // `label` fills {call} in the log texts: "select rows" refused with status 500 logs "company
    // member select rows: HTTP 500".
    QCoro::Task<Result<QList<QJsonObject>>> call = remoteCall<QList<QJsonObject>>(
        kMemberRowsCall, label, std::move(send), statusOk, unexpectedErrorKey, std::move(read));
    const Result<QList<QJsonObject>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<QJsonObject>>>
MemberRemoteDatasource::fetchCompanySelectRows(QString status) {
    // The status goes into the query even when it is empty, whereas fetchCompanySelectMembers
    // leaves an empty one out.
    QCoro::Task<Result<QList<QJsonObject>>> rows =
        getRows(QStringLiteral("select rows"), QStringLiteral("/company/member-list/select"),
                QVariantMap{{QStringLiteral("status"), status}});
    Result<QList<QJsonObject>> result = co_await rows;
    co_return result;
}

QCoro::Task<Result<QList<QJsonObject>>>
MemberRemoteDatasource::syncCompanySelectRows(QString since, QString status) {
    // Differs from the select call in its path and the added `since`. The rows come back as JSON
    // objects, the type MemberLocalDataSource takes in replaceMembers and upsertMembers.
    QCoro::Task<Result<QList<QJsonObject>>> rows =
        getRows(QStringLiteral("sync rows"), QStringLiteral("/company/member-list/select/sync"),
                QVariantMap{{QStringLiteral("since"), since}, {QStringLiteral("status"), status}});
    Result<QList<QJsonObject>> result = co_await rows;
    co_return result;
}

QCoro::Task<Result<MemberCheckResult>>
MemberRemoteDatasource::checkCompanySelectMembers(QString since, QString status) {
    RemoteSend send = [this, since, status] {
        return get(
            QStringLiteral("/company/member-list/select/check"),
            QVariantMap{{QStringLiteral("since"), since}, {QStringLiteral("status"), status}});
    };
    // An accepted status with a body that is not an object is refused with the same text as a
    // wrong status, so the user reads one message for both cases.
    RemoteRead<MemberCheckResult> read = [](const HttpResponse& response) {
        if (!response.data.isObject()) {
            throw RefusedReply{QStringLiteral("Failed to check company members")};
        }
        return MemberCheckResponseModel::fromJson(response.data.toObject());
    };
    QCoro::Task<Result<MemberCheckResult>> call = remoteCall<MemberCheckResult>(
        kMemberCall, QStringLiteral("checking company members"), std::move(send), statusOk,
        "Failed to check company members", std::move(read));
    const Result<MemberCheckResult> result = co_await call;
    co_return result;
}

// ---- member lists ----

QCoro::Task<Result<CompanyMemberListResponse>>
MemberRemoteDatasource::fetchCompanySelectMembers(QString status) {
    // Written out rather than passed to remoteCall, because the readers given to remoteCall return
    // a finished value while the parsing here is itself awaited. The try block therefore has to
    // cover the request and the parsing.
    try {
        QVariantMap query;
        if (!status.isEmpty()) {
            query.insert(QStringLiteral("status"), status);
        }
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/company/member-list/select"), query);
        const HttpResponse response = co_await request;
        // A status other than 200 ends as a Success with the empty response; only a thrown error
        // becomes a Failure. A caller cannot tell the two kinds of empty list apart from the
        // Result.
        if (response.statusCode != kMemberStatusOk) {
            co_return Success<CompanyMemberListResponse>{CompanyMemberListResponse::empty()};
        }
        QCoro::Task<QList<CompanyMember>> parsing = parseCompanyMemberRowsInBackground(
            memberRowObjects(response.data), "parseCompanySelectMembers");
        const QList<CompanyMember> members = co_await parsing;
        // The whole list arrives in one reply, so it is presented as a single page sized by the
        // members that were parsed: 37 of them give PageMeta{1, 1, 37, 37, false}.
        const qint64 count = members.size();
        co_return Success<CompanyMemberListResponse>{
            CompanyMemberListResponse{members, PageMeta{1, 1, count, count, false}}};
    } catch (...) {
        // The exception is not passed as an argument, so this call has to stay inside the catch
        // block, where the current exception can still be reached.
        co_return caughtFailure(kMemberListCall, QStringLiteral("fetching company members"));
    }
}

QCoro::Task<Result<CompanyMemberListResponse>>
MemberRemoteDatasource::fetchCompanyMembers(int page, QString status, std::optional<QString> search,
                                            std::optional<QString> role,
                                            QStringList exceptConversationSlugs) {
    // The page and its size are sent on every call; each filter is added only when it has content.
    // Page 2 without filters sends just "page" and "per_page", so an empty search text never
    // reaches the server as a filter.
    QVariantMap query{{QStringLiteral("page"), page}, {QStringLiteral("per_page"), membersPerPage}};
    if (search && !search->isEmpty()) {
        query.insert(QStringLiteral("search"), *search);
    }
    if (role && !role->isEmpty()) {
        query.insert(QStringLiteral("role_id"), *role);
    }
    if (!status.isEmpty()) {
        query.insert(QStringLiteral("status"), status);
    }
    if (!exceptConversationSlugs.isEmpty()) {
        // The slugs go in as one list value, and the brackets are part of the key.
        query.insert(QStringLiteral("except_conversation_slugs[]"), exceptConversationSlugs);
    }
    RemoteSend send = [this, query] { return get(QStringLiteral("/company/member-list"), query); };
    // Since any status is let through, the reader has to sort them itself: a status other than 200
    // gives the empty response as a Success, while a 200 whose body is not a list throws.
    RemoteRead<CompanyMemberListResponse> read = [page](const HttpResponse& response) {
        if (response.statusCode != kMemberStatusOk) {
            return CompanyMemberListResponse::empty();
        }
        // One page is parsed in place, unlike the whole roster in fetchCompanySelectMembers, which
        // goes to a background task.
        const QList<CompanyMember> members =
            parseCompanyMemberRows(memberListRowObjects(response.data));
        // The requested page, the page size and the number of parsed members are passed in beside
        // the body; this is why the reader captures `page`.
        const PageMeta meta =
            PageMeta::from(response.data, membersPerPage, page, members.size(), true);
        return CompanyMemberListResponse{members, meta};
    };
    QCoro::Task<Result<CompanyMemberListResponse>> call = remoteCall<CompanyMemberListResponse>(
        kMemberListCall, QStringLiteral("fetching company members"), std::move(send), anyStatus,
        unexpectedErrorKey, std::move(read));
    const Result<CompanyMemberListResponse> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MemberSummary>> MemberRemoteDatasource::fetchMemberSummary() {
    RemoteSend send = [this] { return get(QStringLiteral("/company/member-summary")); };
    RemoteRead<MemberSummary> read = [](const HttpResponse& response) {
        // Starts from the default summary and replaces it only for a 200 that carries an object.
        // Any other reply therefore succeeds with default values instead of failing.
        MemberSummary summary;
        if (response.statusCode == kMemberStatusOk) {
            if (const std::optional<QJsonObject> object = ApiEnvelope::object(response.data)) {
                summary = MemberSummary::fromJson(*object);
            }
        }
        return summary;
    };
    QCoro::Task<Result<MemberSummary>> call =
        remoteCall<MemberSummary>(kMemberCall, QStringLiteral("fetching member summary"),
                                  std::move(send), anyStatus, unexpectedErrorKey, std::move(read));
    const Result<MemberSummary> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<ChatRole>>> MemberRemoteDatasource::fetchChatRoles() {
    RemoteSend send = [this] { return get(QStringLiteral("/chat-roles/list")); };
    RemoteRead<QList<ChatRole>> read = [](const HttpResponse& response) {
        QList<ChatRole> roles;
        // Qt's conversions do not throw: a body that is not an object, or "roles" that is missing
        // or not a list, turns into an empty array, and the call succeeds with no roles.
        const QJsonValue listed = response.data.toObject().value(QStringLiteral("roles"));
        for (const QJsonValue& role : listed.toArray()) {
            if (role.isObject()) {
                roles.append(chatRoleFromJson(role.toObject()));
            }
        }
        return roles;
    };
    QCoro::Task<Result<QList<ChatRole>>> call = remoteCall<QList<ChatRole>>(
        kMemberCall, QStringLiteral("fetching chat roles"), std::move(send), statusOk,
        "Failed to fetch chat roles", std::move(read));
    const Result<QList<ChatRole>> result = co_await call;
    co_return result;
}

// ---- invitations and changes ----

QCoro::Task<Result<InviteResponse>>
MemberRemoteDatasource::postInvite(QString path, QJsonObject body, QString otherReplyMessage) {
    // Shared by the company, conversation and external invites, which differ in path, body and the
    // message for an unaccepted status. The path doubles as the call's label.
    RemoteSend send = [this, path, body] { return post(path, body); };
    RemoteRead<InviteResponse> read = [](const HttpResponse& response) {
        // An accepted status is not enough: the body must also be an object, or replyObject
        // throws.
        return InviteResponse::fromJson(replyObject(response.data));
    };
    QCoro::Task<Result<InviteResponse>> call =
        remoteCall<InviteResponse>(kMemberQuietCall, path, std::move(send), statusOkOrCreated,
                                   otherReplyMessage, std::move(read));
    Result<InviteResponse> result = co_await call;
    co_return result;
}

QCoro::Task<Result<InviteResponse>>
MemberRemoteDatasource::inviteMembers(std::optional<QString> chatRole, QStringList emails,
                                      std::optional<QString> roleId, QString slug,
                                      bool useCompanyEndpoint, QStringList userIds) {
    // The flag selects only the path; both endpoints receive the same body, slug included.
    const InviteRequest request{emails, slug, roleId, chatRole, userIds};
    QCoro::Task<Result<InviteResponse>> posting =
        postInvite(useCompanyEndpoint ? QStringLiteral("/company/invite")
                                      : QStringLiteral("/conversation/invite"),
                   request.toJson(), QStringLiteral("Failed to invite members"));
    Result<InviteResponse> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<InviteResponse>>
MemberRemoteDatasource::inviteExternalMembers(QStringList emails, QString slug) {
    QString path;
    // Building the path from the slug can throw before any request exists. Catching it here makes
    // a bad slug a Failure like other errors, rather than an exception leaving the coroutine, and
    // nothing is sent.
    try {
        path = ApiConstants::externalInviteMember(slug);
    } catch (...) {
        co_return caughtFailure(kMemberQuietCall, QStringLiteral("inviting external members"));
    }
    QCoro::Task<Result<InviteResponse>> posting = postInvite(
        path, QJsonObject{{QStringLiteral("emails"), QJsonArray::fromStringList(emails)}},
        QStringLiteral("Failed to invite external members"));
    Result<InviteResponse> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<CheckInviteResponse>> MemberRemoteDatasource::checkInvite(QString email,
                                                                             QString slug) {
    RemoteSend send = [this, email, slug] {
        return post(QStringLiteral("/company/check-invite"),
                    CheckInviteRequest{email, slug}.toJson());
    };
    RemoteRead<CheckInviteResponse> read = [](const HttpResponse& response) {
        // A status other than 200 yields a default response as a Success. Only a 200 has its body
        // checked, and there a body that is not an object throws.
        if (response.statusCode != kMemberStatusOk) {
            return CheckInviteResponse{};
        }
        return CheckInviteResponse::fromJson(replyObject(response.data));
    };
    QCoro::Task<Result<CheckInviteResponse>> call = remoteCall<CheckInviteResponse>(
        kMemberQuietCall, QStringLiteral("checking an invite"), std::move(send), anyStatus,
        unexpectedErrorKey, std::move(read));
    const Result<CheckInviteResponse> result = co_await call;
    co_return result;
}

QCoro::Task<Result<std::optional<QString>>>
MemberRemoteDatasource::updateMemberRole(QString roleId, QString userId) {
    RemoteSend send = [this, roleId, userId] {
        return post(
            QStringLiteral("/company/update-member-role"),
            QJsonObject{{QStringLiteral("user_id"), userId}, {QStringLiteral("role_id"), roleId}});
    };
    RemoteRead<std::optional<QString>> read = [](const HttpResponse& response) {
        // The server's text is optional: a role change that succeeds without one returns a Success
        // holding no value, which callers must not take for a failure.
        return ApiEnvelope::message(response.data);
    };
    QCoro::Task<Result<std::optional<QString>>> call = remoteCall<std::optional<QString>>(
        kMemberCall, QStringLiteral("updating member role"), std::move(send), statusOkOrCreated,
        [](const HttpResponse& response) {
            // The server's own message comes first. A refusal with the message "Not allowed" shows
            // that text; one without a message falls back to this key.
            return ApiEnvelope::message(response.data)
                .value_or(QStringLiteral("failed_to_update_role_please_try_again"));
        },
        std::move(read));
    const Result<std::optional<QString>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<std::optional<QString>>>
MemberRemoteDatasource::updateMemberProfile(QString name, std::optional<QString> uploadId,
                                            QString memberId) {
    // Built once, ahead of the first attempt, so a bad member id fails at once without entering
    // the retries. The same path then serves each attempt and is also given to the retry helper.
    QString path;
    try {
        path = ApiConstants::updateCompanyMemberProfile(memberId);
    } catch (...) {
        co_return caughtFailure(kMemberCall, QStringLiteral("updating member profile"));
    }
    // A retry runs after a wait: it is sent only while the source is still there.
    std::function<QCoro::Task<Result<std::optional<QString>>>()> attempt =
        [this, alive = lifetime_.token(), path, name, uploadId] {
            // The token has to be tested before the call, because updateMemberProfileOnce works
            // through `this`, which may be gone after a wait. The other branch sends nothing and
            // is given the unexpected-error key instead.
            return alive ? updateMemberProfileOnce(path, name, uploadId)
                         : retryOfAGoneSource<std::optional<QString>>(
                               QString::fromLatin1(unexpectedErrorKey));
        };
    // The helper decides whether to run `attempt` again; the caller sees only the Result it
    // finally returns. Path, name and upload id are captured by value, so a repeated attempt sends
    // the same data.
    QCoro::Task<Result<std::optional<QString>>> retried =
        retryWhileUploadSettling<std::optional<QString>>(std::move(attempt), path, time_, draw_);
    const Result<std::optional<QString>> result = co_await retried;
    co_return result;
}

QCoro::Task<Result<std::optional<QString>>>
MemberRemoteDatasource::updateMemberProfileOnce(QString path, QString name,
                                                std::optional<QString> uploadId) {
    // The name is always sent, the upload id only when it has content: "Ann" without an upload
    // gives {"name": "Ann"}, not an empty "upload_id".
    QJsonObject body{{QStringLiteral("name"), name}};
    if (uploadId && !uploadId->isEmpty()) {
        body.insert(QStringLiteral("upload_id"), *uploadId);
    }
    RemoteSend send = [this, path, body] { return post(path, body); };
    RemoteRead<std::optional<QString>> read = [](const HttpResponse& response) {
        return ApiEnvelope::message(response.data);
    };
    QCoro::Task<Result<std::optional<QString>>> call = remoteCall<std::optional<QString>>(
        kMemberCall, QStringLiteral("updating member profile"), std::move(send), statusOkOrCreated,
        [](const HttpResponse& response) {
            // Same order as in updateMemberRole, the server's message before the fixed key, but
            // with the key for profile changes.
            return ApiEnvelope::message(response.data)
                .value_or(QStringLiteral("failed_to_update_profile_please_try_again"));
        },
        std::move(read));
    const Result<std::optional<QString>> result = co_await call;
    co_return result;
}
