/*
 * Turns each template operation into one HTTP call and hands back a Result. A public method builds
 * a send closure and a read closure, gives both to remoteCall with a log setup and a fixed failure
 * text, and awaits the answer; archive and restore go through postRowAction for this. The read
 * closures unwrap the reply's "data", pass it to the model readers and write the success line. The
 * datasource keeps no state of its own between calls, so the calls need no set order.
 */
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/api_envelope.h"
#include "core/types/json_fields.h"
#include "features/ticket_template/data/models/ticket_template_models.h"
#include "features/ticket_template/domain/entities/save_ticket_template_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace {

// A refusal is not logged, except a row action's.
constexpr RemoteCallLog kTemplateCall{.log = devLoggerOf<TicketTemplateRemoteDatasource>(),
                                      .refused = nullptr,
                                      .caught = "{call} error: {message} ({error})"};
// Logger and caught text come from kTemplateCall, so a change there reaches archive and restore
// too.
constexpr RemoteCallLog kTemplateRowActionCall{.log = kTemplateCall.log,
                                               .refused = "{call} answered {status}",
                                               .caught = kTemplateCall.caught};
constexpr DevLogger kTemplateLog = kTemplateCall.log;

// The "data" object of an object body; an empty object for any other shape.
QJsonObject templateDataMap(const HttpResponse& response) {
    // No check is needed first: toObject() of a non-object is empty, and a key that is absent
    // gives an undefined value, which fails isObject().
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    return data.isObject() ? data.toObject() : QJsonObject();
}

// The "data" list of an object body; an empty list for any other shape.
QJsonArray templateDataList(const HttpResponse& response) {
    // A reply such as {"data": {}} therefore reads as no items, not as a failure; templateListRows
    // is the stricter reader.
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    return data.isArray() ? data.toArray() : QJsonArray();
}

// The "data" list of a list a page starts from; a reply that is not a list fails rather
// than reading as a company without templates.
QJsonArray templateListRows(const HttpResponse& response) {
    // A bare top-level array is turned down here, before listRows sees it; only an object body can
    // supply rows.
    const std::optional<QJsonArray> rows =
        response.data.isObject() ? ApiEnvelope::listRows(response.data) : std::nullopt;
    if (!rows) {
        // Thrown inside the read closure, so it ends as a failed Result like other reader errors.
        throw JsonShapeError("the template list reply is not a list");
    }
    return *rows;
}

// Adds the pairs one by one in their own order and filters nothing, so leaving out a field is up
// to the request's toFormFields.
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

// Values are returned raw, and getTemplates escapes them. A search of "a b" with the internal tab
// and nothing else gives search = "a b", then external = "0".
QList<QPair<QString, QString>>
TicketTemplateRemoteDatasource::listQuery(const TicketTemplateQuery& query) {
    QList<QPair<QString, QString>> items;
    // An empty search is left out just like an absent one; a search of blanks only is still sent.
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
    // The tab adds at most one pair: archived filters by status and says nothing about external,
    // while internal and external say nothing about status. A new tab without a case here would be
    // listed unfiltered, like all.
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

// The query is taken by value because a coroutine may go on after its caller's arguments are gone;
// the other operations take theirs the same way.
QCoro::Task<Result<QList<TicketTemplate>>>
TicketTemplateRemoteDatasource::getTemplates(TicketTemplateQuery query) {
    // A query string keeps the order; a parameter map would sort the keys.
    QByteArray encoded;
    for (const auto& [key, value] : listQuery(query)) {
        if (!encoded.isEmpty()) {
            encoded += '&';
        }
        // Key and value are escaped before they are joined, so a search of "a&b c" becomes
        // search=a%26b%20c and its ampersand can't start a new parameter.
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    QString path = QString::fromLatin1(collectionPath);
    if (!encoded.isEmpty()) {
        // Percent-encoded text is plain ASCII, so fromLatin1 loses nothing even when the search
        // was in another script.
        path += QLatin1Char('?') + QString::fromLatin1(encoded);
    }
    // The closure copies the path but holds the datasource by pointer, so the datasource must
    // outlive the call; this goes for each send closure below.
    RemoteSend send = [this, path] { return get(path); };
    RemoteRead<QList<TicketTemplate>> read = [](const HttpResponse& response) {
        QList<TicketTemplate> rows;
        for (const QJsonValue& item : templateListRows(response)) {
            // An item that is not an object is passed over, but an exception from the model reader
            // ends the whole list.
            if (item.isObject()) {
                rows.append(TicketTemplateModel::fromJson(item.toObject()));
            }
        }
        // Counts the rows kept, which can be fewer than the items in the reply.
        kTemplateLog(QStringLiteral("Ticket templates fetched: ") + QString::number(rows.size()));
        return rows;
    };
    QCoro::Task<Result<QList<TicketTemplate>>> call = remoteCall<QList<TicketTemplate>>(
        kTemplateCall, QStringLiteral("Fetch ticket templates"), std::move(send), statusOkOrCreated,
        fetchListFailed, std::move(read));
    const Result<QList<TicketTemplate>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplateDetail>> TicketTemplateRemoteDatasource::getTemplate(QString id) {
    RemoteSend send = [this, id] { return get(ApiConstants::workRequestTemplateDetail(id)); };
    // The id is captured for the log line, which names the id asked for and not the one in the
    // reply.
    RemoteRead<TicketTemplateDetail> read = [id](const HttpResponse& response) {
        TicketTemplateDetail detail =
            TicketTemplateDetailModel::fromJson(templateDataMap(response));
        kTemplateLog(QStringLiteral("Ticket template fetched: ") + id);
        return detail;
    };
    QCoro::Task<Result<TicketTemplateDetail>> call = remoteCall<TicketTemplateDetail>(
        kTemplateCall, QStringLiteral("Fetch ticket template"), std::move(send), statusOkOrCreated,
        fetchOneFailed, std::move(read));
    const Result<TicketTemplateDetail> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>>
TicketTemplateRemoteDatasource::createTemplate(SaveTicketTemplateRequest request) {
    // The request is copied into the closure, and its form is built when the closure runs, not
    // when createTemplate is called.
    RemoteSend send = [this, request] {
        return post(QString::fromLatin1(collectionPath), templateForm(request.toFormFields()));
    };
    RemoteRead<TicketTemplate> read = [](const HttpResponse& response) {
        TicketTemplate created = TicketTemplateModel::fromJson(templateDataMap(response));
        // The new id is known only from the reply, so the line is written after the row is read.
        kTemplateLog(QStringLiteral("Ticket template created: ") + created.id);
        return created;
    };
    QCoro::Task<Result<TicketTemplate>> call = remoteCall<TicketTemplate>(
        kTemplateCall, QStringLiteral("Create ticket template"), std::move(send), statusOkOrCreated,
        createFailed, std::move(read));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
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

// `restore` alone picks the endpoint, while `action` only feeds the log texts, so callers must
// pass a matching pair. With "archive" and id 42 the success line is "Ticket template archive:
// 42".
QCoro::Task<Result<TicketTemplate>>
TicketTemplateRemoteDatasource::postRowAction(QString action, QString id, bool restore) {
    const QString prefix = QStringLiteral("Ticket template ") + action;
    RemoteSend send = [this, id, restore] {
        return post(restore ? ApiConstants::workRequestTemplateRestore(id)
                            : ApiConstants::workRequestTemplateArchive(id));
    };
    RemoteRead<TicketTemplate> read = [prefix, id](const HttpResponse& response) {
        TicketTemplate row = TicketTemplateModel::fromJson(templateDataMap(response));
        kTemplateLog(prefix + QStringLiteral(": ") + id);
        return row;
    };
    // Uses the row action log setup, so a refused archive or restore is logged with its status,
    // unlike the other operations.
    QCoro::Task<Result<TicketTemplate>> call =
        remoteCall<TicketTemplate>(kTemplateRowActionCall, prefix, std::move(send),
                                   statusOkOrCreated, rowActionFailed, std::move(read));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TicketTemplate>>
TicketTemplateRemoteDatasource::updateAudiences(QString id,
                                                UpdateTemplateAudiencesRequest request) {
    RemoteSend send = [this, id, request] {
        return post(ApiConstants::workRequestTemplateAudiences(id),
                    templateForm(request.toFormFields()));
    };
    // The reply is read as a list row, not as a detail, so the caller gets the audience kinds
    // without their targets.
    RemoteRead<TicketTemplate> read = [id](const HttpResponse& response) {
        TicketTemplate row = TicketTemplateModel::fromJson(templateDataMap(response));
        kTemplateLog(QStringLiteral("Ticket template audiences updated: ") + id);
        return row;
    };
    QCoro::Task<Result<TicketTemplate>> call = remoteCall<TicketTemplate>(
        kTemplateCall, QStringLiteral("Update template audiences"), std::move(send),
        statusOkOrCreated, audiencesFailed, std::move(read));
    const Result<TicketTemplate> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QList<TicketTemplateStepCandidates>>>
TicketTemplateRemoteDatasource::getActorPreview(QString id) {
    RemoteSend send = [this, id] { return get(ApiConstants::workRequestTemplateActorPreview(id)); };
    RemoteRead<QList<TicketTemplateStepCandidates>> read = [id](const HttpResponse& response) {
        QList<TicketTemplateStepCandidates> steps;
        // Unlike the template list, a reply without a "data" list gives an empty preview and still
        // succeeds.
        for (const QJsonValue& item : templateDataList(response)) {
            if (item.isObject()) {
                steps.append(TicketTemplateActorPreviewModel::fromJson(item.toObject()));
            }
        }
        // The number in brackets is the count of steps read, as in "Actor preview fetched: 42
        // (3)".
        kTemplateLog(QStringLiteral("Actor preview fetched: ") + id + QStringLiteral(" (") +
                     QString::number(steps.size()) + QLatin1Char(')'));
        return steps;
    };
    QCoro::Task<Result<QList<TicketTemplateStepCandidates>>> call =
        remoteCall<QList<TicketTemplateStepCandidates>>(
            kTemplateCall, QStringLiteral("Fetch actor preview"), std::move(send),
            statusOkOrCreated, previewFailed, std::move(read));
    const Result<QList<TicketTemplateStepCandidates>> result = co_await call;
    co_return result;
}
