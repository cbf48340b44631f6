#pragma once

#include "call_media.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

// Puts one media stream's video on screen: the media engine converts each frame off the UI
// thread and hands the finished picture over. UI thread only.
class CallVideoRenderer : public QObject {
    Q_OBJECT
public:
    // The last frame's size and rotation; zero before the first frame.
    struct FrameInfo {
        int width = 0;
        int height = 0;
        int rotation = 0;
        bool operator==(const FrameInfo&) const = default;
    };

    ~CallVideoRenderer() override = default;

    // Throws when the renderer cannot start.
    virtual QCoro::Task<void> initialize() = 0;
    // None detaches the renderer.
    virtual void setSource(MediaStreamPtr stream) = 0;
    virtual MediaStreamPtr source() const = 0;
    virtual FrameInfo frameInfo() const = 0;
    // The last frame, ready to paint; null before the first.
    virtual QImage frame() const = 0;
    // Releases the platform resources; safe to call more than once.
    virtual void dispose() = 0;

signals:
    void frameArrived();
};

using CallVideoRendererFactory = std::function<std::shared_ptr<CallVideoRenderer>()>;
