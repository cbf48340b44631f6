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
    // Queues ScreenCaptureGuard::releaseStaleBlock() without waiting for it.
    virtual void releaseStaleScreenCaptureBlock();
    // Installs the desktop notifications push shows through and sets them up, not awaited.
    virtual void initializeNotifications();
    virtual void startListeningToNotificationTaps();
    // Subscribes to pushes and starts the registration without waiting for it.
    virtual void initializeAndRegisterPush();
    virtual void requestNotificationPermission();
    // Registers for push again, not awaited (a known token is reused).
    virtual void registerPush(ProviderContainer& container);
    // The message store's and the file cache's start-up sweeps, not awaited; makes the
    // download queue (which shows the downloads left paused).
    virtual void startFirstContainerSweeps(ProviderContainer& container);
    // The message store's age sweep when the last one is a day old, not awaited.
    virtual void sweepAgedMessagesIfDue(ProviderContainer& container);

    // Replaces the hooks for the rest of the process (the owner keeps it alive).
    static void install(SessionBootHooks* hooks);
};
