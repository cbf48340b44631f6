/*
 * Supplies a factory whose renderers only hold the stream they are given; initializing completes
 * without waiting, and the frame and its info stay default values.
 */
#include "features/call/presentation/call_video_providers.h"

namespace {

class FramelessCallVideoRenderer final : public CallVideoRenderer {
public:
    QCoro::Task<void> initialize() override { co_return; }
    void setSource(MediaStreamPtr stream) override { source_ = std::move(stream); }
    MediaStreamPtr source() const override { return source_; }
    FrameInfo frameInfo() const override { return {}; }
    QImage frame() const override { return {}; }
    void dispose() override { source_.reset(); }

private:
    MediaStreamPtr source_;
};

} // namespace

const Provider<CallVideoRendererFactory> callVideoRendererFactoryProvider(
    [](Ref&) -> CallVideoRendererFactory {
        // Each call makes a new renderer, so setting or dropping one view's source leaves the
        // others alone.
        return [] { return std::make_shared<FramelessCallVideoRenderer>(); };
    },
    {.name = "callVideoRendererFactory"});
