#pragma once

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace faultwick {

// For handlers after which the process ends (std::terminate, qFatal): runs a capture on the UI
// thread and waits for it, at most `limit` of real time, so the event is stored before the
// process goes. On the UI thread it runs a local event loop (without user input) while it
// waits; from another thread it posts the capture to the UI thread and blocks. Virtual time
// cannot serve here: nothing would advance it in a dying process.
class BlockingCapture {
public:
    using Capture = std::function<QCoro::Task<void>()>;

    BlockingCapture() = delete;

    // True when the capture finished within the limit.
    static bool run(Capture capture, std::chrono::milliseconds limit);
};

} // namespace faultwick
