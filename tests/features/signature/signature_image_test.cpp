/*
 * Checks the way of a signature picture from a scan to a trimmed PNG, mostly on images drawn in
 * the test so that each expected pixel can be worked out by hand. The first tests call the
 * background remover on bytes in memory, the file tests add its temporary copy on disk, and the
 * last ones render a signature body with text and images through captureSignature. Failures are
 * checked by result and by log line together, because several causes end in the same empty result.
 * Waiting for images is driven by the fixture's clock, not by real time.
 */
#include "signature_test_support.h"

#include "dev_log_capture.h"
#include "features/signature/presentation/utils/signature_background_remover.h"
#include "features/signature/presentation/utils/signature_capture.h"
#include "features/signature/presentation/utils/signature_rasterizer.h"
#include "shared/data_directories.h"
#include "utils/image/jpeg_exif.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTest>

#include <libexif/exif-data.h>

namespace {

// A quality of -1 leaves the choice to Qt. PNG is lossless, so greys survive exactly; JPEG is used
// only where the test allows for small shifts.
QByteArray encoded(const QImage& image, const char* format = "PNG", int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// One common pixel format lets the tests read alpha in the same way whatever the file held. Bytes
// that do not decode give a null image.
QImage decoded(const QByteArray& bytes) {
    QImage image;
    image.loadFromData(bytes);
    return image.convertToFormat(QImage::Format_RGBA8888);
}

// With three equal channels the luma equals the channel value, whichever weights are used to
// compute it.
QColor grey(int luma) {
    return QColor(luma, luma, luma);
}

// An image of the given size filled with paper of luma `paper`, with `columns` of other greys.
QImage page(int width, int height, int paper,
            const std::vector<std::pair<int, int>>& columns = {}) {
    // RGB32 has no alpha channel, so all transparency found in a result was put there by the code
    // under test.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(grey(paper));
    QPainter painter(&image);
    for (const auto& [x, luma] : columns) {
        painter.fillRect(QRect(x, 0, 1, height), grey(luma));
    }
    return image;
}

// An "Exif" payload with only an orientation tag, written by libexif.
QByteArray libexifOrientation(int orientation) {
    ExifData* data = exif_data_new();
    // The byte order set here must match the one passed to exif_set_short below. Otherwise the two
    // bytes of orientation 6 would be read the wrong way round, as 1536.
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    // The entry is added to its directory first, because libexif initialises only an entry that
    // already has a parent.
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    unsigned char* raw = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &raw, &size);
    // The constructor copies the bytes, so the buffer from libexif can be freed right after.
    const QByteArray payload(reinterpret_cast<const char*>(raw), int(size));
    free(raw);
    // The directory holds a reference of its own. This gives back only the one from
    // exif_entry_new, and the entry itself goes with the data.
    exif_entry_unref(entry);
    exif_data_unref(data);
    return payload;
}

} // namespace

TEST(SignatureBackgroundTest, FadesThePaperOutAlongTheRamp) {
    // Paper of luma 240 with columns of luma 216, 180 and 144: nine tenths of the pixels are
    // paper, so the paper luminance is 240.
    const QImage source = page(40, 10, 240, {{2, 216}, {5, 180}, {8, 144}, {11, 30}});
    const std::optional<QByteArray> png = removeSignatureBackground(encoded(source));
    ASSERT_TRUE(png.has_value());
    const QImage out = decoded(*png);
    ASSERT_EQ(out.size(), source.size());
    // Alpha depends on the luma divided by the paper's 240. 216 / 240 = 0.9 is still fully clear
    // and 144 / 240 = 0.6 is fully opaque; 180 / 240 = 0.75 lies halfway, which gives 127.5,
    // rounded to 128. The darker column of 30 stays opaque.
    const struct {
        int x;
        int alpha;
    } columns[] = {{0, 0}, {2, 0}, {5, 128}, {8, 255}, {11, 255}};
    for (const auto& c : columns) {
        EXPECT_EQ(qAlpha(out.pixel(c.x, 3)), c.alpha) << "column " << c.x;
    }
    EXPECT_EQ(qRed(out.pixel(8, 3)), 144) << "colours are kept";
}

TEST(SignatureBackgroundTest, LeavesAloneWhatItMustNotTouch) {
    QImage transparent(20, 10, QImage::Format_ARGB32);
    transparent.fill(Qt::white);
    // A single pixel with alpha 0 is enough for the picture to count as already transparent.
    transparent.setPixel(3, 3, qRgba(0, 0, 0, 0));
    QImage opaqueAlpha(20, 10, QImage::Format_ARGB32);
    opaqueAlpha.fill(QColor(250, 250, 250, 255));
    // Alpha 200 is only partly see-through. It does not count as transparent, so this picture is
    // processed.
    opaqueAlpha.setPixel(3, 3, qRgba(0, 0, 0, 200));
    const struct {
        const char* name;
        QByteArray bytes;
        bool processed;
        const char* line;
    } cases[] = {
        {"bytes that are no picture", QByteArray("not an image"), false,
         "skipped — image did not decode"},
        {"a PNG with a transparent pixel", encoded(transparent), false,
         "skipped — image is already transparent"},
        {"an alpha channel without a transparent pixel", encoded(opaqueAlpha), true, nullptr},
        {"paper luma 127", encoded(page(10, 10, 127)), false,
         "skipped — background too dark (127)"},
        {"paper luma 128", encoded(page(10, 10, 128)), true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so a line logged by an earlier case cannot satisfy a later
        // one.
        DevLogCapture log;
        EXPECT_EQ(removeSignatureBackground(c.bytes).has_value(), c.processed);
        // Rows that are processed have no reason to look for and carry a null line.
        if (c.line) {
            EXPECT_EQ(log.lines.filter(QString::fromUtf8(c.line)).size(), 1)
                << log.lines.join('\n').toStdString();
        }
    }
}

TEST(SignatureBackgroundTest, ScalesOnlyPicturesWiderThanTheWorkingWidth) {
    // 1200 is the last width left alone. For 1201 × 301 the height becomes 301 × 1200 / 1201 =
    // 300.75, and for 2400 × 601 it becomes 300.5; both round to 301.
    const struct {
        QSize source;
        QSize expected;
    } cases[] = {
        {{1200, 300}, {1200, 300}},
        {{1201, 301}, {1200, 301}},
        {{2400, 601}, {1200, 301}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.width());
        const std::optional<QByteArray> png =
            removeSignatureBackground(encoded(page(c.source.width(), c.source.height(), 230)));
        ASSERT_TRUE(png.has_value());
        EXPECT_EQ(decoded(*png).size(), c.expected);
    }
}

TEST(SignatureBackgroundTest, AHugeScanIsScaledBeforeItsPixelsAreCounted) {
    // 10,000 × 10,000: decoded reduced by the JPEG decoder, then to the working width.
    QImage huge(10000, 10000, QImage::Format_Grayscale8);
    // At one byte a pixel the source takes 100 million bytes; page() would need four times as much
    // with its 32-bit format.
    huge.fill(235);
    const std::optional<QByteArray> png = removeSignatureBackground(encoded(huge, "JPEG", 50));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(decoded(*png).size(), QSize(1200, 1200));
}

TEST(SignatureBackgroundTest, TurnsTheExifOrientationIntoPixels) {
    // 60 × 20, dark on the left third: orientation 6 (rotate 90° clockwise) gives 20 × 60 with
    // the dark part at the top.
    QImage source = page(60, 20, 240);
    // The painter is a temporary that ends with this statement, so the image is no longer being
    // painted on when it is encoded.
    QPainter(&source).fillRect(QRect(0, 0, 20, 20), grey(20));
    // The tag is put into finished JPEG bytes, so the stored pixels still lie at 60 × 20 and only
    // the tag asks for the turn.
    const QByteArray jpeg = JpegExif::insert(encoded(source, "JPEG", 95), libexifOrientation(6));
    const std::optional<QByteArray> png = removeSignatureBackground(jpeg);
    ASSERT_TRUE(png.has_value());
    const QImage out = decoded(*png);
    ASSERT_EQ(out.size(), QSize(20, 60));
    // The dark part covers rows 0 to 19 after the turn. Rows 5 and 55 lie well away from that
    // edge, where JPEG blurs the greys.
    EXPECT_EQ(qAlpha(out.pixel(10, 5)), 255) << "the dark part is at the top";
    EXPECT_EQ(qAlpha(out.pixel(10, 55)), 0);
}

// Gives each test a directory of its own and a way to put a picked picture into it.
class SignatureFileTest : public ::testing::Test {
protected:
    // The file is closed when the function returns, so the bytes are written out before the path
    // is used. The name always ends in .jpg, even for PNG bytes, so the content has to decide how
    // it is read.
    QString source(const QByteArray& bytes) {
        const QString path = dirs.filePath("scan.jpg");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    TestDirs dirs;
};

TEST_F(SignatureFileTest, WritesTheCopyIntoThePrivateFolderAndDeletesIt) {
    const QString picked = source(encoded(page(50, 20, 240, {{4, 10}})));
    // The second argument supplies the number in the file name; a fixed one makes the path
    // predictable.
    const auto written = runTask(writeTransparentSignature(picked, [] { return 1234567; }));
    // There are two layers here: the outer one is empty if the task gave no result, the inner one
    // if no file was written.
    ASSERT_TRUE(written && written->has_value());
    EXPECT_EQ(**written, QDir(appTemporaryDirectory()).filePath("signature_1234567.png"));
    EXPECT_TRUE(isTransparentSignatureFile(**written));
    QImage image;
    ASSERT_TRUE(image.load(**written));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    deleteTransparentSignature(**written);
    EXPECT_FALSE(QFile::exists(**written));
    // The capture starts after the first deletion, so it sees only the attempt on a file that is
    // already gone.
    DevLogCapture log;
    deleteTransparentSignature(**written);
    EXPECT_TRUE(log.lines.filter("temp delete failed").isEmpty()) << "a missing file is no fault";
}

TEST_F(SignatureFileTest, NeverWritesOverAFilePlantedUnderItsName) {
    const QString planted = QDir(appTemporaryDirectory()).filePath("signature_42.png");
    {
        QFile file(planted);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("planted");
    }
    DevLogCapture log;
    const QString picked = source(encoded(page(50, 20, 240, {{4, 10}})));
    // The number 42 leads exactly to the name that is already taken.
    const auto written = runTask(writeTransparentSignature(picked, [] { return 42; }));
    ASSERT_TRUE(written);
    // The task finishes without a path. The check of the content below shows that the existing
    // file was neither replaced nor cut short.
    EXPECT_FALSE(written->has_value());
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "planted");
    EXPECT_EQ(log.lines.filter("background removal failed for " + picked).size(), 1);
}

TEST_F(SignatureFileTest, APictureThatVanishedGivesNothing) {
    DevLogCapture log;
    // Nothing was ever written to this path. The caller gets an empty result and the log gets the
    // reason.
    const auto written = runTask(writeTransparentSignature(dirs.filePath("gone.jpg")));
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->has_value());
    EXPECT_EQ(log.lines.filter("background removal failed for").size(), 1);
}

TEST(SignatureTrimTest, CropsToThePixelsThatShow) {
    QImage image(96, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Alpha 1 is the faintest value that shows, and it must still count as part of the signature.
    image.setPixel(10, 5, qRgba(0, 0, 0, 1));
    image.setPixel(40, 30, qRgba(0, 0, 0, 255));
    const QImage trimmed = decoded(trimSignatureMargin(encoded(image)));
    // Both corner pixels belong to the crop: 40 - 10 + 1 = 31 wide and 30 - 5 + 1 = 26 high.
    EXPECT_EQ(trimmed.size(), QSize(31, 26));
    QImage empty(8, 8, QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    // Nothing shows, so there is nothing to crop to, and the picture keeps its size instead of
    // shrinking to an empty one.
    EXPECT_EQ(decoded(trimSignatureMargin(encoded(empty))).size(), QSize(8, 8));
    DevLogCapture log;
    // Bytes that cannot be decoded come back unchanged, and a log line reports it.
    EXPECT_EQ(trimSignatureMargin("no png"), QByteArray("no png"));
    EXPECT_EQ(log.lines.filter("trim skipped — png did not decode").size(), 1);
}

TEST(SignatureRasterizerTest, TellsApartALayerGoneAndAWidgetOfAnotherKind) {
    DevLogCapture log;
    // An empty QPointer stands for a layer that was destroyed before it could be rendered.
    const Result<QByteArray> gone = rasterizeSignature(QPointer<QWidget>());
    ASSERT_TRUE(gone.failure());
    EXPECT_EQ(gone.failure()->message, "Signature preview is not on screen");
    QWidget plain;
    const Result<QByteArray> other = rasterizeSignature(QPointer<QWidget>(&plain));
    ASSERT_TRUE(other.failure());
    EXPECT_EQ(other.failure()->message, "Signature preview could not be rendered");
    // The capture covers both calls, so a count of one shows that the plain widget did not produce
    // this line as well.
    EXPECT_EQ(log.lines.filter("boundary not mounted — nothing to render").size(), 1);
}

// Captures need a parent widget on screen, so the window is shown and pending events are run once
// before each test.
class SignatureCaptureTest : public SignatureFixture {
protected:
    void SetUp() override {
        SignatureFixture::SetUp();
        start();
        window.resize(800, 600);
        window.show();
        QTest::qWait(0);
    }
    QWidget window;
};

TEST_F(SignatureCaptureTest, CapturesTextAndAnImageTrimmedAtThreePixelsPerPoint) {
    // The body names the image by its upload id, and this cache entry leads from the id to the
    // address to fetch.
    container->read(signatureUploadCacheProvider).put("up-1", "https://cdn.test/sig.png");
    QImage picture(300, 120, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(QRect(0, 0, 300, 120), QColor(20, 30, 140));
    // The fetch is given its data before the capture begins, so the preload need not wait.
    pictures->fetch("https://cdn.test/sig.png")
        ->setState(AsyncValue<QByteArray>::data(encoded(picture)));
    const QString body = deltaText(QJsonArray{
        QJsonObject{{"insert", "Aung Min Thu\n"}},
        QJsonObject{{"insert", QJsonObject{{"image", "up-1"}}}}, QJsonObject{{"insert", "\n"}}});
    const auto result = runTask(captureSignature(
        *container, body, &window, container->read(signatureUploadCacheProvider).state()));
    ASSERT_TRUE(result && result->success())
        << (result && result->failure() ? result->failure()->message.toStdString()
                                        : std::string("no result"));
    const QImage png = decoded(result->success()->data);
    ASSERT_FALSE(png.isNull());
    // The image is drawn at 220 × 88 logical pixels (300 × 120 fitted into 220 × 120).
    // The picture is the widest thing: 220 logical pixels at 3 device pixels each.
    EXPECT_NEAR(png.width(), 220 * 3, 3);
    // The picture alone takes 88 × 3 = 264 rows, so a greater height proves that the text was
    // drawn too.
    EXPECT_GT(png.height(), 88 * 3) << "the line of text sits above the picture";
    // Trimmed: the outer rows and columns all hold something that shows.
    const auto rowShows = [&png](int y) {
        for (int x = 0; x < png.width(); ++x) {
            if (qAlpha(png.pixel(x, y)) != 0) {
                return true;
            }
        }
        return false;
    };
    const auto columnShows = [&png](int x) {
        for (int y = 0; y < png.height(); ++y) {
            if (qAlpha(png.pixel(x, y)) != 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(rowShows(0));
    EXPECT_TRUE(rowShows(png.height() - 1));
    EXPECT_TRUE(columnShows(0));
    EXPECT_TRUE(columnShows(png.width() - 1));
    // The top row belongs to the text, which is narrower than the picture, so its far right end
    // has to be empty.
    EXPECT_EQ(qAlpha(png.pixel(png.width() - 1, 0)), 0) << "the background stays transparent";
    EXPECT_EQ(window.findChildren<SignatureCaptureLayer*>().size(), 0) << "the layer is gone";
}

TEST_F(SignatureCaptureTest, AnImageThatNeverLoadsEndsThePreloadAfterTenSeconds) {
    // The address is known but no data is ever supplied for it, so the fetch stays open.
    container->read(signatureUploadCacheProvider).put("up-1", "https://cdn.test/never.png");
    const QString body = deltaText(QJsonArray{
        QJsonObject{{"insert", QJsonObject{{"image", "up-1"}}}}, QJsonObject{{"insert", "\n"}}});
    DevLogCapture log;
    // The running capture is held in an object because the test has to move the clock between its
    // start and its end.
    TaskResult<Result<QByteArray>> capture(captureSignature(
        *container, body, &window, container->read(signatureUploadCacheProvider).state()));
    settle();
    EXPECT_FALSE(capture.isDone());
    // One millisecond short of the limit the capture must still be waiting; the next step reaches
    // 10,000.
    h.time.advance(9999);
    settle();
    EXPECT_FALSE(capture.isDone());
    h.time.advance(1);
    ASSERT_TRUE(spinUntil([&] { return capture.isDone(); }));
    ASSERT_TRUE(capture.get().failure());
    EXPECT_EQ(capture.get().failure()->message, "Signature image could not be loaded");
    EXPECT_EQ(log.lines.filter("precache timed out for up-1").size(), 1);
    // The helper layer has to be removed after a failure as well, or each failed try would leave
    // one in the window.
    EXPECT_EQ(window.findChildren<SignatureCaptureLayer*>().size(), 0);
}

TEST_F(SignatureCaptureTest, AServerPathInTheBodyIsNeverReadFromDisk) {
    const QString body =
        deltaText(QJsonArray{QJsonObject{{"insert", QJsonObject{{"image", "/etc/hostname"}}}},
                             QJsonObject{{"insert", "\n"}}});
    // The empty last argument means that no upload is known, so the path in the body cannot be
    // matched to an address.
    const auto result = runTask(captureSignature(*container, body, &window, {}));
    ASSERT_TRUE(result && result->failure());
    EXPECT_EQ(result->failure()->message, "Signature image could not be loaded");
    // The failure message alone could also follow a failed read; the counter shows that no local
    // file was read at all.
    EXPECT_EQ(container->read(signatureImageProvider)->localFileReads(), 0);
}
