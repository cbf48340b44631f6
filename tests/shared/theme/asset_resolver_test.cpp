#include "core/session/route_builder_extension.h"
#include "shared/assets/asset_resolver.h"
#include "shared/assets/svg_pixmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AssetResolverTest, ResolvesFilesInsideTheAssetsFolderOnly) {
    const QString flag = AssetResolver::resolve(QStringLiteral("assets/svgs/flag_myanmar.svg"));
    ASSERT_FALSE(flag.isEmpty());
    EXPECT_TRUE(QFileInfo(flag).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(flag));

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
    QFile file(dir.filePath(QStringLiteral("svgs/flag_myanmar.svg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("VELMORA_ASSETS_DIR", dir.path().toLocal8Bit());
    const QString resolved = AssetResolver::resolve(QStringLiteral("assets/svgs/flag_myanmar.svg"));
    qunsetenv("VELMORA_ASSETS_DIR");
    EXPECT_EQ(resolved, QFileInfo(file).absoluteFilePath());
}

TEST(AssetResolverTest, EveryLanguageFlagIsShippedAndDraws) {
    for (const char* code : {"my", "zh-Hant", "hi", "ja", "ko", "th", "en_US"}) {
        const QString path = MySvgs::flagForLanguageCode(QString::fromLatin1(code));
        const QPixmap pixmap = SvgPixmap::render(path, QSize(30, 20), 2);
        EXPECT_FALSE(pixmap.isNull()) << code;
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(30, 20)) << code;
    }
    EXPECT_TRUE(SvgPixmap::render(QStringLiteral("assets/svgs/none.svg"), QSize(8, 8), 1).isNull());
}

} // namespace
