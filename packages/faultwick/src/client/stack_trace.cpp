/*
 * Captures raw return addresses and delays the costly symbol lookup until the text is first read.
 * Copies of a trace share one data block, so the lookup runs once for all of them.
 */
#include "client/stack_trace.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>

namespace faultwick {

namespace {

// Outermost frames beyond this depth are cut off.
constexpr int kMaxFrames = 128;

QString symbolise(const std::vector<void*>& addresses) {
    if (addresses.empty()) {
        return {};
    }
    char** symbols = backtrace_symbols(addresses.data(), static_cast<int>(addresses.size()));
    if (!symbols) {
        return {};
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(addresses.size()));
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        lines << QString::fromLocal8Bit(symbols[i]);
    }
    // The strings live in the same allocation as the array, so this single free releases them all,
    // and must follow the copying above.
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

// Frames of the sanitizer's runtime before ours: in a sanitizer build backtrace() is its own,
// and the capture starts inside it.
int sanitizerFrames(void* const* buffer, int count) {
    int frames = 0;
    Dl_info info;
    // Stops at the first frame outside the sanitizer libraries; `info` is read only after dladdr
    // succeeds.
    while (frames < count && dladdr(buffer[frames], &info) != 0 && info.dli_fname &&
           (std::strstr(info.dli_fname, "libasan") || std::strstr(info.dli_fname, "libubsan"))) {
        ++frames;
    }
    return frames;
}

} // namespace

StackTrace StackTrace::current(int skipFrames) {
    void* buffer[kMaxFrames];
    const int count = backtrace(buffer, kMaxFrames);
    // The extra 1 is this function's own frame. With 10 frames, skipFrames 2 and no sanitizer, 3
    // are skipped and 7 kept.
    const int skip = sanitizerFrames(buffer, count) + std::max(0, skipFrames) + 1;
    StackTrace trace;
    trace.data_ = std::make_shared<Data>();
    if (count > skip) {
        trace.data_->addresses.assign(buffer + skip, buffer + count);
    }
    return trace;
}

StackTrace StackTrace::fromText(const QString& text) {
    StackTrace trace;
    trace.data_ = std::make_shared<Data>();
    // Using up the flag here keeps text() from replacing the given text with a lookup of the empty
    // address list.
    std::call_once(trace.data_->symbolised, [&] { trace.data_->text = text; });
    return trace;
}

const QString& StackTrace::text() const {
    static const QString empty;
    // A default-constructed trace has no data block.
    if (!data_) {
        return empty;
    }
    // Copies share the text, made once on first use whichever thread reads first.
    std::call_once(data_->symbolised, [this] { data_->text = symbolise(data_->addresses); });
    return data_->text;
}

bool StackTrace::isEmpty() const {
    // Reads the text, so this triggers the symbol lookup too.
    return text().trimmed().isEmpty();
}

} // namespace faultwick
