/*
 * Writes generated pictures to disk, runs them through ImageDownscaleUtil and inspects the file
 * that comes back. A picture is either replaced by a smaller resized copy in the temporary folder
 * or reported under its original path, and failures take the second way too, with a line in the
 * log. Other tests cover EXIF data, the removal of old resized files and the access rights of the
 * default folder. DevLogCapture has to exist before the call whose log lines are counted.
 */
#include "image_test_support.h"

#include "dev_log_capture.h"
#include "shared/data_directories.h"
#include "test_dirs.h"
#include "utils/image/image_downscale_util.h"
#include "utils/image/jpeg_exif.h"

#include "framework/async/coro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

namespace {

// Sources and results live in separate folders, so whatever turns up in temp was written by the
// util or placed there by the test itself.
class ImageDownscaleTest : public ::testing::Test {
protected:
    QString source(const QString& name, const QByteArray& bytes) {
        const QString path = sources.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // The util is a parameter that hides the member of the same name, so a test can pass an
    // instance of its own. The size comes from the disk and is 0 for a missing file.
    DownscaledImage downscale(ImageDownscaleUtil& util, const QString& path) {
        const auto result = runTask(util.downscale(path, QFileInfo(path).size()), 60000);
        if (!result) {
            ADD_FAILURE() << "downscale did not finish";
            return {};
        }
        return *result;
    }

    QTemporaryDir sources;
    QTemporaryDir temp;
    // Built from temp.path(), so temp must stay declared above it: members are initialised in
    // declaration order.
    ImageDownscaleUtil util{temp.path()};
};

struct SizeCase {
    QSize source;
    const char* format;
    QString name;
    QSize expected; // invalid: kept as it is
};

// The long edge becomes 1920 and the other follows in proportion: 4000x3000 gives 3000 * 1920 /
// 4000 = 1440. A long edge of exactly 1920 is within the limit and is left alone.
TEST_F(ImageDownscaleTest, ScalesTheLongEdgeTo1920OrKeepsTheOriginal) {
    const SizeCase cases[] = {
        {{4000, 3000}, "JPEG", "landscape.jpg", {1920, 1440}},
        {{3000, 4000}, "JPEG", "portrait.JPEG", {1440, 1920}},
        {{2500, 2500}, "PNG", "square.png", {1920, 1920}},
        {{1920, 1080}, "JPEG", "full-hd.jpg", {}},
        // Only the extension counts (Qt writes no GIF): any other type is left alone.
        {{4000, 3000}, "JPEG", "anim.gif", {}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QByteArray bytes = encodeImage(photoLike(c.source), c.format);
        const QString path = source(c.name, bytes);
        const DownscaledImage out = downscale(util, path);
        // A default QSize is -1 by -1 and therefore invalid, which marks the rows where path and
        // size must be those of the source.
        if (!c.expected.isValid()) {
            EXPECT_FALSE(out.downscaled);
            EXPECT_EQ(out.path, path);
            EXPECT_EQ(out.size, bytes.size());
            continue;
        }
        ASSERT_TRUE(out.downscaled);
        EXPECT_TRUE(QFileInfo(out.path).fileName().startsWith(QLatin1String("resized_")));
        EXPECT_EQ(QFileInfo(out.path).absolutePath(), QDir(temp.path()).absolutePath());
        // The copy keeps the source's extension in lower case, so portrait.JPEG ends in .jpeg.
        EXPECT_TRUE(out.path.endsWith(QLatin1Char('.') + ImageDownscaleUtil::extensionOf(c.name)));
        const QByteArray written = readFile(out.path);
        EXPECT_EQ(out.size, written.size());
        // A resized copy is only worth using when it is smaller than the source.
        EXPECT_LT(written.size(), bytes.size());
        EXPECT_EQ(storedSize(written), c.expected);
    }
}

// The stored 4000x3000 pixels become 3000x4000 when turned upright, then 1440x1920 when scaled.
// The orientation tag has to go along with that, because a viewer that honours it would turn the
// upright picture once more.
TEST_F(ImageDownscaleTest, KeepsExifWithoutOrientationAndTurnsThePixelsUpright) {
    // Stored landscape, shown rotated a quarter turn: upright it is portrait.
    const QByteArray plain = encodeImage(photoLike({4000, 3000}), "JPEG", 90);
    const QByteArray withExif = JpegExif::insert(plain, exifPayload(6));
    const QString path = source(QStringLiteral("camera.jpg"), withExif);

    const DownscaledImage out = downscale(util, path);

    ASSERT_TRUE(out.downscaled);
    const QByteArray written = readFile(out.path);
    EXPECT_EQ(storedSize(written), QSize(1440, 1920));
    const std::optional<QByteArray> exif = JpegExif::extract(written);
    ASSERT_TRUE(exif.has_value());
    ExifData* data = exif_data_new();
    // exif_data_new() returns null when it cannot allocate.
    ASSERT_NE(data, nullptr);
    // As stored: no tags added by libexif's fixing.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, reinterpret_cast<const unsigned char*>(exif->data()),
                        static_cast<unsigned int>(exif->size()));
    // The entry belongs to data, so it may only be used until data is released at the end of the
    // test.
    ExifEntry* make = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_MAKE);
    ASSERT_NE(make, nullptr);
    char value[64] = {};
    exif_entry_get_value(make, value, sizeof value);
    EXPECT_STREQ(value, "TestCam");
    // Null here means that the tag is absent, not merely reset to a neutral value.
    EXPECT_EQ(exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION), nullptr);
    exif_data_unref(data);
}

// Metadata that cannot be parsed costs only the metadata: the picture is still scaled, the copy
// carries no EXIF block, and one log line records it.
TEST_F(ImageDownscaleTest, BrokenExifIsDroppedAndThePictureStillShrinks) {
    DevLogCapture log;
    const QByteArray plain = encodeImage(photoLike({4000, 3000}), "JPEG", 90);
    // The explicit length 6 keeps the two zero bytes that end the EXIF header. The header is
    // valid, so the failure comes from what follows it.
    const QByteArray broken =
        JpegExif::insert(plain, QByteArray("Exif\0\0", 6) + QByteArray("not a TIFF header"));
    const QString path = source(QStringLiteral("broken-exif.jpg"), broken);

    const DownscaledImage out = downscale(util, path);

    ASSERT_TRUE(out.downscaled);
    // With no readable orientation the picture keeps its stored landscape shape.
    EXPECT_EQ(storedSize(readFile(out.path)), QSize(1920, 1440));
    EXPECT_FALSE(JpegExif::extract(readFile(out.path)).has_value());
    EXPECT_EQ(log.lines.filter(QStringLiteral("ImageDownscaleUtil: exif read failed")).size(), 1);
}

TEST_F(ImageDownscaleTest, KeepsTheOriginalWhenTheNewFileWouldNotBeSmaller) {
    // Heavily compressed: quality 90 at nearly the same size is larger.
    const QByteArray bytes = encodeImage(photoLike({2000, 1000}), "JPEG", 5);
    const QString path = source(QStringLiteral("tiny.jpg"), bytes);

    const DownscaledImage out = downscale(util, path);

    EXPECT_FALSE(out.downscaled);
    EXPECT_EQ(out.path, path);
    // The rejected copy must not stay behind in the folder either.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

// One file exists but does not decode, the other does not exist. Both return the path they were
// given, so the caller gets a path even where there is no file, and each leaves one log line.
TEST_F(ImageDownscaleTest, UnreadableFilesKeepTheOriginalAndLogWhy) {
    DevLogCapture log;
    const QString corrupt = source(QStringLiteral("broken.jpg"), QByteArray(5000, 'x'));
    const QString missing = sources.filePath(QStringLiteral("gone.png"));

    for (const QString& path : {corrupt, missing}) {
        const DownscaledImage out = downscale(util, path);
        EXPECT_FALSE(out.downscaled);
        EXPECT_EQ(out.path, path);
    }
    EXPECT_EQ(log.lines.filter(QStringLiteral("ImageDownscaleUtil: downscale failed for")).size(),
              2);
}

// Three old files show what the sweep looks at. The resized_ file aged two days goes, the one aged
// an hour stays, and keep_me.jpg stays at five days because it lacks the prefix.
TEST_F(ImageDownscaleTest, NamesStayDistinctAndStaleFilesGoOnTheFirstWrite) {
    const QString stale = QDir(temp.path()).filePath(QStringLiteral("resized_x.jpg"));
    const QString fresh = QDir(temp.path()).filePath(QStringLiteral("resized_y.jpg"));
    const QString other = QDir(temp.path()).filePath(QStringLiteral("keep_me.jpg"));
    for (const QString& path : {stale, fresh, other}) {
        writeFile(path, "old");
    }
    // Sets a file's modification time back by the given seconds. The file must be open for
    // setFileTime(), and ReadWrite opens it without truncating. A failed ASSERT leaves only this
    // lambda, not the test.
    const auto age = [](const QString& path, qint64 seconds) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                     QFileDevice::FileModificationTime));
    };
    age(stale, 2 * 86400);
    age(fresh, 3600);
    age(other, 5 * 86400);

    const QByteArray bytes = encodeImage(photoLike({3000, 2000}), "JPEG");
    const QString path = source(QStringLiteral("a.jpg"), bytes);
    // The sweep happens during this call, so the stale file must be gone as soon as it returns.
    const DownscaledImage first = downscale(util, path);
    EXPECT_FALSE(QFileInfo::exists(stale));
    // Made stale after the sweep ran: the sweep is once per process.
    writeFile(stale, "again");
    age(stale, 2 * 86400);
    const DownscaledImage second = downscale(util, path);

    ASSERT_TRUE(first.downscaled);
    ASSERT_TRUE(second.downscaled);
    // The same source is scaled twice, so a name derived from the source alone would collide and
    // overwrite the first result.
    EXPECT_NE(first.path, second.path);
    EXPECT_TRUE(QFileInfo::exists(first.path));
    EXPECT_TRUE(QFileInfo::exists(stale)) << "swept a second time";
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(other));
}

TEST_F(ImageDownscaleTest, ByDefaultResizedPicturesStayInTheAppsPrivateTemporaryFolder) {
    // Has to come before defaultFolder() is asked for, because the folder is expected below the
    // temporary directory that this object provides.
    TestDirs dirs;
    // Every permission bit for group and others. A result of 0 after masking means that only the
    // owner has access, to the folder as well as to the file.
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QByteArray bytes = encodeImage(photoLike({3000, 2000}), "JPEG");
    const QString path = source(QStringLiteral("own.jpg"), bytes);
    const QString folder = ImageDownscaleUtil::defaultFolder();
    ASSERT_TRUE(folder.startsWith(dirs.temp() + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(folder).absolutePath(), appTemporaryDirectory());

    ImageDownscaleUtil byDefault;
    const DownscaledImage out = downscale(byDefault, path);
    ASSERT_TRUE(out.downscaled);
    EXPECT_EQ(QFileInfo(out.path).absolutePath(), folder);
    EXPECT_EQ(QFileInfo(folder).permissions() & others, 0);
    EXPECT_EQ(QFileInfo(out.path).permissions() & others, 0);

    // A link in the folder's place is not written through: the original goes up instead.
    const QString elsewhere = dirs.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The real folder has to go first, since a link cannot be created where something already
    // exists.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    DevLogCapture log;
    // A new instance meets the link on its first use instead of relying on anything the earlier
    // one set up.
    ImageDownscaleUtil linked;
    const DownscaledImage kept = downscale(linked, path);
    EXPECT_FALSE(kept.downscaled);
    EXPECT_EQ(kept.path, path);
    // An empty target shows that no file was written through the link, not even one that was
    // dropped later.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
    EXPECT_EQ(log.lines.filter(QStringLiteral("symbolic link")).size(), 1);
}

// Only a dot in the last path segment counts, so /a.dir/noext has no extension. Of several dots
// the last one decides, archive.tar.gz giving gz, and a trailing dot gives an empty text.
TEST(ImageDownscaleExtension, TakesTheLastSegmentsTextAfterItsLastDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/b/photo.JPG", "jpg"}, {"C:\\pics\\shot.Png", "png"},
        {"/a.dir/noext", ""},      {"/a/archive.tar.gz", "gz"},
        {"trailing.", ""},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(ImageDownscaleUtil::extensionOf(QString::fromUtf8(path)),
                  QString::fromUtf8(expected))
            << path;
    }
}

} // namespace
