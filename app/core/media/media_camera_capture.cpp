/*
 * Bridges the media backend's callback-style photo dialog to an awaitable result. The coroutine
 * opens the dialog, sleeps on a future that the callback finishes, then sorts the answer into a
 * failure, a cancel (success without a file) or a picked file.
 */
#include "core/media/media_camera_capture.h"

#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"
#include "shared/data_directories.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QWidget>

#include <memory>
#include <utility>

QCoro::Task<Result<std::optional<PickedFile>>> MediaCameraCapture::takePhoto(QWidget* context) {
    const QPointer<QWidget> screen(context);
    if (!screen) {
        co_return Success<std::optional<PickedFile>>{std::nullopt};
    }
    const MediaBackendLoad& load = loadMediaBackend();
    if (!load.backend || !load.backend->hasVideoInput()) {
        co_return Failure{QString::fromLatin1(CameraCaptureLauncher::kUnavailable)};
    }
    // The dialog answers through a callback; the answer waits in a box of its own.
    auto promise = std::make_shared<QPromise<void>>();
    // Callback and coroutine share both objects, so neither depends on the other's lifetime.
    // QPromise can only be moved, while std::function needs a copyable callable, hence the shared
    // pointer.
    auto answer = std::make_shared<std::pair<QString, QString>>();
    QFuture<void> answered = promise->future();
    promise->start();
    load.backend->takePhoto(screen, appTemporaryDirectory(),
                            [promise, answer](QString path, QString error) {
                                *answer = {std::move(path), std::move(error)};
                                // Finishing comes after the answer is stored, because it releases
                                // the waiting coroutine to read it.
                                promise->finish();
                            });
    co_await answered;
    const auto& [path, error] = *answer;
    // The error is tested first, since an empty path on its own means the user cancelled.
    if (!error.isEmpty()) {
        co_return Failure{error};
    }
    if (path.isEmpty()) {
        co_return Success<std::optional<PickedFile>>{std::nullopt};
    }
    const QFileInfo file(path);
    co_return Success<std::optional<PickedFile>>{PickedFile{path, file.fileName(), file.size()}};
}
