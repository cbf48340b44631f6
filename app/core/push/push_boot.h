#pragma once

class ProviderContainer;

// Start-up: subscribe to pushes and start the registration without waiting for it.
void startPushAtLaunch();
// After the first frame of a signed-in session: register again (a known token is reused).
void registerPushForSession(ProviderContainer& container);
