/*
 * Builds a provider container whose translate datasource talks to a fake backend. That backend
 * answers each translation at once, or after holdTranslations() keeps the asks until answerHeld()
 * sends them.
 */
#include "translate_test_support.h"

#include "fake_http_responder.h"
#include "fake_http_server.h"
#include "features/translate/data/datasources/translate_remote_datasource.h"
#include "features/translate/presentation/translate_providers.h"

// A body with message "Hello" and locale "ja" gives "JA:Hello", so a test can read both the
// language and the sent text from the result.
QJsonObject translatedReply(const QJsonObject& body) {
    const QString code = body.value("locale").toString();
    return {
        {"data", QJsonObject{{"message", code.toUpper() + ":" + body.value("message").toString()},
                             {"locale", code}}}};
}

TranslateWorld::TranslateWorld() {
    h.backend.on("POST", "/message/translate", [](const FakeHttpRequest& request) {
        return FakeHttpReply::json(200, translatedReply(request.jsonObject()));
    });
    BaseAPIService* service = h.service.get();
    container = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{translateRemoteDatasourceProvider.overrideWith(
            [service](Ref&) { return std::make_shared<TranslateRemoteDatasource>(*service); })},
        &h.time);
}

TranslateWorld::~TranslateWorld() {
    // Ends the providers first, while the service they point to still exists.
    container.reset();
}

void TranslateWorld::holdTranslations() {
    h.backend.onDeferred(
        "POST", "/message/translate",
        [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            held_.append({QPointer<FakeHttpResponder>(responder), request.jsonObject()});
        });
}

void TranslateWorld::answerHeld(bool latestFirst) {
    // Empties the list before sending, so an ask that arrives meanwhile is held for the next call.
    QList<Held> held = std::exchange(held_, {});
    if (latestFirst) {
        std::reverse(held.begin(), held.end());
    }
    for (const Held& ask : held) {
        if (ask.responder) {
            ask.responder->send(FakeHttpReply::json(200, translatedReply(ask.body)));
        }
    }
}
