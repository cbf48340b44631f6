#pragma once

#include "utils/image/camera_capture_launcher.h"

// The camera of the desktop build: the media plug-in's photo dialog on the default video
// input, loaded the first time a photo is taken. Without the plug-in or a camera every call
// fails with "Camera is not available".
class MediaCameraCapture final : public CameraCaptureLauncher::Capture {
public:
    QCoro::Task<Result<std::optional<PickedFile>>> takePhoto(QWidget* context) override;
};
