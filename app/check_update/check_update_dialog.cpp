#include "check_update/check_update_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QLabel>

#include <optional>

namespace {

// The texts of the update check exist in English only.
constexpr auto kUpdateDialogTitle = "New Version Available";
constexpr auto kUpdateDialogIcon = "assets/svgs/new_version_icon.svg";

std::optional<QString> updateVersionOf(const UpdateState& state) {
    if (const auto* available = std::get_if<UpdateAvailable>(&state)) {
        return available->data.version;
    }
    if (const auto* upToDate = std::get_if<UpdateNotAvailable>(&state)) {
        return upToDate->version;
    }
    return std::nullopt;
}

bool updateIsForced(const UpdateState& state) {
    const auto* available = std::get_if<UpdateAvailable>(&state);
    return available && available->data.force;
}

QString updateDialogMessage(const UpdateState& state, UpdateLaunchStatus status) {
    const std::optional<QString> version = updateVersionOf(state);
    const QString v = version ? QStringLiteral(" V-") + *version : QString();
    if (status == UpdateLaunchStatus::launched) {
        return QStringLiteral("The latest version") + v +
               QStringLiteral(" of my Velmora App is being downloaded.");
    }
    return QStringLiteral("It is necessary to update to the latest version") + v +
           QStringLiteral(" of my Velmora App.");
}

CommonInfoDialogOptions updateDialogOptions(const UpdateState& state) {
    CommonInfoDialogOptions options;
    options.title = QString::fromLatin1(kUpdateDialogTitle);
    options.message = updateDialogMessage(state, UpdateLaunchStatus::idle);
    auto* icon = new CommonSvg(QString::fromLatin1(kUpdateDialogIcon));
    icon->setFit(CommonSvgFit::contain);
    icon->setUseThemeColor(true);
    options.icon = icon;
    if (!updateIsForced(state)) {
        options.onCancel = [](CommonInfoDialog* dialog) { dialog->closeWith(); };
    }
    return options;
}

} // namespace

CheckUpdateDialog::CheckUpdateDialog(ProviderContainer& container, UpdateState state,
                                     QWidget* parent)
    : CommonInfoDialog(updateDialogOptions(state), parent), container_(container),
      state_(std::move(state)) {
    setObjectName(QStringLiteral("checkUpdateDialog"));
    // Watching keeps the launch status for as long as the dialog is open.
    container_.listen(updateLaunchStatusProvider, this, [this] { refresh(); });
    refresh();
}

void CheckUpdateDialog::confirm() {
    UpdateLaunchNotifier& launcher = container_.read(updateLaunchStatusProvider);
    // Runs on its own; the status it sets comes back through the listener.
    launcher.start(state_);
}

void CheckUpdateDialog::refresh() {
    status_ = container_.read(updateLaunchStatusProvider).state();
    messageLabel()->setText(updateDialogMessage(state_, status_));
    if (status_ == UpdateLaunchStatus::idle) {
        okButton()->setOnPressed([this] { confirm(); });
    } else {
        okButton()->clearOnPressed();
    }
}

QCoro::Task<void> showCheckUpdateDialog(QWidget* context, ProviderContainer& container,
                                        UpdateState state) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return;
    }
    auto* route = new DialogRoute(new CheckUpdateDialog(container, std::move(state)),
                                  QStringLiteral("check_update_dialog"));
    route->setDismissible(false);
    navigator->push(route);
    QCoro::Task<QVariant> closed = route->result();
    co_await closed;
}
