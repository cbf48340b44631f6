/*
 * Runs the media picking use cases with scripted pickers in place of system dialogs, and checks
 * how cancellations, missing sizes and platform faults reach the caller. Image use cases receive
 * their picker directly, while the file use case finds the one installed through FilePicker. The
 * last test leaves the use cases aside and calls the desktop picker's scaling step on real images.
 */
#include "dev_log_capture.h"
#include "result_data.h"
#include "test_dirs.h"

#include "features/file_upload/data/services/desktop_image_picker.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "shared/data_directories.h"
#include "utils/files/file_picker.h"

#include "framework/async/coro.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Answers with scripted pictures, nothing (cancelled) or a platform fault.
class ScriptedImagePicker final : public ImagePicker {
public:
    // Being coroutines, both pick methods hand an exception to whoever awaits the task, not to the
    // code that makes the call. The arguments are stored before the throw, so they can be
    // inspected after a fault too.
    QCoro::Task<QList<PickedImage>> pickMultiImage(int quality, int maxWidth,
                                                   int maxHeight) override {
        asked = {quality, maxWidth, maxHeight};
        if (fails) {
            throw std::runtime_error("picker crashed");
        }
        const QList<PickedImage> answer = images;
        co_return answer;
    }
    QCoro::Task<std::optional<PickedImage>> pickImage(Source source, int quality, int maxWidth,
                                                      int maxHeight) override {
        asked = {quality, maxWidth, maxHeight};
        lastSource = source;
        if (fails) {
            throw std::runtime_error("no camera");
        }
        // Only the camera is affected by noCamera; a gallery pick still answers. The check comes
        // after fails, so a test for a missing camera has to switch fails off.
        if (source == Source::camera && noCamera) {
            throw ImageSourceUnavailable("Camera is not available");
        }
        // The script is copied, not used up, so repeated picks give the same answer. An empty list
        // stands for a cancelled dialog.
        const std::optional<PickedImage> answer =
            images.isEmpty() ? std::nullopt : std::optional(images.first());
        co_return answer;
    }

    QList<PickedImage> images;
    bool fails = false;
    bool noCamera = false;
    std::tuple<int, int, int> asked{};
    std::optional<Source> lastSource;
};

// Only pickFiles is scripted; the other two methods answer as if the user had cancelled.
class ScriptedFilePicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override { co_return QStringList{}; }
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList) override {
        const QList<PickedFile> answer = files;
        co_return answer;
    }
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override {
        co_return std::nullopt;
    }
    QList<PickedFile> files;
};

class PickMediaTest : public ::testing::Test {
protected:
    // The content is filler and no real picture, which is enough where just the path, name and
    // size count.
    QString writeFile(const QString& name, int bytes) {
        QFile file(dirs.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        return dirs.filePath(name);
    }
    TestDirs dirs;
    std::shared_ptr<ScriptedImagePicker> picker = std::make_shared<ScriptedImagePicker>();
};

} // namespace

TEST_F(PickMediaTest, CancelledDialogsAreEmptySuccesses) {
    auto files = std::make_shared<ScriptedFilePicker>();
    // The picker is installed globally because PickFilesUseCase takes none as an argument. It
    // would outlive this test, so the last line of the test removes it.
    FilePicker::install(files);
    EXPECT_EQ(dataCopy(*runTask(PickFilesUseCase().call())), QList<PickedFile>{});
    EXPECT_EQ(dataCopy(*runTask(PickGalleryImagesUseCase(picker).call())), QList<PickedFile>{});
    // The result has two layers: success or failure outside, a file or nothing inside. A cancelled
    // pick must be a success holding nothing, so both layers are checked.
    const Result<std::optional<PickedFile>> single =
        *runTask(PickSingleGalleryImageUseCase(picker).call());
    ASSERT_TRUE(single.isSuccess());
    EXPECT_EQ(single.success()->data, std::nullopt);
    const Result<std::optional<PickedFile>> camera =
        *runTask(PickCameraImageUseCase(picker).call());
    ASSERT_TRUE(camera.isSuccess());
    EXPECT_EQ(camera.success()->data, std::nullopt);
    EXPECT_EQ(picker->lastSource, ImagePicker::Source::camera);
    // These values come from the camera call, the last one made: quality 85 and a box of 1920 by
    // 1920.
    EXPECT_EQ(picker->asked, std::make_tuple(85, 1920, 1920));

    // Files without a local path are skipped.
    files->files = {PickedFile{writeFile("a.pdf", 3), "a.pdf", 3}, PickedFile{"", "data-only", 9}};
    EXPECT_EQ(runTask(PickFilesUseCase().call())->data()->size(), 1);
    FilePicker::install(nullptr);
}

TEST_F(PickMediaTest, SizesTheGalleryDoesNotReportAreReadFromDisk) {
    // one.jpg reports no size, so its 11 bytes are read from disk. two.png has 5 bytes on disk but
    // reports 4096, and the reported value must win without a look at the file.
    picker->images = {PickedImage{writeFile("one.jpg", 11), std::nullopt},
                      PickedImage{writeFile("two.png", 5), 4096}};
    const auto picked = dataCopy(*runTask(PickGalleryImagesUseCase(picker).call()));
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, (QList<PickedFile>{{dirs.filePath("one.jpg"), "one.jpg", 11},
                                          {dirs.filePath("two.png"), "two.png", 4096}}));
    const auto single = dataCopy(*runTask(PickSingleGalleryImageUseCase(picker).call()));
    EXPECT_EQ(*single, (PickedFile{dirs.filePath("one.jpg"), "one.jpg", 11}));
}

TEST_F(PickMediaTest, PlatformFaultsBecomeTheGenericMessageAndALogLine) {
    picker->fails = true;
    DevLogCapture log;
    // The caller sees the generic text and never the exception's own "picker crashed".
    EXPECT_EQ(runTask(PickGalleryImagesUseCase(picker).call())->error(),
              "Something went wrong. Please try again.");
    EXPECT_EQ(runTask(PickCameraImageUseCase(picker).call())->error(),
              "Something went wrong. Please try again.");
    // Comparing the whole list also proves that each fault writes exactly one line, in the order
    // of the calls.
    EXPECT_EQ(log.lines, (QStringList{"PickMediaUseCase: Gallery pick failed",
                                      "PickMediaUseCase: Camera pick failed"}));

    // A machine without a camera says so instead.
    picker->fails = false;
    picker->noCamera = true;
    EXPECT_EQ(runTask(PickCameraImageUseCase(picker).call())->error(), "Camera is not available");
    // No pictures are scripted, so the gallery pick counts as cancelled, which is still a success.
    EXPECT_TRUE(runTask(PickSingleGalleryImageUseCase(picker).call())->isSuccess());
}

TEST_F(PickMediaTest, LargePicturesAreScaledIntoThePrivateFolderAndSmallOnesKept) {
    QImage large(4000, 1000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    ASSERT_TRUE(large.save(dirs.filePath("wide.jpg"), "JPEG", 95));
    QImage small(800, 600, QImage::Format_RGB32);
    small.fill(Qt::darkRed);
    ASSERT_TRUE(small.save(dirs.filePath("small.png"), "PNG"));
    const QString folder = appTemporaryDirectory();
    ASSERT_FALSE(folder.isEmpty());

    // The longer side decides the scale: 1920 / 4000 = 0.48, so 4000 x 1000 becomes 1920 x 480 and
    // keeps its proportions.
    const PickedImage scaled =
        DesktopImagePicker::fitIntoBox(dirs.filePath("wide.jpg"), 85, 1920, 1920, folder, 1);
    EXPECT_EQ(QFileInfo(scaled.path).absolutePath(), folder);
    EXPECT_EQ(QImageReader(scaled.path).size(), QSize(1920, 480));
    // The size must be that of the new copy; the original's would not match the bytes that get
    // uploaded.
    EXPECT_EQ(scaled.size, QFileInfo(scaled.path).size());

    // 800 x 600 already fits the box, so no copy is made and the picked path comes back.
    const PickedImage kept =
        DesktopImagePicker::fitIntoBox(dirs.filePath("small.png"), 85, 1920, 1920, folder, 2);
    EXPECT_EQ(kept.path, dirs.filePath("small.png"));

    // A copy that cannot be written leaves the original to upload.
    const PickedImage unwritable = DesktopImagePicker::fitIntoBox(
        dirs.filePath("wide.jpg"), 85, 1920, 1920, dirs.filePath("no/such/folder"), 3);
    EXPECT_EQ(unwritable.path, dirs.filePath("wide.jpg"));
    // No size is given with the original here; the gallery test above shows that a missing size is
    // read from disk later.
    EXPECT_FALSE(unwritable.size);
}
