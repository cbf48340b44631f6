/*
 * Fetches, checks and syncs the mentionable keywords, and lists, creates and updates keywords
 * through the admin path. Each method packs its request into a `send` closure and its parsing into
 * a `read` closure, then hands both to remoteCall with a status test and a failure text, and
 * awaits the Result. A `read` turns down a reply by throwing, either RefusedReply with its own
 * text or JsonShapeError. The `send` closures capture `this`, so the datasource must outlive a
 * running call.
 */
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"

#include "base_repositories/api/http_body.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"
#include "core/constants/api_constants.h"
#include "core/types/json_fields.h"
#include "features/ai_mention/data/models/ai_mention_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>

namespace {

// The two log settings differ only in the text for a caught error: this one has a fixed opening
// for the three keyword reads, while kAdminCall names the call.
constexpr RemoteCallLog kKeywordCall{.log = devLoggerOf<AiMentionRemoteDatasource>(),
                                     .refused = "{call}: status {status}",
                                     .caught = "Mentionable keywords error: {message}"};
constexpr RemoteCallLog kAdminCall{.log = devLoggerOf<AiMentionRemoteDatasource>(),
                                   .refused = "{call}: status {status}",
                                   .caught = "{call}: {error}"};
// Both settings hold the logger of the same class, so the success lines of keyword and admin calls
// can share this one.
constexpr DevLogger kLog = kKeywordCall.log;

// Lenient on purpose of shape: takes `{"data": [...]}` or a bare list, and anything else gives an
// empty list without an error. Rows that are not objects are skipped, so `{"data": [{...}, 5]}`
// yields one keyword.
QList<MentionableKeywordModel> keywordRows(const QJsonValue& body) {
    QJsonArray rows;
    if (body.isObject() && body.toObject().value(QLatin1String("data")).isArray()) {
        rows = body.toObject().value(QLatin1String("data")).toArray();
    } else if (body.isArray()) {
        rows = body.toArray();
    }
    QList<MentionableKeywordModel> keywords;
    keywords.reserve(rows.size());
    for (const QJsonValue& row : rows) {
        if (row.isObject()) {
            keywords.append(MentionableKeywordModel::fromJson(row.toObject()));
        }
    }
    return keywords;
}

// The reply's `data` object, or the reply itself when `data` is missing or null.
AiMention keywordFrom(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the keyword reply is not an object");
    }
    const QJsonObject reply = response.data.toObject();
    const QJsonValue data = reply.value(QLatin1String("data"));
    if (json_fields::isMissing(data)) {
        return ai_mention_model::fromJson(reply);
    }
    // A `data` of another type, such as a list, is an error; falling back to the whole reply here
    // would read the wrapper as if it were the keyword.
    if (!data.isObject()) {
        throw JsonShapeError("the keyword reply's data is not an object");
    }
    return ai_mention_model::fromJson(data.toObject());
}

// Shared by create and update, so both send the name and the full word list; an empty list goes
// out as `[]`, not as a missing field.
QJsonObject keywordBody(const QString& name, const QStringList& relativeWords) {
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("relative_words"), QJsonArray::fromStringList(relativeWords)}};
}

} // namespace

AiMentionRemoteDatasource::AiMentionRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<QList<MentionableKeywordModel>>>
AiMentionRemoteDatasource::fetchMentionableKeywordModels() {
    RemoteSend send = [this] { return get(QString::fromLatin1(keywordsPath)); };
    RemoteRead<QList<MentionableKeywordModel>> read = [](const HttpResponse& response) {
        // An unexpected body passes as zero items here, so the log line can show items=0 for a
        // reply of the wrong shape.
        QList<MentionableKeywordModel> keywords = keywordRows(response.data);
        kLog(QStringLiteral("Mentionable keywords fetched: items=") +
             QString::number(keywords.size()));
        return keywords;
    };
    QCoro::Task<Result<QList<MentionableKeywordModel>>> call =
        remoteCall<QList<MentionableKeywordModel>>(kKeywordCall, QString::fromLatin1(fetchFailed),
                                                   std::move(send), statusOk, fetchFailed,
                                                   std::move(read));
    Result<QList<MentionableKeywordModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MentionableKeywordsCheckResponseModel>>
AiMentionRemoteDatasource::checkMentionableKeywords(std::optional<QString> since) {
    // The query always carries `since`: without a value epochSince takes its place. An empty
    // string counts as a value and is sent as it is.
    const QVariantMap query{
        {QStringLiteral("since"), since.value_or(QString::fromLatin1(epochSince))}};
    RemoteSend send = [this, query] { return get(QString::fromLatin1(checkPath), query); };
    RemoteRead<MentionableKeywordsCheckResponseModel> read = [](const HttpResponse& response) {
        // Throws RefusedReply with checkUnexpected, a text separate from the checkFailed given to
        // remoteCall, so a malformed reply can be told from a failed request.
        if (!response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(checkUnexpected)};
        }
        return MentionableKeywordsCheckResponseModel::fromJson(response.data.toObject());
    };
    QCoro::Task<Result<MentionableKeywordsCheckResponseModel>> call =
        remoteCall<MentionableKeywordsCheckResponseModel>(
            kKeywordCall, QString::fromLatin1(checkFailed), std::move(send), statusOk, checkFailed,
            std::move(read));
    Result<MentionableKeywordsCheckResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<MentionableKeywordsSyncResponseModel>>
AiMentionRemoteDatasource::syncMentionableKeywords(std::optional<QString> sinceId,
                                                   std::optional<QString> since) {
    // The two cursors are treated differently: `since` is sent whenever it is given, even empty,
    // while an empty `since_id` is left out. With sinceId "" and no since, the query holds only
    // `per_page`. Unlike the check above, no epoch date is filled in.
    QVariantMap query{{QStringLiteral("per_page"), syncPageSize}};
    if (since) {
        query.insert(QStringLiteral("since"), *since);
    }
    if (sinceId && !sinceId->isEmpty()) {
        query.insert(QStringLiteral("since_id"), *sinceId);
    }
    RemoteSend send = [this, query] { return get(QString::fromLatin1(syncPath), query); };
    RemoteRead<MentionableKeywordsSyncResponseModel> read = [](const HttpResponse& response) {
        if (!response.data.isObject()) {
            throw RefusedReply{QString::fromLatin1(syncUnexpected)};
        }
        return MentionableKeywordsSyncResponseModel::fromJson(response.data.toObject());
    };
    QCoro::Task<Result<MentionableKeywordsSyncResponseModel>> call =
        remoteCall<MentionableKeywordsSyncResponseModel>(
            kKeywordCall, QString::fromLatin1(syncFailed), std::move(send), statusOk, syncFailed,
            std::move(read));
    Result<MentionableKeywordsSyncResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<KeywordPage>>
AiMentionRemoteDatasource::getKeywords(int page, std::optional<QString> search) {
    // The status is fixed, so this list asks for active keywords only. An empty search text is
    // dropped, which makes a cleared search field the same as no search.
    QVariantMap query{{QStringLiteral("page"), page},
                      {QStringLiteral("per_page"), adminPageSize},
                      {QStringLiteral("status"), QStringLiteral("active")}};
    if (search && !search->isEmpty()) {
        query.insert(QStringLiteral("search"), *search);
    }
    RemoteSend send = [this, query] { return get(QString::fromLatin1(adminPath), query); };
    // `page` is captured by value because the reader also needs the requested number when it
    // builds the page details.
    RemoteRead<KeywordPage> read = [page](const HttpResponse& response) {
        if (!response.data.isObject()) {
            throw JsonShapeError("the keyword list reply is not an object");
        }
        const QJsonValue data = response.data.toObject().value(QLatin1String("data"));
        KeywordPage result;
        // Missing or null `data` is a valid empty page, but any other type that is not a list
        // throws. One row that is not an object fails the whole page, where keywordRows would skip
        // it.
        if (!json_fields::isMissing(data)) {
            if (!data.isArray()) {
                throw JsonShapeError("the keyword list is not a list");
            }
            for (const QJsonValue& row : data.toArray()) {
                if (!row.isObject()) {
                    throw JsonShapeError("a keyword row is not an object");
                }
                result.data.append(ai_mention_model::fromJson(row.toObject()));
            }
        }
        // Has to follow the loop, since it takes the number of rows parsed; for a null `data` that
        // is 0.
        result.meta = PageMeta::from(response.data, adminPageSize, page, result.data.size());
        kLog(QStringLiteral("Keywords fetched: page=%1/%2 items=%3 total=%4")
                 .arg(result.meta.currentPage)
                 .arg(result.meta.lastPage)
                 .arg(result.data.size())
                 .arg(result.meta.total));
        return result;
    };
    QCoro::Task<Result<KeywordPage>> call =
        remoteCall<KeywordPage>(kAdminCall, QString::fromLatin1(fetchKeywordsFailed),
                                std::move(send), statusOk, fetchKeywordsFailed, std::move(read));
    Result<KeywordPage> result = co_await call;
    co_return result;
}

QCoro::Task<Result<AiMention>> AiMentionRemoteDatasource::createKeyword(QString name,
                                                                        QStringList relativeWords) {
    // The body is built before the closure and captured by value, so the request does not depend
    // on this method's arguments.
    const QJsonObject body = keywordBody(name, relativeWords);
    RemoteSend send = [this, body] { return post(QString::fromLatin1(adminPath), body); };
    RemoteRead<AiMention> read = [](const HttpResponse& response) {
        // keywordFrom throws on a malformed reply, so the "created" line is logged only once a
        // keyword has been parsed.
        AiMention keyword = keywordFrom(response);
        kLog(QStringLiteral("Keyword created: ") + keyword.id);
        return keyword;
    };
    // A create accepts 201 as well as 200, hence a different status test from the other calls.
    QCoro::Task<Result<AiMention>> call =
        remoteCall<AiMention>(kAdminCall, QString::fromLatin1(createFailed), std::move(send),
                              statusOkOrCreated, createFailed, std::move(read));
    Result<AiMention> result = co_await call;
    co_return result;
}

QCoro::Task<Result<AiMention>> AiMentionRemoteDatasource::updateKeyword(QString id, QString name,
                                                                        QStringList relativeWords) {
    const QJsonObject body = keywordBody(name, relativeWords);
    // The update is also a POST with the same body as a create; the id travels only in the path
    // built by ApiConstants.
    RemoteSend send = [this, id, body] { return post(ApiConstants::updateKeyword(id), body); };
    RemoteRead<AiMention> read = [](const HttpResponse& response) {
        // The returned keyword is parsed from the reply, not put together from the arguments, so
        // callers get the values the server answered with.
        AiMention keyword = keywordFrom(response);
        kLog(QStringLiteral("Keyword updated: ") + keyword.id);
        return keyword;
    };
    // Only 200: an update answered 201 is not what the server promises.
    QCoro::Task<Result<AiMention>> call =
        remoteCall<AiMention>(kAdminCall, QString::fromLatin1(updateFailed), std::move(send),
                              statusOk, updateFailed, std::move(read));
    Result<AiMention> result = co_await call;
    co_return result;
}
