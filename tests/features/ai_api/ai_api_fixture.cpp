#include "ai_api_fixture.h"

#include "core/session/app_keys.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

void AiApiFixture::SetUp() {
    Navigator::setAnimationsEnabled(false);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    AppToast::setOverlayService(&toasts_);
    AppToast::setTimeSource(&h_.time);
    h_.backend.on("GET", QStringLiteral("/llm/configs"), [this](const FakeHttpRequest&) {
        ++configLoads_;
        return FakeHttpReply::json(configsStatus_,
                                   configsStatus_ == 200
                                       ? QJsonValue(QJsonObject{{"data", configs_}})
                                       : QJsonValue(QJsonObject{{"message", "server_down"}}));
    });
}

void AiApiFixture::TearDown() {
    navigatorKey.attach(nullptr);
    navigator_.reset();
    container_.reset();
    AppToast::setOverlayService(nullptr);
    AppToast::setTimeSource(nullptr);
}

void AiApiFixture::start(std::optional<QString> keyMode, QSize window) {
    BaseAPIService* service = h_.service.get();
    container_ = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            aiApiServiceProvider.overrideWith(
                [service](Ref&) { return std::make_shared<AiApiService>(*service); }),
            aiKeyModeProvider.overrideWithValue(keyMode.value_or(QString())),
        },
        &h_.time);
    navigator_ = std::make_unique<Navigator>();
    navigator_->resize(window);
    navigator_->setHome(new QLabel(QStringLiteral("home")));
    navigator_->show();
    navigatorKey.attach(navigator_.get());
}

void AiApiFixture::serveConfigs(const QJsonArray& configs, int status) {
    configs_ = configs;
    configsStatus_ = status;
}

void AiApiFixture::serveKeyTests() {
    for (const QString& path : {QStringLiteral("/llm/company-config/provider"),
                                QStringLiteral("/llm/individual-configs/provider")}) {
        h_.backend.on("POST", path, [](const FakeHttpRequest& r) {
            const QJsonObject body = r.jsonObject();
            const QString key = body.value("api_key").toString();
            if (!key.startsWith("sk-") || key.size() < 20) {
                return FakeHttpReply::json(422,
                                           QJsonObject{{"message", "The API key is invalid."}});
            }
            return FakeHttpReply::json(
                200,
                QJsonObject{{"data", QJsonObject{{"id", "cfg-" + body.value("provider").toString()},
                                                 {"provider", body.value("provider")},
                                                 {"api_key", key},
                                                 {"key_alias", "main"},
                                                 {"is_setup", true}}}});
        });
    }
}

// Widgets replaced while settle() ran were handed to deleteLater one event-loop level
// above the top; waitFor's own loop runs at that same level, where Qt deletes them only
// when asked to. Left alone they stay, hidden, the first children of their parents, and a
// wait for "the chip named X is shown" never ends. Asking for the deletions on every pass,
// as QTest::qWait does, matches the program's main loop.
bool AiApiFixture::waitFor(const std::function<bool()>& done) {
    return spinUntil([&] {
        h_.time.advance(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return done();
    });
}

void AiApiFixture::settle() {
    for (int i = 0; i < 5; ++i) {
        h_.time.advance(0);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
