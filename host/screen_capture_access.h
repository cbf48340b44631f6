#pragma once

// Whether this process may record the screen. Both calls answer on the
// calling thread (the UI thread).
class ScreenCaptureAccess {
public:
    virtual ~ScreenCaptureAccess() = default;

    // Asks nothing of the user.
    virtual bool hasAccess() = 0;
    // May ask the user where the system has a permission to ask for; answers
    // whether access is granted now.
    virtual bool requestAccess() = 0;
};
