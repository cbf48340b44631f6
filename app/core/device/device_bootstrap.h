#pragma once

#include <memory>

class DeviceRepository;

// The process-wide device repository used by the HTTP layer; it survives
// session resets. The plug-in is asked only when the identifier is first needed.
class DeviceBootstrap {
public:
    // Creates the repository over the process-wide preferences and the app
    // messenger (setAppMessenger()) the first time; later calls do nothing.
    static void initialize();
    // Throws std::logic_error "DeviceBootstrap.initialize() must be called
    // before instance access." before initialize().
    static std::shared_ptr<DeviceRepository> instance();

    // Tests install a repository of their own; null forgets it.
    static void setInstanceForTesting(std::shared_ptr<DeviceRepository> repository);
};
