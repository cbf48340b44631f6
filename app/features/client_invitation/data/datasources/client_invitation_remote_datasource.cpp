#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/client_invitation/data/models/client_invitation_models.h"
#include "features/company/domain/json_fields.h"

#include <QJsonObject>
#include <QVariantMap>

namespace {

constexpr int kClientInvitationPageSize = 30;

void clientSourceLog(const QString& line) {
    devLog(line, QString::fromLatin1(ClientInvitationRemoteDatasource::logName));
}

// The failure of whatever was thrown, logged under the operation's failure text.
Failure clientCaughtFailure(const char* failureText) {
    const std::exception_ptr error = std::current_exception();
    clientSourceLog(QString::fromLatin1(failureText) + QStringLiteral(": ") + exceptionText(error));
    return Failure{ExceptionHandler::handleException(error), error};
}

QString clientBool(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

ClientInvitationRemoteDatasource::ClientInvitationRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QString ClientInvitationRemoteDatasource::messageFrom(const HttpResponse& response) {
    const QJsonValue message = response.data.toObject().value(QLatin1String("message"));
    if (message.isString() && !message.toString().isEmpty()) {
        return message.toString();
    }
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

Result<ClientInvitation> ClientInvitationRemoteDatasource::rowFrom(const HttpResponse& response) {
    if (response.statusCode != 200 && response.statusCode != 201) {
        return Failure{messageFrom(response)};
    }
    const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
    if (!object) {
        return Failure{messageFrom(response)};
    }
    ClientInvitation invitation = ClientInvitationModel::fromJson(*object);
    if (invitation.id.isEmpty()) {
        return Failure{messageFrom(response)};
    }
    return Success<ClientInvitation>{std::move(invitation)};
}

QCoro::Task<Result<PaginatedClientInvitations>>
ClientInvitationRemoteDatasource::getInvitations(int page, std::optional<QString> search,
                                                 ClientInvitationStatus status) {
    try {
        QVariantMap query{{QStringLiteral("status"), ClientInvitationStatusApi::apiValue(status)},
                          {QStringLiteral("page"), page}};
        if (search && !search->isEmpty()) {
            query.insert(QStringLiteral("search"), *search);
        }
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(collectionPath), query);
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{messageFrom(response)};
        }
        // A reply that is not a list fails rather than reading as no invitations.
        const std::optional<QJsonArray> rows = ApiEnvelope::listRows(response.data);
        if (!rows) {
            throw JsonShapeError("the client invitation list reply is not a list");
        }
        PaginatedClientInvitations result;
        for (const QJsonValue& row : *rows) {
            if (row.isObject()) {
                result.invitations.append(ClientInvitationModel::fromJson(row.toObject()));
            }
        }
        result.meta = PageMeta::from(response.data, kClientInvitationPageSize, page,
                                     result.invitations.size());
        clientSourceLog(QStringLiteral("Client invitations fetched: ") +
                        QString::number(result.invitations.size()) + QStringLiteral(" (") +
                        ClientInvitationStatusApi::apiValue(status) + QStringLiteral(", page ") +
                        QString::number(page) + QLatin1Char(')'));
        co_return Success<PaginatedClientInvitations>{std::move(result)};
    } catch (...) {
        co_return clientCaughtFailure(fetchListFailed);
    }
}

QCoro::Task<Result<ClientInvitation>>
ClientInvitationRemoteDatasource::invite(QString clientCompanyId, QString companyName,
                                         QString email) {
    try {
        HttpFormData form;
        form.addField(QStringLiteral("email"), email);
        form.addField(QStringLiteral("company_name"), companyName);
        form.addField(QStringLiteral("client_company_id"), clientCompanyId);
        QCoro::Task<HttpResponse> request = post(QString::fromLatin1(collectionPath), form);
        const HttpResponse response = co_await request;
        Result<ClientInvitation> result = rowFrom(response);
        clientSourceLog(QStringLiteral("Client invited: ") +
                        (result.isSuccess() ? result.data()->id : QStringLiteral("rejected")));
        co_return result;
    } catch (...) {
        co_return clientCaughtFailure(inviteFailed);
    }
}

QCoro::Task<Result<ClientCompanyLookup>>
ClientInvitationRemoteDatasource::lookupCompanies(QString email) {
    try {
        QCoro::Task<HttpResponse> request =
            get(QString::fromLatin1(lookupPath), QVariantMap{{QStringLiteral("email"), email}});
        const HttpResponse response = co_await request;
        const std::optional<QJsonObject> object = ApiEnvelope::object(response.data);
        if (response.statusCode != 200 || !object) {
            co_return Failure{messageFrom(response)};
        }
        ClientCompanyLookup lookup = ClientCompanyLookupModel::fromJson(*object);
        clientSourceLog(QStringLiteral("Client company lookup: ") +
                        QString::number(lookup.companies.size()) +
                        QStringLiteral(" found, host member ") + clientBool(lookup.isHostMember));
        co_return Success<ClientCompanyLookup>{std::move(lookup)};
    } catch (...) {
        co_return clientCaughtFailure(lookupFailed);
    }
}

QCoro::Task<Result<ClientTerms>> ClientInvitationRemoteDatasource::getTerms() {
    try {
        QCoro::Task<HttpResponse> request = get(QString::fromLatin1(termsPath));
        const HttpResponse response = co_await request;
        if (response.statusCode != 200) {
            co_return Failure{messageFrom(response)};
        }
        ClientTerms terms = ClientTermsModel::fromRows(ApiEnvelope::rows(response.data));
        if (terms.translations.isEmpty()) {
            co_return Failure{messageFrom(response)};
        }
        clientSourceLog(QStringLiteral("Client invitation terms fetched: ") +
                        QString::number(terms.translations.size()) + QStringLiteral(" languages"));
        co_return Success<ClientTerms>{std::move(terms)};
    } catch (...) {
        co_return clientCaughtFailure(termsFailed);
    }
}

QCoro::Task<Result<ClientInvitation>> ClientInvitationRemoteDatasource::getInvitation(QString id) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::workRequestClient(id));
        const HttpResponse response = co_await request;
        Result<ClientInvitation> result = rowFrom(response);
        if (result.isSuccess()) {
            clientSourceLog(QStringLiteral("Client link fetched: ") + id);
        }
        co_return result;
    } catch (...) {
        co_return clientCaughtFailure(fetchOneFailed);
    }
}

QCoro::Task<Result<ClientInvitation>>
ClientInvitationRemoteDatasource::updateTemplateAccess(QString id, QStringList templateIds) {
    try {
        // Always "selected": the server keeps the list as given, even when it holds every
        // template.
        HttpFormData form;
        form.addField(QStringLiteral("template_access"),
                      ClientTemplateAccessApi::apiValue(ClientTemplateAccess::selected));
        for (qsizetype i = 0; i < templateIds.size(); ++i) {
            form.addField(QStringLiteral("template_ids[%1]").arg(i), templateIds[i]);
        }
        QCoro::Task<HttpResponse> request = post(ApiConstants::workRequestClient(id), form);
        const HttpResponse response = co_await request;
        Result<ClientInvitation> result = rowFrom(response);
        if (result.isSuccess()) {
            clientSourceLog(QStringLiteral("Client template access saved: ") + id +
                            QStringLiteral(" (") + QString::number(templateIds.size()) +
                            QStringLiteral(" templates)"));
        }
        co_return result;
    } catch (...) {
        co_return clientCaughtFailure(saveAccessFailed);
    }
}

QCoro::Task<Result<ClientInvitation>> ClientInvitationRemoteDatasource::resend(QString id) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::workRequestClientResend(id));
        const HttpResponse response = co_await request;
        Result<ClientInvitation> result = rowFrom(response);
        if (result.isSuccess()) {
            clientSourceLog(QStringLiteral("Client invitation resent: ") + id);
        }
        co_return result;
    } catch (...) {
        co_return clientCaughtFailure(resendFailed);
    }
}

QCoro::Task<Result<ClientInvitation>> ClientInvitationRemoteDatasource::revoke(QString id) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::workRequestClientRevoke(id));
        const HttpResponse response = co_await request;
        Result<ClientInvitation> result = rowFrom(response);
        if (result.isSuccess()) {
            clientSourceLog(QStringLiteral("Client link revoked: ") + id);
        }
        co_return result;
    } catch (...) {
        co_return clientCaughtFailure(revokeFailed);
    }
}
