/*
 * Checks how an asset path becomes a file on disk and how an SVG file becomes a pixmap, a square
 * glyph or a tinted image. Some tests use the shipped assets; others write their own files to a
 * temporary folder and name it in VELMORA_ASSETS_DIR. That variable belongs to the whole process,
 * so it is set just before the calls that need it and unset before their results are checked.
 */
#include "core/session/route_builder_extension.h"
#include "shared/assets/asset_resolver.h"
#include "shared/assets/svg_pixmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AssetResolverTest, ResolvesFilesInsideTheAssetsFolderOnly) {
    const QString flag = AssetResolver::resolve(QStringLiteral("assets/svgs/flag_myanmar.svg"));
    ASSERT_FALSE(flag.isEmpty());
    EXPECT_TRUE(QFileInfo(flag).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(flag));

    // Each path is refused for its own reason: nothing named, the folder itself, a missing file, a
    // climb out with "..", a start outside the prefix, an absolute path, and a folder where a file
    // is wanted.
    const char* refused[] = {
        "",
        "assets/",
        "assets/svgs/no_such_icon.svg",
        "assets/../CMakeLists.txt",
        "assets/svgs/../../CMakeLists.txt",
        "../assets/svgs/flag_myanmar.svg",
        "/etc/passwd",
        "assets/svgs",
    };
    for (const char* path : refused) {
        EXPECT_TRUE(AssetResolver::resolve(QString::fromLatin1(path)).isEmpty()) << path;
    }
}

TEST(AssetResolverTest, AnEnvironmentVariableNamesAnotherAssetsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("svgs")));
    // An empty file will do, since only its path is looked up and nothing is drawn from it.
    QFile file(dir.filePath(QStringLiteral("svgs/flag_myanmar.svg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("VELMORA_ASSETS_DIR", dir.path().toLocal8Bit());
    const QString resolved = AssetResolver::resolve(QStringLiteral("assets/svgs/flag_myanmar.svg"));
    qunsetenv("VELMORA_ASSETS_DIR");
    // The variable names the folder that takes the place of "assets" itself:
    // "assets/svgs/flag_myanmar.svg" is found at "svgs/flag_myanmar.svg" under it.
    EXPECT_EQ(resolved, QFileInfo(file).absoluteFilePath());
}

TEST(AssetResolverTest, EveryLanguageFlagIsShippedAndDraws) {
    for (const char* code : {"my", "zh-Hant", "hi", "ja", "ko", "th", "en_US"}) {
        const QString path = MySvgs::flagForLanguageCode(QString::fromLatin1(code));
        const QPixmap pixmap = SvgPixmap::render(path, QSize(30, 20), 2);
        EXPECT_FALSE(pixmap.isNull()) << code;
        // The device independent size is the pixel size divided by the pixmap's ratio, so the
        // expected size stays 30 by 20 however many pixels back it.
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(30, 20)) << code;
    }
    EXPECT_TRUE(SvgPixmap::render(QStringLiteral("assets/svgs/none.svg"), QSize(8, 8), 1).isNull());
}

// A wide and a square shape in a private assets folder: the glyph keeps the
// shape's proportions, centred in its square, and the tint keeps its alpha.
TEST(AssetResolverTest, GlyphsKeepTheirProportionsAndTintsKeepTheirShape) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("svgs")));
    const auto write = [&dir](const char* name, const QByteArray& svg) {
        QFile file(dir.filePath(QStringLiteral("svgs/") + QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(svg);
    };
    write("wide.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 20'>"
                      "<rect width='40' height='20' fill='black'/></svg>");
    write("square.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'>"
                        "<rect width='24' height='24' fill='black'/></svg>");
    qputenv("VELMORA_ASSETS_DIR", dir.path().toLocal8Bit());
    const QImage wide = SvgPixmap::glyph(QStringLiteral("assets/svgs/wide.svg"), 40);
    const QImage square = SvgPixmap::glyph(QStringLiteral("assets/svgs/square.svg"), 52);
    const QImage missing = SvgPixmap::glyph(QStringLiteral("assets/svgs/none.svg"), 40);
    qunsetenv("VELMORA_ASSETS_DIR");

    // The 40 by 20 shape fills the width of the 40 px square and leaves (40 - 20) / 2 = 10 clear
    // rows above and below. Rows 10 to 29 are drawn, so y = 4 and y = 35 are clear, y = 20 is
    // opaque, and x = 1 shows that the shape reaches the side.
    ASSERT_EQ(wide.size(), QSize(40, 40));
    EXPECT_EQ(qAlpha(wide.pixel(20, 4)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(20, 20)), 255);
    EXPECT_EQ(qAlpha(wide.pixel(1, 20)), 255);
    EXPECT_EQ(qAlpha(wide.pixel(20, 35)), 0);
    ASSERT_EQ(square.size(), QSize(52, 52));
    // A square shape has no margin: scaled from 24 to 52 it covers both opposite corners.
    EXPECT_EQ(qAlpha(square.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(square.pixel(51, 51)), 255);
    EXPECT_TRUE(missing.isNull());

    // The tint replaces the black of the drawn pixels and leaves the clear rows clear.
    const QImage red = SvgPixmap::tinted(wide, QColor(255, 0, 0));
    EXPECT_EQ(red.pixel(20, 20), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(red.pixel(20, 4)), 0);
}

} // namespace
