#include "features/member/data/datasources/member_remote_datasource.h"

#include "base_repositories/api/upload_settle_retry.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/company/domain/json_fields.h"
#include "features/member/data/models/invite_request.h"
#include "features/member/data/models/member_check_response_model.h"
#include "features/member/data/models/parse_company_member_rows.h"

#include <QJsonArray>

namespace {

constexpr int kMemberStatusOk = 200;
constexpr int kMemberStatusCreated = 201;

QString memberHandledMessage(const std::exception_ptr& error) {
    return ExceptionHandler::handleException(error);
}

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
    const std::optional<QJsonArray> rows = ApiEnvelope::listRows(body);
    if (!rows) {
        throw JsonShapeError("the member list reply is not a list");
    }
    QList<QJsonObject> objects;
    objects.reserve(rows->size());
    for (const QJsonValue& row : *rows) {
        if (row.isObject()) {
            objects.append(row.toObject());
        }
    }
    return objects;
}

bool isOkOrCreated(int status) {
    return status == kMemberStatusOk || status == kMemberStatusCreated;
}

QJsonObject replyObject(const QJsonValue& body) {
    if (!body.isObject()) {
        throw JsonShapeError("the reply is not an object");
    }
    return body.toObject();
}

void logMemberDatasource(const QString& line) {
    devLog(line, QString::fromLatin1(MemberRemoteDatasource::logName));
}

} // namespace

MemberRemoteDatasource::MemberRemoteDatasource(BaseAPIService& service, TimeSource& time,
                                               RandomDraw draw)
    : BaseAPIRepo(service), time_(time), draw_(std::move(draw)) {
}

// ---- the roster ----

QCoro::Task<Result<QList<QJsonObject>>> MemberRemoteDatasource::getRows(QString label, QString path,
                                                                        QVariantMap query) {
    try {
        QCoro::Task<HttpResponse> request = get(path, query);
        const HttpResponse response = co_await request;
        if (response.statusCode != kMemberStatusOk) {
            logMemberDatasource(
                QStringLiteral("company member %1: HTTP %2").arg(label).arg(response.statusCode));
            co_return Failure{QString::fromLatin1(unexpectedErrorKey)};
        }
        co_return Success<QList<QJsonObject>>{memberRowObjects(response.data)};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        logMemberDatasource(
            QStringLiteral("Error fetching company member %1: %2").arg(label, message));
        co_return Failure{message, error};
    }
}

QCoro::Task<Result<QList<QJsonObject>>>
MemberRemoteDatasource::fetchCompanySelectRows(QString status) {
    QCoro::Task<Result<QList<QJsonObject>>> rows =
        getRows(QStringLiteral("select rows"), QStringLiteral("/company/member-list/select"),
                QVariantMap{{QStringLiteral("status"), status}});
    Result<QList<QJsonObject>> result = co_await rows;
    co_return result;
}

QCoro::Task<Result<QList<QJsonObject>>>
MemberRemoteDatasource::syncCompanySelectRows(QString since, QString status) {
    QCoro::Task<Result<QList<QJsonObject>>> rows =
        getRows(QStringLiteral("sync rows"), QStringLiteral("/company/member-list/select/sync"),
                QVariantMap{{QStringLiteral("since"), since}, {QStringLiteral("status"), status}});
    Result<QList<QJsonObject>> result = co_await rows;
    co_return result;
}

QCoro::Task<Result<MemberCheckResult>>
MemberRemoteDatasource::checkCompanySelectMembers(QString since, QString status) {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/company/member-list/select/check"),
                QVariantMap{{QStringLiteral("since"), since}, {QStringLiteral("status"), status}});
        const HttpResponse response = co_await request;
        if (response.statusCode != kMemberStatusOk || !response.data.isObject()) {
            co_return Failure{QStringLiteral("Failed to check company members")};
        }
        const MemberCheckResult result =
            MemberCheckResponseModel::fromJson(response.data.toObject());
        co_return Success<MemberCheckResult>{result};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        logMemberDatasource(QStringLiteral("Error checking company members: ") + message);
        co_return Failure{message, error};
    }
}

// ---- member lists ----

QCoro::Task<Result<CompanyMemberListResponse>>
MemberRemoteDatasource::fetchCompanySelectMembers(QString status) {
    try {
        QVariantMap query;
        if (!status.isEmpty()) {
            query.insert(QStringLiteral("status"), status);
        }
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/company/member-list/select"), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != kMemberStatusOk) {
            co_return Success<CompanyMemberListResponse>{CompanyMemberListResponse::empty()};
        }
        QCoro::Task<QList<CompanyMember>> parsing = parseCompanyMemberRowsInBackground(
            memberRowObjects(response.data), "parseCompanySelectMembers");
        const QList<CompanyMember> members = co_await parsing;
        const qint64 count = members.size();
        co_return Success<CompanyMemberListResponse>{
            CompanyMemberListResponse{members, PageMeta{1, 1, count, count, false}}};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error fetching company members: ") + message);
        co_return Failure{message, error};
    }
}

QCoro::Task<Result<CompanyMemberListResponse>>
MemberRemoteDatasource::fetchCompanyMembers(int page, QString status, std::optional<QString> search,
                                            std::optional<QString> role,
                                            QStringList exceptConversationSlugs) {
    try {
        QVariantMap query{{QStringLiteral("page"), page},
                          {QStringLiteral("per_page"), membersPerPage}};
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
            query.insert(QStringLiteral("except_conversation_slugs[]"), exceptConversationSlugs);
        }
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/company/member-list"), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != kMemberStatusOk) {
            co_return Success<CompanyMemberListResponse>{CompanyMemberListResponse::empty()};
        }
        const QList<CompanyMember> members =
            parseCompanyMemberRows(memberListRowObjects(response.data));
        const PageMeta meta =
            PageMeta::from(response.data, membersPerPage, page, members.size(), true);
        co_return Success<CompanyMemberListResponse>{CompanyMemberListResponse{members, meta}};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error fetching company members: ") + message);
        co_return Failure{message, error};
    }
}

QCoro::Task<Result<MemberSummary>> MemberRemoteDatasource::fetchMemberSummary() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/company/member-summary"));
        const HttpResponse response = co_await request;
        MemberSummary summary;
        if (response.statusCode == kMemberStatusOk) {
            if (const std::optional<QJsonObject> object = ApiEnvelope::object(response.data)) {
                summary = MemberSummary::fromJson(*object);
            }
        }
        co_return Success<MemberSummary>{summary};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error fetching member summary: ") + message);
        co_return Failure{message, error};
    }
}

QCoro::Task<Result<QList<ChatRole>>> MemberRemoteDatasource::fetchChatRoles() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/chat-roles/list"));
        const HttpResponse response = co_await request;
        if (response.statusCode != kMemberStatusOk) {
            co_return Failure{QStringLiteral("Failed to fetch chat roles")};
        }
        QList<ChatRole> roles;
        const QJsonValue listed = response.data.toObject().value(QStringLiteral("roles"));
        for (const QJsonValue& role : listed.toArray()) {
            if (role.isObject()) {
                roles.append(chatRoleFromJson(role.toObject()));
            }
        }
        co_return Success<QList<ChatRole>>{roles};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error fetching chat roles: ") + message);
        co_return Failure{message, error};
    }
}

// ---- invitations and changes ----

QCoro::Task<Result<InviteResponse>>
MemberRemoteDatasource::postInvite(QString path, QJsonObject body, QString otherReplyMessage) {
    try {
        QCoro::Task<HttpResponse> request = post(path, body);
        const HttpResponse response = co_await request;
        if (!isOkOrCreated(response.statusCode)) {
            co_return Failure{otherReplyMessage};
        }
        co_return Success<InviteResponse>{InviteResponse::fromJson(replyObject(response.data))};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        co_return Failure{memberHandledMessage(error), error};
    }
}

QCoro::Task<Result<InviteResponse>>
MemberRemoteDatasource::inviteMembers(std::optional<QString> chatRole, QStringList emails,
                                      std::optional<QString> roleId, QString slug,
                                      bool useCompanyEndpoint, QStringList userIds) {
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
    try {
        path = ApiConstants::externalInviteMember(slug);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        co_return Failure{memberHandledMessage(error), error};
    }
    QCoro::Task<Result<InviteResponse>> posting = postInvite(
        path, QJsonObject{{QStringLiteral("emails"), QJsonArray::fromStringList(emails)}},
        QStringLiteral("Failed to invite external members"));
    Result<InviteResponse> result = co_await posting;
    co_return result;
}

QCoro::Task<Result<CheckInviteResponse>> MemberRemoteDatasource::checkInvite(QString email,
                                                                             QString slug) {
    try {
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/company/check-invite"), CheckInviteRequest{email, slug}.toJson());
        const HttpResponse response = co_await request;
        if (response.statusCode != kMemberStatusOk) {
            co_return Success<CheckInviteResponse>{CheckInviteResponse{}};
        }
        co_return Success<CheckInviteResponse>{
            CheckInviteResponse::fromJson(replyObject(response.data))};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        co_return Failure{memberHandledMessage(error), error};
    }
}

QCoro::Task<Result<std::optional<QString>>>
MemberRemoteDatasource::updateMemberRole(QString roleId, QString userId) {
    try {
        QCoro::Task<HttpResponse> request = post(
            QStringLiteral("/company/update-member-role"),
            QJsonObject{{QStringLiteral("user_id"), userId}, {QStringLiteral("role_id"), roleId}});
        const HttpResponse response = co_await request;
        const std::optional<QString> message = ApiEnvelope::message(response.data);
        if (!isOkOrCreated(response.statusCode)) {
            co_return Failure{
                message.value_or(QStringLiteral("failed_to_update_role_please_try_again"))};
        }
        co_return Success<std::optional<QString>>{message};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error updating member role: ") + message);
        co_return Failure{message, error};
    }
}

QCoro::Task<Result<std::optional<QString>>>
MemberRemoteDatasource::updateMemberProfile(QString name, std::optional<QString> uploadId,
                                            QString memberId) {
    QString path;
    try {
        path = ApiConstants::updateCompanyMemberProfile(memberId);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error updating member profile: ") + message);
        co_return Failure{message, error};
    }
    std::function<QCoro::Task<Result<std::optional<QString>>>()> attempt =
        [this, path, name, uploadId] { return updateMemberProfileOnce(path, name, uploadId); };
    QCoro::Task<Result<std::optional<QString>>> retried =
        retryWhileUploadSettling<std::optional<QString>>(std::move(attempt), path, time_, draw_);
    const Result<std::optional<QString>> result = co_await retried;
    co_return result;
}

QCoro::Task<Result<std::optional<QString>>>
MemberRemoteDatasource::updateMemberProfileOnce(QString path, QString name,
                                                std::optional<QString> uploadId) {
    try {
        QJsonObject body{{QStringLiteral("name"), name}};
        if (uploadId && !uploadId->isEmpty()) {
            body.insert(QStringLiteral("upload_id"), *uploadId);
        }
        QCoro::Task<HttpResponse> request = post(path, body);
        const HttpResponse response = co_await request;
        const std::optional<QString> message = ApiEnvelope::message(response.data);
        if (!isOkOrCreated(response.statusCode)) {
            co_return Failure{
                message.value_or(QStringLiteral("failed_to_update_profile_please_try_again"))};
        }
        co_return Success<std::optional<QString>>{message};
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const QString message = memberHandledMessage(error);
        devLog(QStringLiteral("Error updating member profile: ") + message);
        co_return Failure{message, error};
    }
}
