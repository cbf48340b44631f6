/*
 * Runs image edits end to end: a small picture is encoded, passed to ImageTransformUtil::apply
 * through a blocking helper, and the returned bytes are decoded or checked by their signature.
 * Every source pixel has its own red value, so the size and two corner pixels show how the picture
 * was turned, mirrored or cropped. Pixels are compared through PNG because it is lossless.
 */
#include "image_test_support.h"

#include "utils/image/image_transform_util.h"

#include "framework/async/coro.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// 4 x 2 pixels, each with its own colour: red at (x, y) = 40x + 100y + 10.
QImage labelled() {
    // Row 0 holds 10, 50, 90, 130 and row 1 holds 110, 150, 190, 230, so every label fits in one
    // colour channel.
    QImage image(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.setPixel(x, y, qRgb(40 * x + 100 * y + 10, 0, 0));
        }
    }
    return image;
}

int label(const QImage& image, int x, int y) {
    return qRed(image.pixel(x, y));
}

Result<QByteArray> apply(ImageEditSpec spec) {
    const auto result = runTask(ImageTransformUtil::apply(std::move(spec)), 30000);
    // An empty outer result means the task did not finish in 30000 ms; a finished one carries
    // apply's own success or failure. The Failure returned here gives the caller something to
    // check after a timeout.
    if (!result) {
        ADD_FAILURE() << "apply did not finish";
        return Failure{QStringLiteral("timed out")};
    }
    return *result;
}

struct EditCase {
    const char* name;
    int turns;
    bool flip;
    double left, top, right, bottom;
    QSize size;
    // Expected labels of the result's top-left and bottom-right pixels.
    int topLeft;
    int bottomRight;
};

TEST(ImageTransformUtil, RotatesMirrorsAndCropsInThatOrder) {
    // One clockwise turn makes 4 x 2 into 2 x 4, with source (0, 1), label 110, at the top left
    // and (3, 0), label 130, at the bottom right. Crop edges are fractions of the turned picture:
    // its top half is 2 x 2 and ends at source (1, 0), label 50.
    const EditCase cases[] = {
        {"nothing", 0, false, 0, 0, 1, 1, {4, 2}, 10, 230},
        {"five turns are one clockwise", 5, false, 0, 0, 1, 1, {2, 4}, 110, 130},
        {"minus one turn is three", -1, false, 0, 0, 1, 1, {2, 4}, 130, 110},
        {"half turn", 2, false, 0, 0, 1, 1, {4, 2}, 230, 10},
        {"mirror", 0, true, 0, 0, 1, 1, {4, 2}, 130, 110},
        {"right half", 0, false, 0.5, 0, 1, 1, {2, 2}, 90, 230},
        {"empty crop keeps the centre pixel", 0, false, 0.5, 0.5, 0.5, 0.5, {1, 1}, 190, 190},
        {"crop after the turn", 1, false, 0, 0, 1, 0.5, {2, 2}, 110, 50},
    };
    const QByteArray png = encodeImage(labelled(), "PNG");
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEditSpec spec;
        spec.bytes = png;
        spec.quarterTurns = c.turns;
        spec.flipHorizontal = c.flip;
        spec.left = c.left;
        spec.top = c.top;
        spec.right = c.right;
        spec.bottom = c.bottom;
        spec.extension = QStringLiteral("PNG");
        const Result<QByteArray> result = apply(spec);
        ASSERT_TRUE(result.isSuccess()) << result.error()->toStdString();
        const QImage out = QImage::fromData(*result.data(), "PNG");
        ASSERT_EQ(out.size(), c.size);
        EXPECT_EQ(label(out, 0, 0), c.topLeft);
        EXPECT_EQ(label(out, out.width() - 1, out.height() - 1), c.bottomRight);
    }
}

TEST(ImageTransformUtil, TheExtensionChoosesTheOutputFormat) {
    const QByteArray png = encodeImage(photoLike({64, 32}), "PNG");
    for (const char* extension : {"jpg", "JPEG", "png", "webp", ""}) {
        ImageEditSpec spec;
        spec.bytes = png;
        spec.extension = QString::fromLatin1(extension);
        const Result<QByteArray> result = apply(spec);
        ASSERT_TRUE(result.isSuccess()) << extension;
        // Only the two JPEG spellings, in either case, expect JPEG bytes; "webp" and an empty
        // extension expect PNG.
        const bool jpeg = spec.extension.toLower().startsWith(QLatin1String("jp"));
        EXPECT_EQ(result.data()->startsWith("\xFF\xD8\xFF"), jpeg) << extension;
        EXPECT_EQ(result.data()->startsWith("\x89PNG"), !jpeg) << extension;
    }
}

TEST(ImageTransformUtil, CorruptBytesAreAnUnsupportedFormat) {
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture at all")}) {
        ImageEditSpec spec;
        spec.bytes = bytes;
        spec.extension = QStringLiteral("jpg");
        const Result<QByteArray> result = apply(spec);
        ASSERT_TRUE(result.isFailure());
        EXPECT_EQ(*result.error(), QStringLiteral("Unsupported image format"));
    }
}

} // namespace
