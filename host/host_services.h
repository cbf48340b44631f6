#pragma once

#include "image_file_picker.h"
#include "push_client.h"
#include "screen_capture_access.h"

#include <memory>

// What the host's own channels use of the system; tests pass fakes.
struct HostServices {
    PushClientFactory pushClientFactory;
    std::unique_ptr<ImageFilePicker> imageFilePicker;
    std::unique_ptr<ScreenCaptureAccess> screenCaptureAccess;

    // The program's own: the local push client and the screen-capture answer
    // as the environment configures them, and the file dialog.
    static HostServices standard();
};
