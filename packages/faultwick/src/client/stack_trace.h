#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace faultwick {

// A call stack, innermost call first. Captured as return addresses (cheap) and turned into
// text on first use, one frame per line in the platform's backtrace_symbols form:
//   /usr/lib/libApp.so(_ZN8ChatPage4sendEv+0x1c) [0x7f12a4c3e21c]
// or made from such a text directly.
class StackTrace {
public:
    StackTrace() = default;

    // The caller's stack, without the frames of this function and `skipFrames` more.
    static StackTrace current(int skipFrames = 0);
    static StackTrace fromText(const QString& text);

    const QString& text() const;
    bool isEmpty() const;

private:
    struct Data {
        std::vector<void*> addresses;
        std::once_flag symbolised;
        QString text;
    };

    std::shared_ptr<Data> data_;
};

} // namespace faultwick
