/*
 * Sends the AI requests and turns their replies into typed results. The coroutine calls follow one
 * path: send, await, pick out `data` with the shared helpers, parse, and wrap in a Success.
 * Parsing throws on a bad shape, and the catch that handles request errors turns that into a
 * Failure too. Calls that need only acceptance go through aiApiAccepted, and both key tests share
 * aiApiTestKey. askLlmStream stands apart: it builds a request body and hands back a stream object
 * instead of a Result.
 */
#include "features/ai_api/data/datasources/ai_api_service.h"

#include "features/ai_api/data/datasources/llm_answer_stream.h"

#include "base_repositories/api/http_form_data.h"
#include "core/constants/api_constants.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Call this only from inside a catch block: elsewhere std::current_exception() is null and there
// is no error to describe.
Failure aiApiFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

// A body that is not an object converts to an empty one, so its `data` is undefined and reads as
// missing instead of throwing.
QJsonValue aiApiDataOf(const HttpResponse& response) {
    return response.data.toObject().value(QStringLiteral("data"));
}

// `data` as an array; absent or null is empty, any other type fails the call.
QJsonArray aiApiDataArray(const HttpResponse& response) {
    const QJsonValue data = aiApiDataOf(response);
    if (json_fields::isMissing(data)) {
        return {};
    }
    if (!data.isArray()) {
        throw JsonShapeError("\"data\" is not a list");
    }
    return data.toArray();
}

// Throws instead of skipping, so one bad element fails the whole list for callers that read
// through this.
QJsonObject aiApiRequireObject(const QJsonValue& value) {
    if (!value.isObject()) {
        throw JsonShapeError("an element is not an object");
    }
    return value.toObject();
}

// `data` when present and not null (then it must be an object), else the body.
QJsonObject aiApiDataOrBody(const HttpResponse& response) {
    if (!response.data.isObject()) {
        throw JsonShapeError("the reply is not an object");
    }
    const QJsonValue data = aiApiDataOf(response);
    // {"data": {"id": "a"}} gives the inner object, and {"id": "a"} or {"data": null, "id": "a"}
    // gives the whole body. A list under `data` throws.
    return json_fields::isMissing(data) ? response.data.toObject() : aiApiRequireObject(data);
}

// T needs a static fromJson that takes an object. The result has exactly as many items as the
// array, or the call throws, so the paged calls can use its size as the fetched row count.
template <class T> QList<T> aiApiReadObjects(const QJsonArray& array) {
    QList<T> items;
    items.reserve(array.size());
    for (const QJsonValue& element : array) {
        items.append(T::fromJson(aiApiRequireObject(element)));
    }
    return items;
}

// With no time given the key is left out of the query altogether. A given time is formatted as
// UTC, so the caller may pass one in another zone.
QVariantMap aiApiSinceQuery(QVariantMap query, const std::optional<QDateTime>& since) {
    if (since) {
        query.insert(QStringLiteral("since"), UtilDateTimeParser::formatForApiUtc(*since));
    }
    return query;
}

// A key test's reply read into the tested provider's record.
AiProvider aiApiTestedProvider(const HttpResponse& response, const QString& sentProvider,
                               bool& hasId) {
    const QJsonValue data = aiApiDataOf(response);
    // A reply without data is not an exception here: hasId goes false and the blank provider
    // returned with it must not be used.
    if (json_fields::isMissing(data)) {
        hasId = false;
        return {};
    }
    const QJsonObject object = aiApiRequireObject(data);
    // Only presence is tested at this point. The type is checked later by providerFromJson, so a
    // numeric id passes here and then throws.
    if (json_fields::isMissing(object.value(QStringLiteral("id")))) {
        hasId = false;
        return {};
    }
    hasId = true;
    QJsonObject patched = object;
    // providerFromJson throws without a text provider, so the name that was sent fills the gap. A
    // text name in the reply is kept.
    if (!object.value(QStringLiteral("provider")).isString()) {
        patched.insert(QStringLiteral("provider"), sentProvider);
    }
    AiProvider provider = AiApiService::providerFromJson(patched);
    // These are set after parsing so that they replace whatever flags the reply carried. A flag of
    // the wrong type still throws earlier, inside providerFromJson.
    provider.isSetup = true;
    provider.supportsVision = false;
    provider.enabled = true;
    return provider;
}

} // namespace

// Each key is written on every call, with null for a value that is not set and [] for no tones or
// providers. Description and extra are sent as null regardless of the form.
QJsonObject AiBehaviorBody::toJson() const {
    QJsonArray providerArray;
    for (const AiBehaviorProviderPayload& provider : providers) {
        providerArray.append(provider.toJson());
    }
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("description"), QJsonValue::Null},
        {QStringLiteral("instruction"), json_fields::orNull(instruction)},
        {QStringLiteral("tone"), QJsonArray::fromStringList(tone)},
        {QStringLiteral("working_style"), json_fields::orNull(workingStyle)},
        {QStringLiteral("extra"), QJsonValue::Null},
        {QStringLiteral("quota"), quota ? QJsonValue(*quota) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("providers"), providerArray},
    };
}

// Reads a limit given as a number or as text, dropping any fraction: 10.7, "10.7" and " 10 " all
// give 10. Negative, non-finite, unreadable or too large values give nothing, and no input throws.
std::optional<qint64> AiApiService::parseLimit(const QJsonValue& value) {
    std::optional<double> number;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok) {
            return whole < 0 ? std::nullopt : std::optional<qint64>(whole);
        }
        const double real = text.toDouble(&ok);
        if (ok) {
            number = real;
        }
    }
    // This has to come before the cast below, since infinity and NaN have no integer value.
    if (!number || !std::isfinite(*number)) {
        return std::nullopt;
    }
    const double truncated = std::trunc(*number);
    // The bound lies under the qint64 maximum of about 9.22e18, so the cast cannot overflow. The
    // test sees the truncated value: -1.2 becomes -1 and is refused, while -0.5 becomes zero and
    // passes.
    if (truncated < 0 || truncated > 9.0e18) {
        return std::nullopt;
    }
    return static_cast<qint64>(truncated);
}

// Normalises extensions to lower case without leading dots: [".PDF", " ..jpg ", null] gives "pdf"
// and "jpg". A result is never an empty list: with nothing usable left, the answer is no value.
// Duplicates are kept.
std::optional<QStringList> AiApiService::parseAllowedExtensions(const QJsonValue& value) {
    if (!value.isArray()) {
        return std::nullopt;
    }
    QStringList extensions;
    for (const QJsonValue& element : value.toArray()) {
        // Trimming comes before the dots are counted, otherwise the blank in " .pdf" would hide
        // its dot. Elements that are not text are converted, so the number 7 becomes "7".
        QString extension = json_fields::textOf(element).trimmed().toLower();
        qsizetype dots = 0;
        while (dots < extension.size() && extension[dots] == QLatin1Char('.')) {
            ++dots;
        }
        // Only the leading run of dots goes, so ".tar.gz" becomes "tar.gz".
        extension.remove(0, dots);
        if (!extension.isEmpty()) {
            extensions.append(extension);
        }
    }
    if (extensions.isEmpty()) {
        return std::nullopt;
    }
    return extensions;
}

// Gives callers an object for any reply: a bare list [1, 2] becomes {"data": [1, 2]}, and text,
// numbers or null become an empty object without an error.
QJsonObject AiApiService::asMap(const QJsonValue& value) {
    if (value.isObject()) {
        return value.toObject();
    }
    if (value.isArray()) {
        return {{QStringLiteral("data"), value}};
    }
    return {};
}

// Reads one configuration, for both the config list and the key tests. The provider name is
// required and the text and bool fields throw on a wrong type, but the three file limits read as
// not set when they make no sense.
AiProvider AiApiService::providerFromJson(const QJsonObject& json) {
    const QJsonValue key = json.value(QStringLiteral("provider"));
    if (!key.isString()) {
        throw JsonShapeError("a configuration has no provider");
    }
    AiProvider provider = AiProvider::fromKey(key.toString());
    provider.id = json_fields::strictText(json, QStringLiteral("id"));
    provider.apiKey = json_fields::strictText(json, QStringLiteral("api_key"));
    provider.keyAlias = json_fields::strictText(json, QStringLiteral("key_alias"));
    provider.botBehaviorId = json_fields::strictText(json, QStringLiteral("bot_behavior_id"));
    provider.isSetup = json_fields::strictBool(json, QStringLiteral("is_setup")).value_or(false);
    provider.supportsVision =
        json_fields::strictBool(json, QStringLiteral("supports_vision")).value_or(false);
    // Absent means enabled, whereas the two flags above default to false.
    provider.enabled = json_fields::strictBool(json, QStringLiteral("enabled")).value_or(true);
    provider.maxFiles = parseLimit(json.value(QStringLiteral("max_files")));
    provider.maxFileSize = parseLimit(json.value(QStringLiteral("max_file_size")));
    provider.allowedExtensions =
        parseAllowedExtensions(json.value(QStringLiteral("allowed_extensions")));
    return provider;
}

QCoro::Task<Result<QList<AiProvider>>> AiApiService::getLlmConfigs() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/llm/configs"));
        const HttpResponse response = co_await request;
        QList<AiProvider> providers;
        for (const QJsonValue& element : aiApiDataArray(response)) {
            // One malformed configuration throws out of the loop, so the caller gets a Failure and
            // no partial list.
            providers.append(providerFromJson(aiApiRequireObject(element)));
        }
        co_return Success<QList<AiProvider>>{std::move(providers)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

namespace {

// The strings are taken by value so that the coroutine owns them while it is suspended. The
// service is held by reference and must outlive the task.
QCoro::Task<Result<AiProvider>> aiApiTestKey(AiApiService& service, QString path, QString apiKey,
                                             QString provider) {
    try {
        // The key goes as typed: blanks are the user's to keep.
        QCoro::Task<HttpResponse> request =
            service.post(path, QJsonObject{{QStringLiteral("provider"), provider},
                                           {QStringLiteral("api_key"), apiKey}});
        const HttpResponse response = co_await request;
        bool hasId = false;
        AiProvider tested = aiApiTestedProvider(response, provider, hasId);
        // The request itself succeeded, but without an id there is no saved record to return, so
        // the caller gets a fixed message and a Failure with no exception in it.
        if (!hasId) {
            co_return Failure{QString::fromLatin1(AiApiService::saveKeyFailed)};
        }
        co_return Success<AiProvider>{std::move(tested)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

// Takes ownership of a request task and reports only whether it completed. The reply body is
// ignored and the value is true on each success; a refusal arrives as a Failure, not as false.
QCoro::Task<Result<bool>> aiApiAccepted(QCoro::Task<HttpResponse> request) {
    try {
        const HttpResponse response = co_await request;
        Q_UNUSED(response);
        co_return Success<bool>{true};
    } catch (...) {
        co_return aiApiFailure();
    }
}

} // namespace

// Differs from testIndividualApiKey only in the path; sending, parsing and the missing-id rule are
// in aiApiTestKey.
QCoro::Task<Result<AiProvider>> AiApiService::testApiKey(QString apiKey, QString provider) {
    QCoro::Task<Result<AiProvider>> test =
        aiApiTestKey(*this, QStringLiteral("/llm/company-config/provider"), std::move(apiKey),
                     std::move(provider));
    co_return co_await test;
}

QCoro::Task<Result<AiProvider>> AiApiService::testIndividualApiKey(QString apiKey,
                                                                   QString provider) {
    QCoro::Task<Result<AiProvider>> test =
        aiApiTestKey(*this, QStringLiteral("/llm/individual-configs/provider"), std::move(apiKey),
                     std::move(provider));
    co_return co_await test;
}

QCoro::Task<Result<bool>> AiApiService::disconnectProvider(QString id) {
    try {
        // The path is built inside the try, so an exception from that step also ends as a Failure.
        const QString path = ApiConstants::llmCompanyConfigByProvider(id);
        QCoro::Task<Result<bool>> call = aiApiAccepted(post(path));
        co_return co_await call;
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<bool>> AiApiService::disconnectIndividualProvider(QString id) {
    try {
        const QString path = ApiConstants::llmIndividualConfigByProvider(id);
        // The provider is disconnected by a POST without a body, as in the company variant; the id
        // travels in the path.
        QCoro::Task<Result<bool>> call = aiApiAccepted(post(path));
        co_return co_await call;
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QStringList>> AiApiService::getLlmModels(QString provider) {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/llm/models"), {{QStringLiteral("provider"), provider}});
        const HttpResponse response = co_await request;
        QStringList models;
        for (const QJsonValue& element : aiApiDataArray(response)) {
            // Checked because toString() on a value that is not a string would quietly add an
            // empty model name.
            if (!element.isString()) {
                throw JsonShapeError("a model name is not text");
            }
            models.append(element.toString());
        }
        co_return Success<QStringList>{std::move(models)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QList<QuotaOption>>> AiApiService::getQuotaOptions() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/llm/quota-options"));
        const HttpResponse response = co_await request;
        // Both helpers throw on a bad shape, so a single option that is not an object fails the
        // call.
        co_return Success<QList<QuotaOption>>{
            aiApiReadObjects<QuotaOption>(aiApiDataArray(response))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<AiBehaviorsPage>> AiApiService::getAiBehaviors(int page, bool active) {
    // Used twice: as the requested size, and as the page size PageMeta assumes when the reply does
    // not state one.
    constexpr int kAiBehaviorPageSize = 15;
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/gems"),
                {{QStringLiteral("page"), page},
                 {QStringLiteral("per_page"), kAiBehaviorPageSize},
                 {QStringLiteral("status"),
                  active ? QStringLiteral("active") : QStringLiteral("inactive")}});
        const HttpResponse response = co_await request;
        AiBehaviorsPage result;
        result.items = aiApiReadObjects<AiBehavior>(aiApiDataArray(response));
        // The items must be read first because their count is passed on. No probing is asked for,
        // so a full page of 15 without last_page or links is taken as the last one.
        result.meta = PageMeta::from(response.data, kAiBehaviorPageSize, page, result.items.size());
        co_return Success<AiBehaviorsPage>{std::move(result)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<AiBehavior>> AiApiService::getAiBehaviorDetail(QString id) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::aiBehaviorDetail(id));
        const HttpResponse response = co_await request;
        // There is no fallback to the body here: absent or null `data` is not an object and
        // throws.
        co_return Success<AiBehavior>{
            AiBehavior::fromJson(aiApiRequireObject(aiApiDataOf(response)))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<AiBehavior>> AiApiService::createAiBehavior(AiBehaviorBody body) {
    try {
        QCoro::Task<HttpResponse> request = post(QStringLiteral("/gems"), body.toJson());
        const HttpResponse response = co_await request;
        // The result is the record from the reply, not the body that was sent, so it holds what
        // the server returned for it.
        co_return Success<AiBehavior>{
            AiBehavior::fromJson(aiApiRequireObject(aiApiDataOf(response)))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<AiBehavior>> AiApiService::updateAiBehavior(QString id, AiBehaviorBody body) {
    try {
        // Updating is a POST to the detail path. Since toJson() writes null for unset fields, an
        // update sends those nulls too; it does not leave the fields out.
        QCoro::Task<HttpResponse> request = post(ApiConstants::aiBehaviorDetail(id), body.toJson());
        const HttpResponse response = co_await request;
        co_return Success<AiBehavior>{
            AiBehavior::fromJson(aiApiRequireObject(aiApiDataOf(response)))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<bool>> AiApiService::deleteAiBehavior(QString id) {
    try {
        const QString path = ApiConstants::aiBehaviorDetail(id);
        // The same detail path serves reading, updating and deleting, and only the HTTP method
        // differs.
        QCoro::Task<Result<bool>> call = aiApiAccepted(deleteRequest(path));
        co_return co_await call;
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QList<AiBehaviorOption>>> AiApiService::getAiBehaviorOptions() {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/gems/options"),
                {{QStringLiteral("status"), QStringLiteral("active")}});
        const HttpResponse response = co_await request;
        const QJsonArray rows = aiApiDataArray(response);
        QList<AiBehaviorOption> options;
        for (const QJsonValue& row : rows) {
            // Unlike the other list calls here, a bad row is skipped, so the remaining options
            // still reach the caller.
            if (!row.isObject()) {
                continue;
            }
            AiBehaviorOption option = AiBehaviorOption::fromJson(row.toObject());
            if (!option.id.isEmpty()) {
                options.append(std::move(option));
            }
        }
        // Rows that were no object and rows with an empty id are counted together: 10 rows and 8
        // options log "dropped 2 of 10".
        if (options.size() < rows.size()) {
            devLogAs<AiApiService>(
                QStringLiteral("getAiBehaviorOptions: dropped %1 of %2 malformed option(s)")
                    .arg(rows.size() - options.size())
                    .arg(rows.size()));
        }
        co_return Success<QList<AiBehaviorOption>>{std::move(options)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<bool>> AiApiService::assignAiBehaviorUsers(QString id, QStringList userIds) {
    try {
        const QString path = ApiConstants::aiBehaviorAttachUsers(id);
        // An empty id list is still sent, as "user_ids": [].
        QCoro::Task<Result<bool>> call = aiApiAccepted(post(
            path, QJsonObject{{QStringLiteral("user_ids"), QJsonArray::fromStringList(userIds)}}));
        co_return co_await call;
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<bool>> AiApiService::detachAiBehaviorUser(QString id, QString userId) {
    try {
        // Users are assigned as a list but detached one per call, with both ids in the path and no
        // body.
        const QString path = ApiConstants::aiBehaviorDetachUser(id, userId);
        QCoro::Task<Result<bool>> call = aiApiAccepted(deleteRequest(path));
        co_return co_await call;
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QList<AiAvatar>>> AiApiService::getAvatars() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/avatars"));
        const HttpResponse response = co_await request;
        // Takes the avatars from `data`; a reply without it gives an empty list, not a Failure.
        co_return Success<QList<AiAvatar>>{aiApiReadObjects<AiAvatar>(aiApiDataArray(response))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<BotBehaviorResponse>> AiApiService::getBotBehavior() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/bot-behaviors"));
        const HttpResponse response = co_await request;
        // Accepts the record either under `data` or as the body itself, as saveBotBehavior does.
        co_return Success<BotBehaviorResponse>{
            BotBehaviorResponse::fromJson(aiApiDataOrBody(response))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<BotBehavior>> AiApiService::saveBotBehavior(BotBehaviorForm form) {
    try {
        // The "null" text is for the log line only; unset values are not sent in the form.
        devLogAs<AiApiService>(QStringLiteral("profileType: %1, profileId: %2")
                                   .arg(form.profileType ? botProfileTypeName(*form.profileType)
                                                         : QStringLiteral("null"),
                                        form.profileId.value_or(QStringLiteral("null"))));
        HttpFormData fields;
        // Unset and empty values are both left out, so an empty name is not sent as a blank field.
        // The lambda refers to `fields`, so its calls must come before the form is moved into the
        // request.
        const auto addIfGiven = [&fields](const char* name, const std::optional<QString>& value) {
            if (value && !value->isEmpty()) {
                fields.addField(QString::fromLatin1(name), *value);
            }
        };
        addIfGiven("name", form.name);
        if (form.profileType) {
            fields.addField(QStringLiteral("profile_type"), botProfileTypeName(*form.profileType));
        }
        addIfGiven("profile_id", form.profileId);
        addIfGiven("gender", form.gender);
        addIfGiven("working_style", form.workingStyle);
        // A list in a form is sent by repeating the field: two tones give two "tone[]" entries,
        // and no tones give none.
        for (const QString& tone : form.tones.value_or(QStringList())) {
            fields.addField(QStringLiteral("tone[]"), tone);
        }
        QCoro::Task<HttpResponse> request =
            post(QStringLiteral("/bot-behaviors"), std::move(fields));
        const HttpResponse response = co_await request;
        // The reply is parsed as the full response, and only its behaviour part is returned.
        co_return Success<BotBehavior>{
            BotBehaviorResponse::fromJson(aiApiDataOrBody(response)).botBehavior};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<BotBehaviorOptionsResponse>> AiApiService::getBotBehaviorOptions() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/llm/bot-behavior-options"));
        const HttpResponse response = co_await request;
        if (!response.data.isObject()) {
            throw JsonShapeError("the option catalogue is not an object");
        }
        // The raw body is read as well because QJsonObject sorts its keys, which loses the order
        // in which the server listed the members.
        co_return Success<BotBehaviorOptionsResponse>{BotBehaviorOptionsResponse::fromJson(
            response.data.toObject(), BotBehaviorOptionsResponse::memberOrderOf(response.body))};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<ChatHistoryPage>> AiApiService::getChatHistories(int page, QString provider) {
    constexpr int kChatHistoryPageSize = 30;
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/llm/chat-histories"),
                {{QStringLiteral("provider"), provider},
                 {QStringLiteral("page"), page},
                 {QStringLiteral("per_page"), kChatHistoryPageSize}});
        const HttpResponse response = co_await request;
        ChatHistoryPage result;
        result.items = aiApiReadObjects<ChatHistorySessionModel>(aiApiDataArray(response));
        // Works as in getAiBehaviors, with 30 rows a page: the count comes from the parsed items,
        // so parsing has to be done first.
        result.meta =
            PageMeta::from(response.data, kChatHistoryPageSize, page, result.items.size());
        co_return Success<ChatHistoryPage>{std::move(result)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QJsonObject>> AiApiService::getChatHistoryDetail(QString sessionId) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::llmChatHistoryDetail(sessionId));
        const HttpResponse response = co_await request;
        // The object is handed on unparsed, so checking its fields is left to the caller.
        co_return Success<QJsonObject>{aiApiDataOrBody(response)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QJsonObject>> AiApiService::getChatMessage(QString messageId) {
    try {
        QCoro::Task<HttpResponse> request = get(ApiConstants::llmChatMessage(messageId));
        const HttpResponse response = co_await request;
        co_return Success<QJsonObject>{aiApiDataOrBody(response)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<bool>> AiApiService::deleteSession(QString sessionId) {
    try {
        const QString path = ApiConstants::llmDeleteSession(sessionId);
        // The reply content is not looked at; completing without an exception is the success.
        QCoro::Task<Result<bool>> call = aiApiAccepted(deleteRequest(path));
        co_return co_await call;
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<bool>> AiApiService::deleteSessionsByProvider(QString provider) {
    // The provider goes in the query, where the single-session call puts its id in the path.
    QCoro::Task<Result<bool>> call = aiApiAccepted(deleteRequest(
        QStringLiteral("/llm/sessions/by-provider"), {{QStringLiteral("provider"), provider}}));
    co_return co_await call;
}

QCoro::Task<Result<QJsonObject>> AiApiService::checkLlmSessions(QString provider,
                                                                std::optional<QDateTime> since) {
    try {
        QCoro::Task<HttpResponse> request =
            get(QStringLiteral("/llm/chat-histories/check"),
                aiApiSinceQuery({{QStringLiteral("provider"), provider}}, since));
        const HttpResponse response = co_await request;
        // The whole body is returned, `data` wrapper included, and an unexpected body gives an
        // empty object where other calls would fail.
        co_return Success<QJsonObject>{asMap(response.data)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QJsonObject>> AiApiService::checkLlmMessages(QString sessionId,
                                                                std::optional<QDateTime> since) {
    try {
        QCoro::Task<HttpResponse> request =
            get(ApiConstants::llmChatHistoryMessagesCheck(sessionId), aiApiSinceQuery({}, since));
        const HttpResponse response = co_await request;
        co_return Success<QJsonObject>{asMap(response.data)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

QCoro::Task<Result<QJsonObject>> AiApiService::syncLlmMessages(QString sessionId,
                                                               std::optional<QString> since) {
    try {
        QVariantMap query;
        if (since) {
            // The text is sent exactly as given, with no conversion to UTC as in the two checks
            // above, so the caller must supply it in the form the server expects.
            query.insert(QStringLiteral("since"), *since);
        }
        QCoro::Task<HttpResponse> request =
            get(ApiConstants::llmChatHistoryMessagesSync(sessionId), query);
        const HttpResponse response = co_await request;
        co_return Success<QJsonObject>{asMap(response.data)};
    } catch (...) {
        co_return aiApiFailure();
    }
}

std::shared_ptr<LlmAnswerStream>
AiApiService::askLlmStream(QString llmConfigId, std::optional<QString> model, QString prompt,
                           std::optional<QString> sessionId, std::optional<QStringList> uploadIds) {
    // Not a coroutine: it returns at once with the stream object, and there is no Result or catch
    // here. "upload_ids" is present in each request, as [] when there are no uploads.
    QJsonObject body{
        {QStringLiteral("llm_config_id"), llmConfigId},
        {QStringLiteral("prompt"), prompt},
        {QStringLiteral("upload_ids"),
         QJsonArray::fromStringList(uploadIds.value_or(QStringList()))},
    };
    // An empty session id is treated like none and the key is left out; the model below follows
    // the same rule.
    if (sessionId && !sessionId->isEmpty()) {
        body.insert(QStringLiteral("session_id"), *sessionId);
    }
    if (model && !model->isEmpty()) {
        body.insert(QStringLiteral("model"), *model);
    }
    return std::make_shared<LlmAnswerStream>(service(), QStringLiteral("/llm/ask"),
                                             std::move(body));
}
