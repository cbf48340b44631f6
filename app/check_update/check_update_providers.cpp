#include "check_update/check_update_providers.h"

#include "core/logging/dev_log.h"
#include "shared/env.h"
#include "update_repository.h"
#include "update_view_model.h"

#include "framework/state/provider_container.h"

#include <exception>

namespace {
// This build's manifest: the bundle identifier and the Linux ending.
const QString kUpdateManifestFile = QStringLiteral("com.tolvik.quorvane.linux.json");

QString updateBaseOf(QString host, const QString& folder) {
    while (host.endsWith(u'/')) {
        host.chop(1);
    }
    return host.isEmpty() ? QString() : host + folder;
}

std::shared_ptr<UpdateViewModel> makeUpdateViewModel(const QString& base, TimeSource& time) {
    auto repository =
        std::make_shared<UpdateRepository>(UpdateConfig{updateManifestUrl(base)}, time);
    return std::make_shared<UpdateViewModel>(std::move(repository),
                                             [](const QString& line) { devLog(line); });
}

} // namespace

QString updateBackendBase() {
    return updateBaseOf(Env::updateBackendHost(), QStringLiteral("/api/apk_versions"));
}

QString updateLegacyBase() {
    return updateBaseOf(Env::updateCdnHost(), QStringLiteral("/apk_versions"));
}

QString updateManifestUrl(const QString& base) {
    return base.isEmpty() ? QString() : base + u'/' + kUpdateManifestFile;
}

QString describeUpdateState(const UpdateState& state) {
    if (const auto* skipped = std::get_if<UpdateCheckSkipped>(&state)) {
        return QStringLiteral("skipped: ") + skipped->reason;
    }
    if (const auto* upToDate = std::get_if<UpdateNotAvailable>(&state)) {
        return QStringLiteral("up to date (") + upToDate->version + u')';
    }
    if (const auto* available = std::get_if<UpdateAvailable>(&state)) {
        return QStringLiteral("update ") + available->data.version + QStringLiteral(" at ") +
               available->data.downloadLink;
    }
    return QStringLiteral("no result");
}

QCoro::Task<UpdateState> checkUpdateAgainst(QString base, TimeSource& time) {
    const std::shared_ptr<UpdateViewModel> viewModel = makeUpdateViewModel(base, time);
    try {
        QCoro::Task<void> check = viewModel->checkForUpdate();
        co_await check;
    } catch (...) {
        viewModel->dispose();
        throw;
    }
    UpdateState last = viewModel->state();
    viewModel->dispose();
    co_return last;
}

QCoro::Task<UpdateState> CheckUpdateFutureNotifier::build(Ref& ref) {
    TimeSource& time = ref.timeSource();
    devLogAs<CheckUpdateFutureNotifier>(
        QStringLiteral("[CheckUpdate] Starting check for updates..."));
    QCoro::Task<UpdateState> backendCheck = checkUpdateAgainst(updateBackendBase(), time);
    const UpdateState backend = co_await backendCheck;
    devLogAs<CheckUpdateFutureNotifier>(QStringLiteral("[CheckUpdate] Backend host: ") +
                                        describeUpdateState(backend));
    if (!std::holds_alternative<UpdateCheckSkipped>(backend)) {
        co_return backend;
    }
    QCoro::Task<UpdateState> legacyCheck = checkUpdateAgainst(updateLegacyBase(), time);
    const UpdateState legacy = co_await legacyCheck;
    devLogAs<CheckUpdateFutureNotifier>(QStringLiteral("[CheckUpdate] Legacy CDN host: ") +
                                        describeUpdateState(legacy));
    co_return legacy;
}

const AsyncNotifierProvider<CheckUpdateFutureNotifier>
    checkUpdateFutureProvider({.name = "checkUpdateFuture"});

const Provider<std::shared_ptr<UpdateViewModel>> updateViewModelProvider(
    [](Ref& ref) {
        std::shared_ptr<UpdateViewModel> viewModel =
            makeUpdateViewModel(updateBackendBase(), ref.timeSource());
        ref.onDispose([viewModel] { viewModel->dispose(); });
        return viewModel;
    },
    {.name = "updateViewModel"});
