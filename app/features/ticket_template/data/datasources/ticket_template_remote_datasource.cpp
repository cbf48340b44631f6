#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/api_envelope.h"
#include "features/company/domain/json_fields.h"
#include "features/ticket_template/data/models/ticket_template_models.h"
#include "features/ticket_template/domain/entities/save_ticket_template_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

void templateSourceLog(const QString& line) {
    devLog(line, QString::fromLatin1(TicketTemplateRemoteDatasource::logName));
}

bool templateCallSucceeded(const HttpResponse& response) {
    return response.statusCode == 200 || response.statusCode == 201;
}

// The "data" object of an object body; an empty object for any other shape.
QJsonObject templateDataMap(const HttpResponse& response) {
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : QJsonObject();
}

// The "data" list of an object body; an empty list for any other shape.
QJsonArray templateDataList(const HttpResponse& response) {
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    return data.isArray() ? data.toArray() : QJsonArray();
}

// The "data" list of a list a page starts from; a reply that is not a list fails rather
// than reading as a company without templates.
QJsonArray templateListRows(const HttpResponse& response) {
    const std::optional<QJsonArray> rows =
        response.data.isObject() ? ApiEnvelope::listRows(response.data) : std::nullopt;
    if (!rows) {
        throw JsonShapeError("the template list reply is not a list");
    }
    return *rows;
}

// The failure of whatever was thrown, with its log line.
Failure templateCaughtFailure(const QString& logPrefix) {
    const std::exception_ptr error = std::current_exception();
    const QString message = ExceptionHandler::handleException(error);
    templateSourceLog(logPrefix + message + QStringLiteral(" (") + exceptionText(error) +
                      QLatin1Char(')'));
    return Failure{message, error};
}

HttpFormData templateForm(const TicketTemplateFormFields& fields) {
    HttpFormData form;
    for (const auto& [key, value] : fields) {
        form.addField(key, value);
    }
    return form;
}

} // namespace

TicketTemplateRemoteDatasource::TicketTemplateRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QList<QPair<QString, QString>>
TicketTemplateRemoteDatasource::listQuery(const TicketTemplateQuery& query) {
    QList<QPair<QString, QString>> items;
    if (query.search && !query.search->isEmpty()) {
        items.append({QStringLiteral("search"), *query.search});
    }
    if (query.kind) {
        items.append({QStringLiteral("kind"), TicketTemplateKindDisplay::apiValue(*query.kind)});
    }
    if (query.audienceType) {
        items.append({QStringLiteral("audience_type"),
                      TicketTemplateAudienceApi::apiValue(*query.audienceType)});
    }
    switch (query.tab) {
    case TicketTemplateTab::archived:
        items.append({QStringLiteral("status"), QStringLiteral("archived")});
        break;
    case TicketTemplateTab::internal:
        items.append({QStringLiteral("external"), QStringLiteral("0")});
        break;
    case TicketTemplateTab::external:
        items.append({QStringLiteral("external"), QStringLiteral("1")});
        break;
    case TicketTemplateTab::all:
        break;
    }
    return items;
}

QCoro::Task<Result<QList<TicketTemplate>>>
TicketTemplateRemoteDatasource::getTemplates(TicketTemplateQuery query) {
    try {
        // A query string keeps the order; a parameter map would sort the keys.
        QByteArray encoded;
        for (const auto& [key, value] : listQuery(query)) {
            if (!encoded.isEmpty()) {
                encoded += '&';
            }
            encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        QString path = QString::fromLatin1(collectionPath);
        if (!encoded.isEmpty()) {
            path += QLatin1Char('?') + QString::fromLatin1(encoded);
        }
        QCoro::Task<HttpResponse> request = get(path);
        const HttpResponse response = co_await request;
        if (!templateCallSucceeded(response)) {
            co_return Failure{QString::fromLatin1(fetchListFailed)};
        }
        QList<TicketTemplate> rows;
        for (const QJsonValue& item : templateListRows(response)) {
            if (item.isObject()) {
                rows.append(TicketTemplateModel::fromJson(item.toObject()));
            }
        }
        templateSourceLog(QStringLiteral("Ticket templates fetched: ") +
                          QString::number(rows.size()));
        co_return Success<QList<TicketTemplate>>{std::move(rows)};
    } catch (...) {
        co_return templateCaughtFailure(QStringLiteral("Fetch ticket templates error: "));
    }
}

QCoro::Task<Result<TicketTemplateDetail>> TicketTemplateRemoteDatasource::getTemplate(QString id) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::workRequestTemplateDetail(id));
        const HttpResponse response = co_await request;
        if (!templateCallSucceeded(response)) {
            co_return Failure{QString::fromLatin1(fetchOneFailed)};
        }
        TicketTemplateDetail detail =
            TicketTemplateDetailModel::fromJson(templateDataMap(response));
        templateSourceLog(QStringLiteral("Ticket template fetched: ") + id);
        co_return Success<TicketTemplateDetail>{std::move(detail)};
    } catch (...) {
        co_return templateCaughtFailure(QStringLiteral("Fetch ticket template error: "));
    }
}

QCoro::Task<Result<TicketTemplate>>
TicketTemplateRemoteDatasource::createTemplate(SaveTicketTemplateRequest request) {
    try {
        QCoro::Task<HttpResponse> sending =
            post(QString::fromLatin1(collectionPath), templateForm(request.toFormFields()));
        const HttpResponse response = co_await sending;
        if (!templateCallSucceeded(response)) {
            co_return Failure{QString::fromLatin1(createFailed)};
        }
        TicketTemplate created = TicketTemplateModel::fromJson(templateDataMap(response));
        templateSourceLog(QStringLiteral("Ticket template created: ") + created.id);
        co_return Success<TicketTemplate>{std::move(created)};
    } catch (...) {
        co_return templateCaughtFailure(QStringLiteral("Create ticket template error: "));
    }
}

QCoro::Task<Result<TicketTemplate>> TicketTemplateRemoteDatasource::archiveTemplate(QString id) {
    QCoro::Task<Result<TicketTemplate>> action =
        postRowAction(QStringLiteral("archive"), std::move(id), false);
    const Result<TicketTemplate> result = co_await action;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>> TicketTemplateRemoteDatasource::restoreTemplate(QString id) {
    QCoro::Task<Result<TicketTemplate>> action =
        postRowAction(QStringLiteral("restore"), std::move(id), true);
    const Result<TicketTemplate> result = co_await action;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>>
TicketTemplateRemoteDatasource::postRowAction(QString action, QString id, bool restore) {
    const QString prefix = QStringLiteral("Ticket template ") + action;
    try {
        const QString path = restore ? ApiConstants::workRequestTemplateRestore(id)
                                     : ApiConstants::workRequestTemplateArchive(id);
        QCoro::Task<HttpResponse> request = post(path);
        const HttpResponse response = co_await request;
        if (!templateCallSucceeded(response)) {
            templateSourceLog(prefix + QStringLiteral(" answered ") +
                              QString::number(response.statusCode));
            co_return Failure{QString::fromLatin1(rowActionFailed)};
        }
        TicketTemplate row = TicketTemplateModel::fromJson(templateDataMap(response));
        templateSourceLog(prefix + QStringLiteral(": ") + id);
        co_return Success<TicketTemplate>{std::move(row)};
    } catch (...) {
        co_return templateCaughtFailure(prefix + QStringLiteral(" error: "));
    }
}

QCoro::Task<Result<TicketTemplate>>
TicketTemplateRemoteDatasource::updateAudiences(QString id,
                                                UpdateTemplateAudiencesRequest request) {
    try {
        QCoro::Task<HttpResponse> sending = post(ApiConstants::workRequestTemplateAudiences(id),
                                                 templateForm(request.toFormFields()));
        const HttpResponse response = co_await sending;
        if (!templateCallSucceeded(response)) {
            co_return Failure{QString::fromLatin1(audiencesFailed)};
        }
        TicketTemplate row = TicketTemplateModel::fromJson(templateDataMap(response));
        templateSourceLog(QStringLiteral("Ticket template audiences updated: ") + id);
        co_return Success<TicketTemplate>{std::move(row)};
    } catch (...) {
        co_return templateCaughtFailure(QStringLiteral("Update template audiences error: "));
    }
}

QCoro::Task<Result<QList<TicketTemplateStepCandidates>>>
TicketTemplateRemoteDatasource::getActorPreview(QString id) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::workRequestTemplateActorPreview(id));
        const HttpResponse response = co_await request;
        if (!templateCallSucceeded(response)) {
            co_return Failure{QString::fromLatin1(previewFailed)};
        }
        QList<TicketTemplateStepCandidates> steps;
        for (const QJsonValue& item : templateDataList(response)) {
            if (item.isObject()) {
                steps.append(TicketTemplateActorPreviewModel::fromJson(item.toObject()));
            }
        }
        templateSourceLog(QStringLiteral("Actor preview fetched: ") + id + QStringLiteral(" (") +
                          QString::number(steps.size()) + QLatin1Char(')'));
        co_return Success<QList<TicketTemplateStepCandidates>>{std::move(steps)};
    } catch (...) {
        co_return templateCaughtFailure(QStringLiteral("Fetch actor preview error: "));
    }
}
