#pragma once

#include "call_media.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class CallVideoRenderer;
class ProviderContainer;
struct SipPhoneState;

// The picture of one renderer, cover-cropped with fast scaling, optionally mirrored; a frame
// with no width or height is not painted.
class CallVideoPicture : public QWidget {
    Q_OBJECT
public:
    CallVideoPicture(std::shared_ptr<CallVideoRenderer> renderer, bool mirrored,
                     QWidget* parent = nullptr);

    // The part of a frame of `frame` size that fills a box of `box` size.
    static QRectF coverSource(const QSizeF& frame, const QSizeF& box);
    static void paintCover(QPainter& painter, const QRectF& box, const QImage& frame,
                           bool mirrored);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<CallVideoRenderer> renderer_;
    bool mirrored_;
};

// What the two call video views share: one renderer for the view's life, started once, then
// kept bound to one stream of the current call, re-bound only when that stream differs.
class CallVideoBase : public QWidget {
    Q_OBJECT
public:
    ~CallVideoBase() override;

    bool isReady() const { return ready_; }
    CallVideoRenderer& renderer() const { return *renderer_; }
    std::shared_ptr<CallVideoRenderer> rendererPtr() const { return renderer_; }

signals:
    void readyChanged(bool ready);

protected:
    CallVideoBase(ProviderContainer& container, const char* logName, QWidget* parent);

    // The stream this view shows.
    virtual MediaStreamPtr streamOf(const SipPhoneState& state) const = 0;
    // Starts the renderer; the subclass calls it once it is built.
    void start();

    ProviderContainer& container_;

private:
    void bind(const MediaStreamPtr& stream);
    void becomeReady();

    const char* logName_;
    std::shared_ptr<CallVideoRenderer> renderer_;
    bool ready_ = false;
};
