/*
 * Puts files, raw image bytes or junk on the real application clipboard and checks what
 * ClipboardImageUtil reads back. Copied files take the route through their URLs, raw data the
 * route through its MIME type, and put() can offer both at once. read() runs the asynchronous
 * reader to its end and tells three outcomes apart: a picture, success without a picture, and
 * failure. The last tests need no clipboard and cover format detection and file naming.
 */
#include "image_test_support.h"

#include "utils/image/clipboard_image_util.h"

#include "framework/async/coro.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The clipboard is shared by the whole process, so it is cleared on both sides of each test;
// otherwise one test's picture could be read by the next.
class ClipboardImageTest : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }

    // Copied files (as a file manager does) and raw image data of one type.
    void put(const QStringList& files, const QString& rawType = {}, const QByteArray& raw = {}) {
        // setMimeData() hands ownership to the clipboard, so this object must not be deleted here.
        auto* mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString& file : files) {
            urls << QUrl::fromLocalFile(file);
        }
        mime->setUrls(urls);
        if (!rawType.isEmpty()) {
            mime->setData(rawType, raw);
        }
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    Result<std::optional<PastedImage>> read() {
        // Two layers come back: the outer one is empty when the task did not finish within 30
        // seconds, the inner one is the reader's own result. ASSERT macros cannot be used in a
        // function that returns a value, hence the recorded failure and the stand-alone Failure.
        const auto result = runTask(ClipboardImageUtil::readImage(), 30000);
        if (!result) {
            ADD_FAILURE() << "readImage did not finish";
            return Failure{QStringLiteral("timed out")};
        }
        return *result;
    }

    QTemporaryDir dir;
    const QByteArray png = encodeImage(photoLike({40, 30}), "PNG");
    const QByteArray jpeg = encodeImage(photoLike({40, 30}), "JPEG");
};

TEST_F(ClipboardImageTest, ACopiedPictureFileIsReadWithItsExtension) {
    const QString upper = dir.filePath(QStringLiteral("Photo.JPEG"));
    const QString empty = dir.filePath(QStringLiteral("empty.png"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    writeFile(upper, jpeg);
    writeFile(empty, {});
    writeFile(text, "hello");

    // The usable picture comes last, so the reader has to pass over a text file, an empty file and
    // a missing one before it gets there. Stopping at the first file, or failing on it, would
    // break this.
    put({text, empty, dir.filePath(QStringLiteral("missing.png")), upper});
    const Result<std::optional<PastedImage>> result = read();

    ASSERT_TRUE(result.isSuccess());
    const std::optional<PastedImage> image = *result.data();
    ASSERT_TRUE(image.has_value());
    // The extension is normalised, JPEG to jpg, while the bytes stay exactly those of the file.
    EXPECT_EQ(image->extension, QStringLiteral("jpg"));
    EXPECT_EQ(image->bytes, jpeg);
}

// PNG and JPEG pass through byte for byte, and other decodable formats are re-encoded as PNG. The
// content decides and not the declared type: JPEG bytes offered as image/x-custom still come back
// as jpg.
TEST_F(ClipboardImageTest, RawDataIsKeptOrConvertedToPng) {
    const struct {
        const char* name;
        QString type;
        QByteArray bytes;
        QString extension;
        bool unchanged;
    } cases[] = {
        {"png", QStringLiteral("image/png"), png, QStringLiteral("png"), true},
        {"jpeg under another type", QStringLiteral("image/x-custom"), jpeg, QStringLiteral("jpg"),
         true},
        {"bmp", QStringLiteral("image/bmp"), encodeImage(photoLike({40, 30}), "BMP"),
         QStringLiteral("png"), false},
        {"webp", QStringLiteral("image/webp"), encodeImage(photoLike({40, 30}), "WEBP"),
         QStringLiteral("png"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copied text file does not stop the raw picture from being read.
        const QString text = dir.filePath(QStringLiteral("notes.txt"));
        writeFile(text, "hello");
        put({text}, c.type, c.bytes);
        const Result<std::optional<PastedImage>> result = read();
        ASSERT_TRUE(result.isSuccess());
        const std::optional<PastedImage> image = *result.data();
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->extension, c.extension);
        // Re-encoded bytes depend on the encoder, so a converted picture is only checked to decode
        // as PNG at its old size.
        if (c.unchanged) {
            EXPECT_EQ(image->bytes, c.bytes);
        } else {
            EXPECT_EQ(QImage::fromData(image->bytes, "PNG").size(), QSize(40, 30));
        }
    }
}

// Having nothing to paste is an ordinary outcome: success holding an empty optional. Image data
// that cannot be decoded is an error.
TEST_F(ClipboardImageTest, NothingUsableIsSuccessWithoutAPictureAndJunkIsAFailure) {
    put({});
    const Result<std::optional<PastedImage>> empty = read();
    ASSERT_TRUE(empty.isSuccess());
    EXPECT_FALSE(empty.data()->has_value());

    // The data starts with the BMP signature, so recognising the first two bytes is not enough;
    // decoding has to fail as well.
    put({}, QStringLiteral("image/bmp"), QByteArray("BM but not a bitmap"));
    const Result<std::optional<PastedImage>> junk = read();
    ASSERT_TRUE(junk.isFailure());
    EXPECT_EQ(*junk.error(), QStringLiteral("Unsupported clipboard image format"));
}

TEST_F(ClipboardImageTest, WrittenPicturesReadBack) {
    ASSERT_TRUE(ClipboardImageUtil::writeImage(png).isSuccess());
    const Result<std::optional<PastedImage>> result = read();
    ASSERT_TRUE(result.isSuccess() && result.data()->has_value());
    EXPECT_EQ((*result.data())->bytes, png);

    // Only the start of the message is compared; the text after the prefix is left open.
    const Result<> refused = ClipboardImageUtil::writeImage("not an image");
    ASSERT_TRUE(refused.isFailure());
    EXPECT_TRUE(refused.error()->startsWith(QStringLiteral("Failed to copy image: ")));
}

// Lengths are given where the data contains zero bytes, since a plain literal would end at the
// first one. WEBP needs twelve bytes, RIFF, four size bytes and WEBP, so the eleven-byte case does
// not match. Unrecognised content such as a PDF is reported as png.
TEST(ClipboardImageUtil, DetectsTheFormatBySignature) {
    const std::pair<QByteArray, const char*> cases[] = {
        {QByteArray("\x89PN", 3), "png"},
        {QByteArray("\x89PNG\r\n", 6), "png"},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), "jpg"},
        {QByteArray("GIF89a"), "gif"},
        {QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), "webp"},
        {QByteArray("RIFF\0\0\0\0WAVE", 12), "png"},
        {QByteArray("RIFF\0\0\0\0WEB", 11), "png"},
        {QByteArray("BM\0\0\0\0", 6), "bmp"},
        {QByteArray("%PDF-1.7"), "png"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(ClipboardImageUtil::detectImageExtension(bytes), QString::fromLatin1(expected))
            << bytes.toHex().toStdString();
    }
}

TEST(ClipboardImageUtil, NamesPastedPicturesInLowerCase) {
    // The clock is read before and after the call, so the time in the name can be checked as a
    // range without a fixed clock.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const PastedImageNaming naming =
        ClipboardImageUtil::buildPastedImageNaming(QStringLiteral("PNG"));
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    EXPECT_EQ(naming.displayName, QStringLiteral("image.png"));
    ASSERT_TRUE(naming.fileName.startsWith(QLatin1String("image_")));
    ASSERT_TRUE(naming.fileName.endsWith(QLatin1String(".png")));
    // Cuts off "image_" (6 characters) and ".png" (4). A name of 23 characters leaves 23 - 10 = 13
    // digits. The two assertions above make sure that this slice fits the name.
    const qint64 stamp = naming.fileName.mid(6, naming.fileName.size() - 10).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

} // namespace
