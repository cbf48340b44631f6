/*
 * Checks how the remote and local video views tie a renderer to the call's media streams, and how
 * a frame is cropped and mirrored when painted. Streams go in as phone events and reach the views
 * through the call state, while the harness's factory hands each view a fake renderer that records
 * the sources it is given. Renderers are listed in the order the views are placed, so tests that
 * use both place the remote view first. The hold and fail flags are copied into a renderer when it
 * is made and must be set before a view is placed.
 */
#include "call_ui_harness.h"

#include "dev_log_capture.h"
#include "features/call/presentation/widgets/call_local_video.h"
#include "features/call/presentation/widgets/call_remote_video.h"

#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Records the `showing` of every overlay built.
struct OverlayLog {
    // The builder keeps a pointer to this log, so the log has to be alive whenever an overlay is
    // built.
    CallRemoteVideo::OverlayBuilder builder() {
        return [this](bool showing) {
            built << showing;
            return new QLabel(showing ? QStringLiteral("over video") : QStringLiteral("caller"));
        };
    }
    // Holds one entry per build, so its length also reveals needless rebuilds.
    QList<bool> built;
};

// The id "s1" is the call that connectIncoming() sets up; `local` tells the user's own camera from
// the other side's stream.
void sendStream(CallUiHarness& h, const MediaStreamPtr& stream, bool local = false) {
    h.phone->emitEvent(SipCallStream{"s1", stream, local});
}

} // namespace

TEST(CallVideo, AViewRemovedWhileItsRendererStartsBindsNothing) {
    CallUiHarness h;
    h.holdRendererStarts = true;
    h.connectIncoming(true);
    sendStream(h, fakeMediaStream("remote", 1, 1));
    OverlayLog overlays;
    auto* remote = h.place(new CallRemoteVideo(h.container, overlays.builder()));
    auto* local = h.place(new CallLocalVideo(h.container));
    ASSERT_EQ(h.renderers.size(), 2u);
    EXPECT_FALSE(remote->isReady());
    // The views go while both starts are still waiting. The harness shares ownership of the
    // renderers, so they can still be inspected afterwards.
    delete remote;
    delete local;
    for (const auto& renderer : h.renderers) {
        // Resumes the waiting start, and the event loop turn lets what follows it run. It must
        // find its view gone: no source is set, and the one disposal from the deletion is not
        // repeated.
        renderer->release();
        QCoreApplication::processEvents();
        EXPECT_TRUE(renderer->sources.isEmpty());
        EXPECT_EQ(renderer->disposals, 1);
    }
}

TEST(CallVideo, FollowsTheCallsStreamsAndBindsEachOnce) {
    CallUiHarness h;
    h.connectIncoming(true);
    const MediaStreamPtr first = fakeMediaStream("remote-1", 1, 1);
    const MediaStreamPtr own = fakeMediaStream("own", 1, 1);
    // Both streams arrive before any view exists, so the views have to pick up what the call
    // already holds and not just later events.
    sendStream(h, first);
    sendStream(h, own, true);
    OverlayLog overlays;
    auto* remote = h.place(new CallRemoteVideo(h.container, overlays.builder()));
    auto* local = h.place(new CallLocalVideo(h.container));
    FakeCallVideoRenderer& remoteRenderer = *h.renderers[0];
    FakeCallVideoRenderer& localRenderer = *h.renderers[1];
    EXPECT_TRUE(remote->isReady());
    EXPECT_EQ(remoteRenderer.sources, QList<MediaStreamPtr>{first});
    EXPECT_EQ(localRenderer.sources, QList<MediaStreamPtr>{own});

    const MediaStreamPtr second = fakeMediaStream("remote-2", 1, 1);
    sendStream(h, second);
    // The same stream is announced twice on purpose; it must appear once in the list of sources.
    sendStream(h, second);
    // A minute of the call clock rebuilds the panel but attaches no video.
    for (int i = 0; i < 60; ++i) {
        h.api.time.advance(1'000);
    }
    EXPECT_EQ(remoteRenderer.sources, (QList<MediaStreamPtr>{first, second}));
    EXPECT_EQ(localRenderer.sources, QList<MediaStreamPtr>{own});

    h.phone->emitEvent(SipCallEnded{"s1", std::nullopt});
    EXPECT_EQ(remoteRenderer.source(), nullptr);
    EXPECT_EQ(localRenderer.source(), nullptr);
    EXPECT_FALSE(remote->isShowing());
    // The call has already ended when the view is deleted, and the count of one shows that the two
    // together dispose of the renderer once.
    delete local;
    EXPECT_EQ(localRenderer.disposals, 1);
}

TEST(CallVideo, TheOverlayShowsVideoOnlyOnceAVideoFrameHasArrived) {
    CallUiHarness h;
    h.connectIncoming(true);
    sendStream(h, fakeMediaStream("audio-only", 1, 0));
    OverlayLog overlays;
    auto* remote = h.place(new CallRemoteVideo(h.container, overlays.builder()));
    remote->resize(920, 640);
    FakeCallVideoRenderer& renderer = *h.renderers[0];
    // Audio alone: no picture, whatever arrives.
    renderer.deliver(640, 360);
    EXPECT_FALSE(remote->isShowing());
    EXPECT_FALSE(remote->picture()->isVisible());
    // Empties the renderer's frame again. Otherwise the 640x360 frame delivered during audio would
    // still be there when video is negotiated and could pass for its first frame.
    renderer.deliver(0, 0);

    // Negotiated video whose first frame has not come yet: the picture is placed, the
    // overlay still covers it.
    sendStream(h, fakeMediaStream("video", 1, 1));
    EXPECT_TRUE(remote->picture()->isVisible());
    EXPECT_FALSE(remote->isShowing());
    renderer.deliver(1280, 720);
    EXPECT_TRUE(remote->isShowing());
    // A second frame of the same size must not rebuild the overlay, which is why the log below
    // holds just one false and one true.
    renderer.deliver(1280, 720);
    EXPECT_EQ(overlays.built, (QList<bool>{false, true}));
    EXPECT_EQ(qobject_cast<QLabel*>(remote->overlay())->text(), QStringLiteral("over video"));
}

TEST(CallVideo, ARendererThatCannotStartIsLoggedAndLeavesTheOverlayAlone) {
    CallUiHarness h;
    h.failRendererStarts = true;
    h.connectIncoming(true);
    sendStream(h, fakeMediaStream("video", 1, 1));
    // Capture starts before the views are placed, because placing them starts the renderers and so
    // triggers the messages.
    DevLogCapture log;
    OverlayLog overlays;
    auto* remote = h.place(new CallRemoteVideo(h.container, overlays.builder()));
    auto* local = h.place(new CallLocalVideo(h.container));
    EXPECT_FALSE(remote->isReady());
    EXPECT_FALSE(local->isReady());
    // A local view without a renderer asks for no room, so it leaves no gap in a layout.
    EXPECT_EQ(local->sizeHint(), QSize(0, 0));
    EXPECT_FALSE(remote->picture()->isVisible());
    EXPECT_EQ(overlays.built, QList<bool>{false});
    EXPECT_TRUE(log.lines.contains("CallRemoteVideo: Video renderer failed: no texture"))
        << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.contains("CallLocalVideo: Video renderer failed: no texture"));
    EXPECT_TRUE(h.renderers[0]->sources.isEmpty());
}

TEST(CallVideoPicture, CoverCropsTheFrameToTheBox) {
    struct Case {
        QSizeF frame;
        QSizeF box;
        QRectF source;
    };
    // The crop has the box's proportions and is centred. For a 920x640 box the full height of 720
    // is kept and the width is 720 * 920 / 640 = 1035, which leaves 122.5 on each side. The tall
    // frame keeps its width of 720 and a height of 720 * 200 / 192 = 750. A frame with a zero side
    // gives an empty rectangle instead of a division by zero.
    const Case cases[] = {
        {{1280, 720}, {920, 640}, {(1280 - 1035) / 2.0, 0, 1035, 720}},
        {{720, 1280}, {192, 200}, {0, (1280 - 750) / 2.0, 720, 750}},
        {{640, 360}, {640, 360}, {0, 0, 640, 360}},
        {{0, 720}, {920, 640}, {}},
        {{1280, 0}, {920, 640}, {}},
    };
    for (const Case& c : cases) {
        const QRectF source = CallVideoPicture::coverSource(c.frame, c.box);
        EXPECT_NEAR(source.x(), c.source.x(), 1.0);
        EXPECT_NEAR(source.y(), c.source.y(), 1.0);
        EXPECT_NEAR(source.width(), c.source.width(), 1.0);
        EXPECT_NEAR(source.height(), c.source.height(), 1.0);
    }
}

TEST(CallVideoPicture, TheOwnCameraIsMirrored) {
    // Left half red, right half blue: mirrored, blue shows on the left.
    QImage frame(200, 100, QImage::Format_RGB32);
    frame.fill(Qt::red);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is read below.
    QPainter(&frame).fillRect(100, 0, 100, 100, Qt::blue);
    for (const bool mirrored : {false, true}) {
        QImage out(100, 100, QImage::Format_RGB32);
        out.fill(Qt::black);
        QPainter painter(&out);
        // The 200x100 frame is cropped to its middle 100 columns, 50 to 149, so the colours still
        // meet at the centre. Output column 10 comes from about column 60, which is red, and
        // column 90 from about 140, which is blue; mirroring swaps them.
        CallVideoPicture::paintCover(painter, QRectF(0, 0, 100, 100), frame, mirrored);
        painter.end();
        EXPECT_EQ(out.pixelColor(10, 50), mirrored ? QColor(Qt::blue) : QColor(Qt::red));
        EXPECT_EQ(out.pixelColor(90, 50), mirrored ? QColor(Qt::red) : QColor(Qt::blue));
    }
}
