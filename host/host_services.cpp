/*
 * Builds the default services around one shared feed: forwarded pushes enter through
 * localPushFeed, and the factory hands its captured copy of the same pointer to each client it
 * makes, so both ends meet in one object.
 */
#include "host_services.h"

#include "desktop_screen_capture_access.h"
#include "file_dialog_image_picker.h"
#include "local_push_client.h"

#include <QGuiApplication>

HostServices HostServices::standard() {
    HostServices services;
    services.localPushFeed = std::make_shared<LocalPushFeed>();
    services.pushClientFactory = [feed = services.localPushFeed] {
        return LocalPushClient::fromEnvironment(feed);
    };
    services.imageFilePicker = std::make_unique<FileDialogImagePicker>();
    services.screenCaptureAccess = std::make_unique<DesktopScreenCaptureAccess>(
        DesktopScreenCaptureAccess::fromEnvironment(QGuiApplication::platformName()));
    return services;
}
