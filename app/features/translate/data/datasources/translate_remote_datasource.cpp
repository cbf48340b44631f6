/*
 * Calls the two translation endpoints and turns their replies into models. Each method prepares a
 * send lambda that issues the request and a read lambda that parses the response, then hands both
 * to remoteCall together with its log texts and failure message. Parsing is lenient about where
 * the payload sits but not about what it must hold: a language without a locale is skipped, and a
 * translation without a message is refused.
 */
#include "features/translate/data/datasources/translate_remote_datasource.h"

#include "base_repositories/api/http_request_options.h"
#include "base_repositories/api/http_response.h"
#include "base_repositories/api/remote_call.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

constexpr RemoteCallLog kLanguagesCall{.log = devLoggerOf<TranslateRemoteDatasource>(),
                                       .refused = "getLanguages: non-200 {status}",
                                       .caught = "getLanguages: error — {message}"};
// Takes its log from kLanguagesCall, so both calls report through the same logger and that
// constant has to stay above this one.
constexpr RemoteCallLog kTranslateCall{.log = kLanguagesCall.log,
                                       .refused = "translateText: non-2xx {status}",
                                       .caught = "translateText: error — {message}"};

// `locales`, else `data`, else the body itself when it is a list.
QJsonArray languageRows(const QJsonValue& body) {
    // The first key that holds an array wins, even an empty one: an empty "locales" beside a
    // filled "data" gives no rows. An object with neither array gives an empty list, not an error.
    if (body.isObject()) {
        const QJsonObject object = body.toObject();
        for (const char* key : {"locales", "data"}) {
            const QJsonValue rows = object.value(QLatin1String(key));
            if (rows.isArray()) {
                return rows.toArray();
            }
        }
        return {};
    }
    return body.isArray() ? body.toArray() : QJsonArray();
}

// The `data` map when there is one, else the body when it is a map.
QJsonObject translationReply(const QJsonValue& body) {
    // toObject() on a list or a null gives an empty object, so the lookup needs no check before
    // it. Such a body ends as an empty reply, which translateText then refuses for lack of a
    // message.
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (data.isObject()) {
        return data.toObject();
    }
    return body.isObject() ? body.toObject() : QJsonObject();
}

} // namespace

TranslateRemoteDatasource::TranslateRemoteDatasource(BaseAPIService& service)
    : BaseAPIRepo(service) {
}

QCoro::Task<Result<QList<TranslationLanguageModel>>> TranslateRemoteDatasource::getLanguages() {
    // The lambda captures this, so the datasource has to outlive the awaited call.
    RemoteSend send = [this] { return get(QStringLiteral("/message/translatable-locales")); };
    RemoteRead<QList<TranslationLanguageModel>> read = [](const HttpResponse& response) {
        QList<TranslationLanguageModel> languages;
        for (const QJsonValue& row : languageRows(response.data)) {
            // One malformed row does not fail the whole list. The model's strings are already
            // trimmed, so a locale of blanks is dropped below as well, while a row that lacks only
            // its language name is kept.
            if (!row.isObject()) {
                continue;
            }
            TranslationLanguageModel model = TranslationLanguageModel::fromJson(row.toObject());
            if (!model.locale.isEmpty()) {
                languages.append(std::move(model));
            }
        }
        kLanguagesCall.log(QStringLiteral("getLanguages: loaded ") +
                           QString::number(languages.size()));
        return languages;
    };
    QCoro::Task<Result<QList<TranslationLanguageModel>>> call =
        remoteCall<QList<TranslationLanguageModel>>(kLanguagesCall, QStringLiteral("getLanguages"),
                                                    std::move(send), statusOk, languagesFailed,
                                                    std::move(read));
    Result<QList<TranslationLanguageModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<TextTranslationModel>> TranslateRemoteDatasource::translateText(QString locale,
                                                                                   QString text) {
    // Captured by value, so the lambda owns its strings once it is moved into remoteCall. The read
    // lambda below takes its own copy of the locale.
    RemoteSend send = [this, locale, text] {
        HttpCallOptions options;
        options.receiveTimeoutMs = translateReceiveTimeoutMs;
        // Neither the text nor its translation belongs in a log.
        options.extra.insert(QString::fromLatin1(HttpRequestOptions::suppressBodyLogKey), true);
        return postWithOptions(
            QStringLiteral("/message/translate"),
            QJsonObject{{QStringLiteral("message"), text}, {QStringLiteral("locale"), locale}},
            std::move(options));
    };
    RemoteRead<TextTranslationModel> read = [locale](const HttpResponse& response) {
        TextTranslationModel model =
            TextTranslationModel::fromJson(translationReply(response.data));
        // The message is trimmed by fromJson, so a reply of blanks is refused too. The throw
        // happens inside read, and the promise that this class never throws depends on remoteCall
        // turning it into a failed result.
        if (model.message.isEmpty()) {
            throw RefusedReply{QString::fromLatin1(noContent),
                               "translateText: response carried no content"};
        }
        // Only the requested locale is logged, in keeping with the suppressed body log above.
        kTranslateCall.log(QStringLiteral("translateText: ok → ") + locale);
        return model;
    };
    QCoro::Task<Result<TextTranslationModel>> call = remoteCall<TextTranslationModel>(
        kTranslateCall, QStringLiteral("translateText"), std::move(send), statusOkOrCreated,
        translateFailed, std::move(read));
    Result<TextTranslationModel> result = co_await call;
    co_return result;
}
