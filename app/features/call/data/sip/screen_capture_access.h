#pragma once

#include "framework/channels/binary_messenger.h"

#include <QCoroTask>
#include <QPointer>

// Whether the application may record the screen, asked of the host. Without access the
// host lets the operating system ask the user (or open its settings) and sharing waits for
// the next try; when the host cannot tell, the capture itself decides.
class ScreenCaptureAccess {
public:
    static constexpr char channelName[] = "com.tolvik.quorvane/screen_capture";
    static constexpr char logName[] = "ScreenCaptureAccess";

    // Without a messenger each check uses appMessenger() as it is at that time.
    explicit ScreenCaptureAccess(BinaryMessenger* messenger = nullptr);

    QCoro::Task<bool> ensure();

private:
    QPointer<BinaryMessenger> messenger_;
    bool ownMessenger_ = false;
};
