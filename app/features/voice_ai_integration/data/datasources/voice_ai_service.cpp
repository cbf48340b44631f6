/*
 * Lists, saves and disconnects voice service keys over the company's API. Each call awaits its
 * request, takes the "data" member of the reply and checks its shape before building entries from
 * it. Request errors and shape errors alike are thrown and end in the one catch block of the call,
 * which turns them into a Failure.
 */
#include "features/voice_ai_integration/data/datasources/voice_ai_service.h"

#include "core/constants/api_constants.h"
#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"

#include <QJsonArray>

namespace {

// Call it only from a catch block, as current_exception is null elsewhere. The Failure carries
// both the readable message and the original exception.
Failure voiceAiFailure() {
    const std::exception_ptr error = std::current_exception();
    return Failure{ExceptionHandler::handleException(error), error};
}

// A reply that is not an object reads as an empty one, so "data" is then undefined instead of an
// error.
QJsonValue voiceAiDataOf(const HttpResponse& response) {
    return response.data.toObject().value(QStringLiteral("data"));
}

} // namespace

VoiceProvider VoiceAiService::providerFromJson(const QJsonObject& json) {
    VoiceProvider entry =
        VoiceProvider::fromKey(json_fields::strictText(json, QStringLiteral("provider"), {}));
    entry.id = json_fields::strictText(json, QStringLiteral("id"));
    entry.apiKey = json_fields::strictText(json, QStringLiteral("api_key"));
    entry.keyAlias = json_fields::strictText(json, QStringLiteral("key_alias"));
    entry.isSetup = json_fields::strictBool(json, QStringLiteral("is_setup")).value_or(false);
    // A configuration from the server works by key, whatever its provider.
    entry.connectMode = VoiceConnectMode::apiKey;
    return entry;
}

QCoro::Task<Result<QList<VoiceProvider>>> VoiceAiService::getVoiceConfigs() {
    try {
        QCoro::Task<HttpResponse> request = get(QStringLiteral("/voices/configs"));
        const HttpResponse response = co_await request;
        const QJsonValue data = voiceAiDataOf(response);
        QList<VoiceProvider> providers;
        // Missing data means nothing is configured and gives an empty list, while data of another
        // type is an error. One bad element fails the whole call, so no partial list gets out.
        if (!json_fields::isMissing(data)) {
            if (!data.isArray()) {
                throw JsonShapeError("\"data\" is not a list");
            }
            for (const QJsonValue& element : data.toArray()) {
                if (!element.isObject()) {
                    throw JsonShapeError("a voice configuration is not an object");
                }
                providers.append(providerFromJson(element.toObject()));
            }
        }
        co_return Success<QList<VoiceProvider>>{std::move(providers)};
    } catch (...) {
        co_return voiceAiFailure();
    }
}

QCoro::Task<Result<VoiceProvider>> VoiceAiService::testAndSaveApiKey(QString apiKey,
                                                                     QString provider) {
    try {
        QCoro::Task<HttpResponse> request = post(QStringLiteral("/voices/company-config/provider"),
                                                 QJsonObject{{QStringLiteral("provider"), provider},
                                                             {QStringLiteral("api_key"), apiKey}});
        const HttpResponse response = co_await request;
        const QJsonValue data = voiceAiDataOf(response);
        // Without an id the key does not count as saved, and the call answers with its own message
        // instead of the general one.
        if (!data.isObject() ||
            json_fields::isMissing(data.toObject().value(QStringLiteral("id")))) {
            co_return Failure{QString::fromLatin1(saveKeyFailed)};
        }
        const QJsonObject object = data.toObject();
        VoiceProvider saved = providerFromJson(object);
        // If the reply names no provider, the one sent stands in. Name and icon were derived
        // before that, so they are worked out again below.
        if (!object.value(QStringLiteral("provider")).isString()) {
            saved.provider = provider;
        }
        saved.name = VoiceProvider::displayNameFor(saved.provider);
        saved.icon = VoiceProvider::iconFor(saved.provider);
        // A key in the reply wins; otherwise the one just sent is kept, so the entry has something
        // to mask.
        if (!saved.apiKey) {
            saved.apiKey = apiKey;
        }
        // A successful save counts as set up, even if the reply leaves is_setup out or says false.
        saved.isSetup = true;
        saved.connectMode = VoiceConnectMode::apiKey;
        co_return Success<VoiceProvider>{std::move(saved)};
    } catch (...) {
        co_return voiceAiFailure();
    }
}

QCoro::Task<Result<bool>> VoiceAiService::disconnectProvider(QString id) {
    try {
        QCoro::Task<HttpResponse> request = post(ApiConstants::voiceCompanyConfigByProvider(id));
        // Only the request's success matters; the body is not read.
        const HttpResponse response = co_await request;
        Q_UNUSED(response);
        co_return Success<bool>{true};
    } catch (...) {
        co_return voiceAiFailure();
    }
}
