/*
 * Asks for the camera permission first and only then looks up the capture object, which one
 * function-local static shares between capture() and install().
 */
#include "utils/image/camera_capture_launcher.h"

#include "utils/common/camera_permission_util.h"

#include <QPointer>
#include <QWidget>

namespace {

std::shared_ptr<CameraCaptureLauncher::Capture>& installedCameraCapture() {
    static std::shared_ptr<CameraCaptureLauncher::Capture> capture;
    return capture;
}

} // namespace

QCoro::Task<Result<std::optional<PickedFile>>> CameraCaptureLauncher::capture(QWidget* context) {
    // The widget can be destroyed while the permission is awaited. The QPointer then reads null
    // and the call ends like a cancelled one.
    const QPointer<QWidget> screen(context);
    auto ask = CameraPermissionUtil::ensureGranted();
    const bool granted = co_await ask;
    if (!granted || !screen) {
        co_return Success<std::optional<PickedFile>>{std::nullopt};
    }
    // Held for the whole capture, so a new install cannot delete it midway.
    const std::shared_ptr<Capture> installed = installedCameraCapture();
    // Checked after the permission wait, so a capture installed meanwhile is used.
    if (!installed) {
        co_return Failure{QString::fromLatin1(kUnavailable)};
    }
    auto take = installed->takePhoto(screen);
    const Result<std::optional<PickedFile>> photo = co_await take;
    co_return photo;
}

void CameraCaptureLauncher::install(std::shared_ptr<Capture> capture) {
    installedCameraCapture() = std::move(capture);
}
