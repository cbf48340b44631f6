#pragma once

#include "api_harness.h"

#include "framework/state/provider_container.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class FakeHttpResponder;

// The translation providers of the app over the harness's API service and virtual time.
struct TranslateWorld {
    TranslateWorld();
    ~TranslateWorld();

    // Every translate ask is held until answer() or answerLatestFirst().
    void holdTranslations();
    // Answers the held asks, oldest first: "<LOCALE>:<text>" in `data`.
    void answerHeld(bool latestFirst = false);
    int heldCount() const { return int(held_.size()); }

    ApiHarness h;
    std::unique_ptr<ProviderContainer> container;

private:
    struct Held {
        QPointer<FakeHttpResponder> responder;
        QJsonObject body;
    };
    QList<Held> held_;
};

// The reply of the world's translate route for `body`.
QJsonObject translatedReply(const QJsonObject& body);
