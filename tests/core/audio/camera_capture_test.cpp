// Taking a photo through the camera launcher with the media plug-in's camera installed, as
// the app does at start.
#include "core/media/media_backend.h"
#include "core/media/media_backend_loader.h"
#include "core/media/media_camera_capture.h"
#include "utils/image/camera_capture_launcher.h"

#include "framework/async/coro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the task is done or 5 seconds have passed, in steps of up to 20 ms, so
// that work relying on Qt events can proceed. It returns in either case, so callers must check
// isDone() before get().
TaskResult<Result<std::optional<PickedFile>>>
awaited(QCoro::Task<Result<std::optional<PickedFile>>> task) {
    TaskResult<Result<std::optional<PickedFile>>> result(std::move(task));
    QElapsedTimer timer;
    timer.start();
    while (!result.isDone() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return result;
}

// Counts the photos asked of it: a screen closed before the permission answer asks none.
class CountingCapture final : public CameraCaptureLauncher::Capture {
public:
    // Answers with success but no file, the same result the launcher gives for a closed screen.
    // Only the counter tells the two apart.
    QCoro::Task<Result<std::optional<PickedFile>>> takePhoto(QWidget*) override {
        ++asked;
        co_return Success<std::optional<PickedFile>>{std::nullopt};
    }
    int asked = 0;
};

class CameraCaptureTest : public ::testing::Test {
protected:
    // The installed capture is shared by the whole process. Removing it here keeps it out of the
    // next test, even when a test was skipped or ended early by an assertion.
    void TearDown() override { CameraCaptureLauncher::install(nullptr); }
};

TEST_F(CameraCaptureTest, WithoutAVideoInputThePluginsCameraIsNotAvailable) {
    const MediaBackendLoad& load = loadMediaBackend();
    ASSERT_NE(load.backend, nullptr) << load.error.toStdString();
    // The expected error can only occur without a camera, so a machine that has one skips the
    // test.
    if (load.backend->hasVideoInput()) {
        GTEST_SKIP() << "this machine has a camera";
    }
    CameraCaptureLauncher::install(std::make_shared<MediaCameraCapture>());
    // Lives until the test ends, so the pointer stays valid while awaited() runs the event loop.
    QWidget screen;
    TaskResult<Result<std::optional<PickedFile>>> taken =
        awaited(CameraCaptureLauncher::capture(&screen));
    ASSERT_TRUE(taken.isDone());
    const Result<std::optional<PickedFile>> photo = taken.get();
    ASSERT_TRUE(photo.isFailure());
    EXPECT_EQ(photo.error(), QStringLiteral("Camera is not available"));
}

TEST_F(CameraCaptureTest, NothingIsOpenedForAScreenThatIsGone) {
    // The test keeps its own pointer to read the counter after handing the capture to the
    // launcher.
    auto counting = std::make_shared<CountingCapture>();
    CameraCaptureLauncher::install(counting);
    struct Case {
        const char* name;
        bool closeFirst;
    };
    for (const Case c : {Case{"no screen", true}, Case{"a screen", false}}) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_unique<QWidget>();
        QWidget* context = screen.get();
        if (c.closeFirst) {
            screen.reset();
            // The launcher is given null, not a pointer to the deleted widget.
            context = nullptr;
        }
        TaskResult<Result<std::optional<PickedFile>>> taken =
            awaited(CameraCaptureLauncher::capture(context));
        ASSERT_TRUE(taken.isDone());
        const Result<std::optional<PickedFile>> photo = taken.get();
        ASSERT_TRUE(photo.isSuccess());
        EXPECT_FALSE(photo.data()->has_value());
    }
    // The count covers both cases: the null screen adds 0 and the live one adds 1.
    EXPECT_EQ(counting->asked, 1) << "only the screen still shown asks for a photo";

    // The plug-in's camera, asked with no screen, loads nothing and answers nothing.
    MediaCameraCapture camera;
    // Called directly, without the launcher, so the camera's own handling of a null screen is what
    // gets tested.
    TaskResult<Result<std::optional<PickedFile>>> none = awaited(camera.takePhoto(nullptr));
    ASSERT_TRUE(none.isDone());
    EXPECT_TRUE(none.get().isSuccess());
}

} // namespace
