#pragma once

namespace faultwick {

// Says whether work runs inside a capture. The hub hands a capturing marker to the body of
// each capture; code that runs from that body passes it on to any capture it starts, and the
// hub refuses those. It travels as a value because coroutines do not inherit thread-locals.
class CaptureMarker {
public:
    constexpr CaptureMarker() = default;

    static constexpr CaptureMarker capturing() { return CaptureMarker(true); }

    constexpr bool isCapturing() const { return capturing_; }

private:
    constexpr explicit CaptureMarker(bool capturing) : capturing_(capturing) {}

    bool capturing_ = false;
};

} // namespace faultwick
