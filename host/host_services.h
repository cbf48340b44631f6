#pragma once

#include "image_file_picker.h"
#include "local_push_feed.h"
#include "push_client.h"
#include "screen_capture_access.h"

#include <memory>

// What the host's own channels use of the system; tests pass fakes.
struct HostServices {
    PushClientFactory pushClientFactory;
    // What the application forwards on "com.velmora.local_push"; null: refused.
    std::shared_ptr<LocalPushFeed> localPushFeed;
    std::unique_ptr<ImageFilePicker> imageFilePicker;
    std::unique_ptr<ScreenCaptureAccess> screenCaptureAccess;

    // The program's own: the local push client and the screen-capture answer
    // as the environment configures them, and the file dialog.
    static HostServices standard();
};
