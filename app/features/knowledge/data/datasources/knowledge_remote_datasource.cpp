/*
 * Sends the list, detail, save and delete requests for knowledge entries and turns the replies
 * into entities. Each call hands remoteCall a log description, a request, a status check, a
 * failure text and a reader that runs on the reply. List replies go through readPage, which
 * tolerates odd input, while detail and save replies go through knowledgeFromData, which throws
 * RefusedReply when there is no entry to read. Create and update differ only in path and wording,
 * so both run through submit. The request lambdas capture this, so the datasource must outlive its
 * running calls.
 */
#include "features/knowledge/data/datasources/knowledge_remote_datasource.h"

#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/knowledge/data/models/knowledge_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>
#include <utility>

namespace {

const QString kKnowledgesPath = QStringLiteral("/core-company-knowledges");

// Both cases carry the same text, so the wording alone does not tell a refused reply from a caught
// error.
constexpr RemoteCallLog kFetchKnowledgesLog{.log = devLoggerOf<KnowledgeRemoteDatasource>(),
                                            .refused = "Fetch knowledges error: {message}",
                                            .caught = "Fetch knowledges error: {message}"};
constexpr RemoteCallLog kFetchKnowledgeLog{.log = devLoggerOf<KnowledgeRemoteDatasource>(),
                                           .refused = "Fetch knowledge error: {message}",
                                           .caught = "Fetch knowledge error: {message}"};
constexpr RemoteCallLog kCreateKnowledgeLog{.log = devLoggerOf<KnowledgeRemoteDatasource>(),
                                            .refused = "Knowledge create error: {message}",
                                            .caught = "Knowledge create error: {message}"};
constexpr RemoteCallLog kUpdateKnowledgeLog{.log = devLoggerOf<KnowledgeRemoteDatasource>(),
                                            .refused = "Knowledge update error: {message}",
                                            .caught = "Knowledge update error: {message}"};
constexpr RemoteCallLog kDeleteKnowledgeLog{.log = devLoggerOf<KnowledgeRemoteDatasource>(),
                                            .refused = "Delete knowledge error: {message}",
                                            .caught = "Delete knowledge error: {message}"};

// Accepts the count as a number or as numeric text and cuts off any fraction: 3.9 gives 3 and "12"
// gives 12. Text that is not a number, another kind of value or a missing key gives 0.
int knowledgeDraftCount(const QJsonObject& body) {
    const QJsonValue value = body.value(QStringLiteral("draft_count"));
    if (value.isDouble()) {
        return int(std::trunc(value.toDouble()));
    }
    if (value.isString()) {
        return int(value.toString().toDouble());
    }
    return 0;
}

// The entry of a detail or save reply: its `data` object.
Knowledge knowledgeFromData(const HttpResponse& response, const QString& failure) {
    // toObject() gives an empty object when the body is not an object, so such a body ends in the
    // same refusal as one without `data`.
    const QJsonValue data = response.data.toObject().value(QStringLiteral("data"));
    if (!data.isObject()) {
        throw RefusedReply{failure, nullptr};
    }
    return KnowledgeModel::fromJson(data.toObject()).toEntity();
}

} // namespace

KnowledgePage KnowledgeRemoteDatasource::readPage(const QJsonValue& reply, int page) {
    // A body that is not an object reads as empty, so the result is a page without items rather
    // than a failure.
    const QJsonObject body = reply.toObject();
    KnowledgePage result;
    const QList<QJsonObject> rows =
        json_fields::objectElements(json_fields::lenientArray(body, QStringLiteral("data")));
    result.items.reserve(rows.size());
    for (const QJsonObject& row : rows) {
        result.items.append(KnowledgeModel::fromJson(row).toEntity());
    }
    // The count passed on is that of the rows kept, after entries that are not objects were
    // dropped. perPage is used only here: getKnowledges does not send it.
    result.meta = PageMeta::from(body, perPage, page, result.items.size());
    result.draftCount = knowledgeDraftCount(body);
    return result;
}

QCoro::Task<Result<KnowledgePage>>
KnowledgeRemoteDatasource::getKnowledges(int page, std::optional<QString> search,
                                         std::optional<KnowledgeStatus> status) {
    QVariantMap params{{QStringLiteral("page"), page}};
    // Only a missing or empty search is left out; one made of spaces is still sent.
    if (search && !search->isEmpty()) {
        params.insert(QStringLiteral("search"), *search);
    }
    if (status) {
        params.insert(QStringLiteral("status"), knowledgeStatusApiText(*status));
    }
    // The request lambda holds its own copy of the parameters, and the reader takes the page
    // number by value, so neither refers to this function's locals. The task is kept in a named
    // variable and moved into co_await, which uses it up.
    QCoro::Task<Result<KnowledgePage>> call = remoteCall<KnowledgePage>(
        kFetchKnowledgesLog, QStringLiteral("getKnowledges"),
        [this, params] { return get(kKnowledgesPath, params); }, statusOkOrCreated,
        "Failed to fetch knowledges",
        [page](const HttpResponse& response) {
            KnowledgePage result = readPage(response.data, page);
            devLogAs<KnowledgeRemoteDatasource>(QStringLiteral("Knowledges fetched: %1 (page %2)")
                                                    .arg(result.items.size())
                                                    .arg(page));
            return result;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Knowledge>> KnowledgeRemoteDatasource::getKnowledge(QString id) {
    // Built before the call and copied into the request lambda, which therefore does not need `id`
    // any more.
    const QString path = ApiConstants::coreCompanyKnowledgeDetail(id);
    QCoro::Task<Result<Knowledge>> call = remoteCall<Knowledge>(
        kFetchKnowledgeLog, QStringLiteral("getKnowledge"), [this, path] { return get(path); },
        statusOkOrCreated, "Failed to fetch knowledge",
        [](const HttpResponse& response) {
            // A throw from here skips the log line below, so "fetched" is logged only for an entry
            // that was read.
            Knowledge entry =
                knowledgeFromData(response, QStringLiteral("Failed to fetch knowledge"));
            devLogAs<KnowledgeRemoteDatasource>(
                QStringLiteral("Knowledge fetched: %1").arg(entry.id));
            return entry;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<Knowledge>>
KnowledgeRemoteDatasource::createKnowledge(CreateKnowledgeRequest request) {
    // The verb must be exactly "create", since submit compares it to choose the log description.
    QCoro::Task<Result<Knowledge>> saving = submit("create", kKnowledgesPath, std::move(request));
    co_return co_await saving;
}

QCoro::Task<Result<Knowledge>>
KnowledgeRemoteDatasource::updateKnowledge(QString id, CreateKnowledgeRequest request) {
    QCoro::Task<Result<Knowledge>> saving =
        submit("update", ApiConstants::coreCompanyKnowledgeDetail(id), std::move(request));
    co_return co_await saving;
}

// Posts the request and reads the saved entry from the reply. `verb` picks the log description,
// names the call and completes the failure text: "update" gives "Failed to update knowledge". Any
// verb other than "create" is logged as an update. It is passed as a bare pointer, so it should be
// a string literal, as both callers give.
QCoro::Task<Result<Knowledge>> KnowledgeRemoteDatasource::submit(const char* verb, QString path,
                                                                 CreateKnowledgeRequest request) {
    const bool creating = qstrcmp(verb, "create") == 0;
    // The request is turned into JSON once, up front; the lambda then needs only the path and this
    // body.
    const QJsonObject body = request.toJson();
    const QString word = QString::fromLatin1(verb);
    const QString failure = QStringLiteral("Failed to %1 knowledge").arg(word);
    QCoro::Task<Result<Knowledge>> call = remoteCall<Knowledge>(
        creating ? kCreateKnowledgeLog : kUpdateKnowledgeLog, word,
        [this, path, body] { return post(path, body); }, statusOkOrCreated, failure,
        [word, failure](const HttpResponse& response) {
            Knowledge saved = knowledgeFromData(response, failure);
            devLogAs<KnowledgeRemoteDatasource>(
                QStringLiteral("Knowledge %1 ok: %2").arg(word, saved.id));
            return saved;
        });
    co_return co_await std::move(call);
}

QCoro::Task<Result<void>> KnowledgeRemoteDatasource::deleteKnowledge(QString id) {
    const QString path = ApiConstants::coreCompanyKnowledgeDetail(id);
    // This status check differs from that of the other calls because a delete may be answered with
    // 204. The reader ignores the response, so an empty body does no harm, and the id is captured
    // only for the log.
    QCoro::Task<Result<void>> call = remoteCall<void>(
        kDeleteKnowledgeLog, QStringLiteral("deleteKnowledge"),
        [this, path] { return deleteRequest(path); }, statusOkCreatedOrNoContent,
        "Failed to delete knowledge",
        [id](const HttpResponse&) {
            devLogAs<KnowledgeRemoteDatasource>(QStringLiteral("Knowledge deleted: %1").arg(id));
        });
    co_return co_await std::move(call);
}
