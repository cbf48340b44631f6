/*
 * Sends the client invitation requests and turns each reply into a typed result. Every call has
 * the same shape: a send lambda builds the request, a read lambda parses the reply and logs the
 * outcome, and remoteCall runs the two with a failure text, a status check and messageFrom. The
 * read step throws when the reply lacks what the call needs, and the caller sees that as a failed
 * Result. Calls that return a single invitation share rowFrom for this check. The send lambdas
 * hold a plain this, so the object must outlive the calls it has started.
 */
#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/client_invitation/data/models/client_invitation_models.h"

#include <QJsonObject>
#include <QVariantMap>

namespace {

// Not sent with the request: the query carries the page number but no size. The figure is only
// handed to PageMeta::from together with the requested page and the number of rows read.
constexpr int kClientInvitationPageSize = 30;

// A call is named by its failure text; a refusal gives the reply's message, unlogged.
constexpr RemoteCallLog kClientCall{.log = devLoggerOf<ClientInvitationRemoteDatasource>(),
                                    .refused = nullptr,
                                    .caught = "{call}: {error}"};
// The read lambdas log through the same logger that remoteCall gets in kClientCall, so success and
// failure lines of a call appear under one name.
constexpr DevLogger kClientLog = kClientCall.log;

QString clientBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ClientInvitationRemoteDatasource::ClientInvitationRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

// A body that is not a JSON object turns into an empty object here, so an array, a null or a reply
// without the key all end in the generic text instead of an error.
QString ClientInvitationRemoteDatasource::messageFrom(const HttpResponse& response) {
    const QJsonValue message = response.data.toObject().value(QLatin1String("message"));
    if (message.isString() && !message.toString().isEmpty()) {
        return message.toString();
    }
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

ClientInvitation ClientInvitationRemoteDatasource::rowFrom(const HttpResponse& response) {
    const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
    if (!object) {
        throw RefusedReply{messageFrom(response)};
    }
    ClientInvitation invitation = ClientInvitationModel::fromJson(*object);
    // ClientInvitationModel::fromJson reads a missing id as empty text and does not throw. Without
    // this check an object that carries nothing but a message would pass as a blank invitation and
    // the call would count as a success.
    if (invitation.id.isEmpty()) {
        throw RefusedReply{messageFrom(response)};
    }
    return invitation;
}

QCoro::Task<Result<PaginatedClientInvitations>>
ClientInvitationRemoteDatasource::getInvitations(int page, std::optional<QString> search,
                                                 ClientInvitationStatus status) {
    QVariantMap query{{QStringLiteral("status"), client_invitation_status_api::apiValue(status)},
                      {QStringLiteral("page"), page}};
    // No search and an empty search are the same request: the key is left out in both cases. The
    // status is always sent, so one call lists the invitations of one state.
    if (search && !search->isEmpty()) {
        query.insert(QStringLiteral("search"), *search);
    }
    RemoteSend send = [this, query] { return get(QString::fromLatin1(collectionPath), query); };
    RemoteRead<PaginatedClientInvitations> read = [page, status](const HttpResponse& response) {
        // A reply that is not a list fails rather than reading as no invitations.
        const std::optional<QJsonArray> rows = ApiEnvelope::listRows(response.data);
        if (!rows) {
            throw JsonShapeError("the client invitation list reply is not a list");
        }
        PaginatedClientInvitations result;
        // Entries that are not objects are skipped, so a list of three with one null gives two
        // invitations, and two is also the count passed to PageMeta::from. An object with a key of
        // the wrong kind is not skipped: its JsonShapeError fails the whole page.
        for (const QJsonValue& row : *rows) {
            if (row.isObject()) {
                result.invitations.append(ClientInvitationModel::fromJson(row.toObject()));
            }
        }
        result.meta = PageMeta::from(response.data, kClientInvitationPageSize, page,
                                     result.invitations.size());
        kClientLog(QStringLiteral("Client invitations fetched: ") +
                   QString::number(result.invitations.size()) + QStringLiteral(" (") +
                   client_invitation_status_api::apiValue(status) + QStringLiteral(", page ") +
                   QString::number(page) + QLatin1Char(')'));
        return result;
    };
    QCoro::Task<Result<PaginatedClientInvitations>> call = remoteCall<PaginatedClientInvitations>(
        kClientCall, QString::fromLatin1(fetchListFailed), std::move(send), statusOk, &messageFrom,
        std::move(read));
    Result<PaginatedClientInvitations> result = co_await call;
    co_return result;
}

// Posts the three values as form fields and expects the new invitation back. The arguments are
// captured by value, so the request does not depend on the caller's strings.
QCoro::Task<Result<ClientInvitation>>
ClientInvitationRemoteDatasource::invite(QString clientCompanyId, QString companyName,
                                         QString email) {
    RemoteSend send = [this, clientCompanyId, companyName, email] {
        HttpFormData form;
        form.addField(QStringLiteral("email"), email);
        form.addField(QStringLiteral("company_name"), companyName);
        form.addField(QStringLiteral("client_company_id"), clientCompanyId);
        return post(QString::fromLatin1(collectionPath), form);
    };
    RemoteRead<ClientInvitation> read = [](const HttpResponse& response) {
        ClientInvitation invitation = rowFrom(response);
        kClientLog(QStringLiteral("Client invited: ") + invitation.id);
        return invitation;
    };
    // Every refusal is logged alike.
    RemoteCallLog log = kClientCall;
    // Set on a copy, since kClientCall is shared by the other calls, which leave this text null.
    log.refused = "Client invited: rejected";
    QCoro::Task<Result<ClientInvitation>> call =
        remoteCall<ClientInvitation>(log, QString::fromLatin1(inviteFailed), std::move(send),
                                     statusOkOrCreated, &messageFrom, std::move(read));
    Result<ClientInvitation> result = co_await call;
    co_return result;
}

// The address goes out as a query value of a GET request. Finding no company is a success with an
// empty list, not a failure.
QCoro::Task<Result<ClientCompanyLookup>>
ClientInvitationRemoteDatasource::lookupCompanies(QString email) {
    RemoteSend send = [this, email] {
        return get(QString::fromLatin1(lookupPath), QVariantMap{{QStringLiteral("email"), email}});
    };
    RemoteRead<ClientCompanyLookup> read = [](const HttpResponse& response) {
        const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
        // Only the object itself is required. rowFrom would not fit here, as a lookup reply has no
        // id of its own; absent keys read as "not a host member" and "no companies".
        if (!object) {
            throw RefusedReply{messageFrom(response)};
        }
        ClientCompanyLookup lookup = ClientCompanyLookupModel::fromJson(*object);
        kClientLog(QStringLiteral("Client company lookup: ") +
                   QString::number(lookup.companies.size()) +
                   QStringLiteral(" found, host member ") + clientBool(lookup.isHostMember));
        return lookup;
    };
    QCoro::Task<Result<ClientCompanyLookup>> call =
        remoteCall<ClientCompanyLookup>(kClientCall, QString::fromLatin1(lookupFailed),
                                        std::move(send), statusOk, &messageFrom, std::move(read));
    Result<ClientCompanyLookup> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientTerms>> ClientInvitationRemoteDatasource::getTerms() {
    RemoteSend send = [this] { return get(QString::fromLatin1(termsPath)); };
    RemoteRead<ClientTerms> read = [](const HttpResponse& response) {
        ClientTerms terms = ClientTermsModel::fromRows(ApiEnvelope::rows(response.data));
        // Translations without a language were already dropped by fromRows, so a reply made up
        // only of those is refused as well. A successful result therefore holds at least one
        // translation, and ClientTerms::resolve finds something for any language code.
        if (terms.translations.isEmpty()) {
            throw RefusedReply{messageFrom(response)};
        }
        kClientLog(QStringLiteral("Client invitation terms fetched: ") +
                   QString::number(terms.translations.size()) + QStringLiteral(" languages"));
        return terms;
    };
    QCoro::Task<Result<ClientTerms>> call =
        remoteCall<ClientTerms>(kClientCall, QString::fromLatin1(termsFailed), std::move(send),
                                statusOk, &messageFrom, std::move(read));
    Result<ClientTerms> result = co_await call;
    co_return result;
}

// The id is part of the request path and is copied into both lambdas: send needs it for the path,
// read for the log line. The line shows the id that was asked for, not the one in the reply.
QCoro::Task<Result<ClientInvitation>> ClientInvitationRemoteDatasource::getInvitation(QString id) {
    RemoteSend send = [this, id] { return get(ApiConstants::workRequestClient(id)); };
    RemoteRead<ClientInvitation> read = [id](const HttpResponse& response) {
        ClientInvitation invitation = rowFrom(response);
        kClientLog(QStringLiteral("Client link fetched: ") + id);
        return invitation;
    };
    QCoro::Task<Result<ClientInvitation>> call = remoteCall<ClientInvitation>(
        kClientCall, QString::fromLatin1(fetchOneFailed), std::move(send), statusOkOrCreated,
        &messageFrom, std::move(read));
    Result<ClientInvitation> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ClientInvitation>>
ClientInvitationRemoteDatasource::updateTemplateAccess(QString id, QStringList templateIds) {
    RemoteSend send = [this, id, templateIds] {
        // Always "selected": the server keeps the list as given, even when it holds every
        // template.
        HttpFormData form;
        form.addField(QStringLiteral("template_access"),
                      client_template_access_api::apiValue(ClientTemplateAccess::selected));
        // The position is written into the field name: the ids "a" and "b" become
        // template_ids[0]=a and template_ids[1]=b. An empty list adds no such field, so the form
        // then holds only template_access=selected.
        for (qsizetype i = 0; i < templateIds.size(); ++i) {
            form.addField(QStringLiteral("template_ids[%1]").arg(i), templateIds[i]);
        }
        return post(ApiConstants::workRequestClient(id), form);
    };
    // The count is taken from the list that was sent, not from the reply. It is still right at
    // this point because send copied templateIds and did not move it.
    RemoteRead<ClientInvitation> read = [id,
                                         count = templateIds.size()](const HttpResponse& response) {
        ClientInvitation invitation = rowFrom(response);
        kClientLog(QStringLiteral("Client template access saved: ") + id + QStringLiteral(" (") +
                   QString::number(count) + QStringLiteral(" templates)"));
        return invitation;
    };
    QCoro::Task<Result<ClientInvitation>> call = remoteCall<ClientInvitation>(
        kClientCall, QString::fromLatin1(saveAccessFailed), std::move(send), statusOkOrCreated,
        &messageFrom, std::move(read));
    Result<ClientInvitation> result = co_await call;
    co_return result;
}

// A POST with no form: the id in the path says everything. The reply must still contain the
// invitation, because rowFrom refuses a bare acknowledgement even when the status is accepted.
QCoro::Task<Result<ClientInvitation>> ClientInvitationRemoteDatasource::resend(QString id) {
    RemoteSend send = [this, id] { return post(ApiConstants::workRequestClientResend(id)); };
    RemoteRead<ClientInvitation> read = [id](const HttpResponse& response) {
        ClientInvitation invitation = rowFrom(response);
        kClientLog(QStringLiteral("Client invitation resent: ") + id);
        return invitation;
    };
    QCoro::Task<Result<ClientInvitation>> call = remoteCall<ClientInvitation>(
        kClientCall, QString::fromLatin1(resendFailed), std::move(send), statusOkOrCreated,
        &messageFrom, std::move(read));
    Result<ClientInvitation> result = co_await call;
    co_return result;
}

// Works like resend with another path. The status of the returned invitation is whatever the reply
// says; nothing here sets it to revoked, so callers should read it from the result.
QCoro::Task<Result<ClientInvitation>> ClientInvitationRemoteDatasource::revoke(QString id) {
    RemoteSend send = [this, id] { return post(ApiConstants::workRequestClientRevoke(id)); };
    RemoteRead<ClientInvitation> read = [id](const HttpResponse& response) {
        ClientInvitation invitation = rowFrom(response);
        kClientLog(QStringLiteral("Client link revoked: ") + id);
        return invitation;
    };
    QCoro::Task<Result<ClientInvitation>> call = remoteCall<ClientInvitation>(
        kClientCall, QString::fromLatin1(revokeFailed), std::move(send), statusOkOrCreated,
        &messageFrom, std::move(read));
    Result<ClientInvitation> result = co_await call;
    co_return result;
}
