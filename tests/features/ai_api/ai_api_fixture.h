#pragma once

#include "api_harness.h"
#include "recording_toasts.h"

#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/company/domain/company.h"
#include "framework/navigation/navigator.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The fake backend with the provider-key endpoints, a session container whose AI client
// talks to it, a shown navigator on the app's key and recorded toasts.
class AiApiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the container; `keyMode` is the current company's llm_config_mode.
    void start(std::optional<QString> keyMode = QStringLiteral("company"),
               QSize window = {1280, 800});
    // GET "/llm/configs" answers these configurations.
    void serveConfigs(const QJsonArray& configs, int status = 200);
    // Both key tests store a key that starts "sk-" and has 20 characters or more.
    void serveKeyTests();
    // Spins until `done` (real time) with virtual time settled; false on time-out.
    bool waitFor(const std::function<bool()>& done);
    void settle();
    QList<FakeHttpRequest> requestsTo(const QString& path) const {
        return h_.backend.requestsTo(path);
    }
    template <class W> W* find() const { return navigator_->findChild<W*>(); }

    ApiHarness h_;
    RecordingToasts toasts_;
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<Navigator> navigator_;
    QJsonArray configs_;
    int configsStatus_ = 200;
    int configLoads_ = 0;
};
