/*
 * Takes one photo from the default camera, writes it to disk and reports the result through the
 * callback passed to the constructor. The capture and camera signals, the cancel path and the
 * destructor all end in finishWith, which gives up the callback on first use, so at most one
 * outcome is reported. A path means a photo, an error text means a failure, and both empty means a
 * cancel.
 */
#include "core/media/plugin/plugin_camera_dialog.h"

#include "l10n/app_localizations.h"

#include <QCamera>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

PluginCameraDialog::PluginCameraDialog(QWidget* parent, QString folder, Done done)
    : QDialog(parent), folder_(std::move(folder)), done_(std::move(done)) {
    setObjectName(QStringLiteral("cameraPhotoDialog"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    setWindowTitle(texts.camera_take_photo());
    setModal(true);
    resize(720, 560);
    auto* column = new QVBoxLayout(this);
    view_ = new QVideoWidget(this);
    view_->setMinimumSize(320, 240);
    column->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(texts.cancel(), this);
    take_ = new QPushButton(texts.camera_take_photo(), this);
    take_->setDefault(true);
    take_->setEnabled(false);
    buttons->addWidget(cancel);
    buttons->addWidget(take_);
    column->addLayout(buttons);

    camera_ = new QCamera(QMediaDevices::defaultVideoInput(), this);
    capture_ = new QImageCapture(this);
    session_ = new QMediaCaptureSession(this);
    session_->setCamera(camera_);
    session_->setImageCapture(capture_);
    session_->setVideoOutput(view_);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(take_, &QPushButton::clicked, this, [this] {
        // Disabled at once so that a second click cannot ask for another frame; the readiness
        // signal below drives the button from here on.
        take_->setEnabled(false);
        capture_->capture();
    });
    connect(capture_, &QImageCapture::readyForCaptureChanged, take_, &QPushButton::setEnabled);
    connect(capture_, &QImageCapture::imageCaptured, this, [this](int, const QImage& frame) {
        QImage photo = frame;
        // The check keeps scaled() from enlarging small frames: 4000 × 3000 becomes 1920 × 1440,
        // while 1280 × 720 is left as it is.
        if (photo.width() > kMaxSide || photo.height() > kMaxSide) {
            photo = photo.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        QDir().mkpath(folder_);
        const QString path = QDir(folder_).filePath(
            QStringLiteral("camera_%1.jpg").arg(QDateTime::currentMSecsSinceEpoch()));
        if (!photo.save(path, "JPEG", kJpegQuality)) {
            finishWith(QString(), QStringLiteral("The photo could not be saved"));
            return;
        }
        finishWith(path, QString());
    });
    connect(capture_, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& error) { finishWith({}, error); });
    connect(camera_, &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& error) { finishWith({}, error); });
    camera_->start();
}

PluginCameraDialog::~PluginCameraDialog() {
    // A dialog torn down with its parent still answers, as a cancel.
    finishWith(QString(), QString());
}

// Cancel and Escape arrive here through reject(), so the callback hears of them before the dialog
// closes.
void PluginCameraDialog::done(int result) {
    if (result == QDialog::Rejected) {
        finishWith(QString(), QString());
    }
    QDialog::done(result);
}

void PluginCameraDialog::finishWith(const QString& path, const QString& error) {
    if (!done_) {
        return;
    }
    // Moved out and cleared before the call, so a nested finishWith returns at the check above; a
    // moved-from std::function is not guaranteed to be empty.
    Done done = std::move(done_);
    done_ = nullptr;
    if (camera_) {
        camera_->stop();
    }
    done(path, error);
    // On a cancel, done(int) closes the dialog itself. The qualified call keeps this one from
    // re-entering that override.
    if (!path.isEmpty() || !error.isEmpty()) {
        QDialog::done(path.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
    }
}
