#pragma once

#include "core/types/result.h"
#include "utils/files/file_picker.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class QWidget;

// Takes one photo for a composer. The desktop build has no camera capture of
// its own yet: unless a capture is installed, the call asks for the camera
// permission and then fails with "Camera is not available".
class CameraCaptureLauncher {
public:
    // What a camera capture does once the permission is granted.
    class Capture {
    public:
        virtual ~Capture() = default;
        // Success with the photo, success with nothing when cancelled, or a
        // failure with a message for the user.
        virtual QCoro::Task<Result<std::optional<PickedFile>>> takePhoto(QWidget* context) = 0;
    };

    static constexpr const char* kUnavailable = "Camera is not available";

    // Success with nothing when the permission is refused or `context` is gone.
    static QCoro::Task<Result<std::optional<PickedFile>>> capture(QWidget* context);

    // Null restores the unavailable camera.
    static void install(std::shared_ptr<Capture> capture);
};
