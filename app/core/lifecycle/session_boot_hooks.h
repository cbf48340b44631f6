#pragma once

class ProviderContainer;

// Steps of start-up and of the session scope that belong to parts of the app
// which register themselves here when they exist (notifications, push, the
// file cache and message store sweeps). Until one registers, its step does
// nothing.
class SessionBootHooks {
public:
    static SessionBootHooks& instance();

    virtual ~SessionBootHooks() = default;
    virtual void releaseStaleScreenCaptureBlock() {}
    virtual void initializeNotifications() {}
    virtual void startListeningToNotificationTaps() {}
    virtual void initializeAndRegisterPush() {}
    virtual void requestNotificationPermission() {}
    virtual void registerPush(ProviderContainer&) {}
    virtual void startFirstContainerSweeps(ProviderContainer&) {}
    virtual void sweepAgedMessagesIfDue(ProviderContainer&) {}

    // Replaces the hooks for the rest of the process (the owner keeps it alive).
    static void install(SessionBootHooks* hooks);
};
