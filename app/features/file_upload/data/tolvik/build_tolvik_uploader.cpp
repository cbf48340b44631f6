/*
 * Assembles the uploader from the environment's addresses and an HttpClient of its own. Two small
 * coroutines read the session token and the device id. They go to the interceptor as functions,
 * not as values, so a token that changes after the uploader was built is still picked up.
 */
#include "features/file_upload/data/tolvik/build_tolvik_uploader.h"

#include "base_repositories/api/http_client.h"
#include "core/device/device_bootstrap.h"
#include "core/device/device_repository.h"
#include "core/network/session_links.h"
#include "core/network/token_store.h"
#include "features/file_upload/data/tolvik/http_client_tolvik_transport.h"
#include "features/file_upload/data/tolvik/tolvik_init_auth_interceptor.h"
#include "shared/env.h"
#include "tolvik_uploader.h"

namespace {

QCoro::Task<QString> sessionBearerToken() {
    // The local pointer keeps the store alive while the read is suspended, even if other session
    // links are installed meanwhile.
    const std::shared_ptr<TokenStore> store = SessionLinks::installed()->tokenStore;
    auto read = store->readToken();
    const QString token = co_await std::move(read);
    co_return token;
}

QCoro::Task<QString> stableDeviceId() {
    const std::shared_ptr<DeviceRepository> repository = DeviceBootstrap::instance();
    auto read = repository->getDeviceId();
    const QString id = co_await std::move(read);
    co_return id;
}

} // namespace

std::shared_ptr<TolvikUploader> buildTolvikUploader(TimeSource& time) {
    HttpClient::Settings settings;
    // The client sets no limits of its own; the transport copies the time-outs of each request
    // into its options.
    settings.connectTimeoutMs = 0;
    settings.receiveTimeoutMs = 0;
    auto client = std::make_shared<HttpClient>(settings, time);
    client->addInterceptor(std::make_shared<TolvikInitAuthInterceptor>(
        Env::apiKey(), sessionBearerToken, stableDeviceId));
    TolvikUploaderConfig config;
    config.apiBaseUrl = Env::tolvikWebServerUrl();
    config.uploadBaseUrl = Env::tolvikUploadServerUrl();
    // "/upload" is appended as text.
    while (config.uploadBaseUrl.endsWith(QLatin1Char('/'))) {
        // An ending of "//" takes two rounds; an empty address ends the loop at once.
        config.uploadBaseUrl.chop(1);
    }
    return std::make_shared<TolvikUploader>(
        config, std::make_shared<HttpClientTolvikTransport>(std::move(client)));
}
