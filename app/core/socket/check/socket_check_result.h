#pragma once

#include "framework/state/notifier.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// A check reply as the lists apply it: whether to sync, whether to reset, and the newest
// update time the server knows (as sent, and parsed; invalid when absent or unparsable).
struct SocketCheckResult {
    std::optional<bool> needToSync;
    bool reset = false;
    QString latestUpdatedAtRaw;
    QDateTime latestUpdatedAt;

    bool operator==(const SocketCheckResult&) const = default;
};

// A reply posted by a socket family, numbered so each one is applied once.
struct SocketCheckPost {
    std::uint64_t gen = 0;
    SocketCheckResult result;

    bool operator==(const SocketCheckPost&) const = default;
};

// Holds the latest check reply of one list, or nothing. Socket families post; the list
// applies each new generation once; the list's check coordinator stops its fallback.
class SocketCheckResultNotifier : public Notifier<std::optional<SocketCheckPost>> {
public:
    // Posts `result` under the next generation and returns it.
    std::uint64_t post(SocketCheckResult result) {
        const std::uint64_t gen = ++lastGen_;
        setState(SocketCheckPost{gen, std::move(result)});
        return gen;
    }

protected:
    std::optional<SocketCheckPost> build(Ref&) override { return std::nullopt; }

private:
    std::uint64_t lastGen_ = 0;
};
