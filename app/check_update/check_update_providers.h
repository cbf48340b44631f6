#pragma once

#include "update_state.h"

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class TimeSource;
class UpdateViewModel;

// The manifest folders, from the build settings UPDATE_BACKEND_HOST and UPDATE_CDN_HOST
// (full origins such as "https://api.example.com"); empty when the setting is.
QString updateBackendBase(); // <backend host>/api/apk_versions
QString updateLegacyBase();  // <content host>/apk_versions
// This platform's manifest in `base`: base/com.tolvik.quorvane.linux.json; empty for an
// empty base.
QString updateManifestUrl(const QString& base);

// One line for the log: "skipped: …", "up to date (…)", "update … at …" or "no result".
QString describeUpdateState(const UpdateState& state);

// One check against the manifest in `base` with a client of its own; the last state of
// the check. The view model is disposed whatever happens.
QCoro::Task<UpdateState> checkUpdateAgainst(QString base, TimeSource& time);

// The two-stage check: the backend's folder, then the legacy folder when that was skipped.
class CheckUpdateFutureNotifier : public AsyncNotifier<UpdateState> {
public:
    static constexpr char logName[] = "CheckUpdate";

protected:
    QCoro::Task<UpdateState> build(Ref& ref) override;
};

// Checked once per session container, on first watch, and kept alive.
extern const AsyncNotifierProvider<CheckUpdateFutureNotifier> checkUpdateFutureProvider;

// A view model on the backend's folder, disposed with the provider.
extern const Provider<std::shared_ptr<UpdateViewModel>> updateViewModelProvider;
