/*
 * Maps asset names to files under one assets folder. resolve() strips the optional prefix, rejects
 * absolute and upward paths and joins the rest to assetsDir(), which searches for the folder anew
 * on each call.
 */
#include "shared/assets/asset_resolver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kPrefix = QStringLiteral("assets/");

bool isDir(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString AssetResolver::assetsDir() {
    const QString fromEnv = qEnvironmentVariable("VELMORA_ASSETS_DIR");
    if (isDir(fromEnv)) {
        return QDir(fromEnv).absolutePath();
    }
    // applicationDirPath() needs an application object, so without one this candidate is skipped.
    if (QCoreApplication::instance()) {
        const QString installed =
            QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
        if (isDir(installed)) {
            return installed;
        }
    }
    const QString source = QStringLiteral(VELMORA_SOURCE_ASSETS_DIR);
    return isDir(source) ? source : QString();
}

QString AssetResolver::resolve(const QString& assetPath) {
    QString relative = assetPath;
    if (relative.startsWith(kPrefix)) {
        relative = relative.mid(kPrefix.size());
    }
    // Paths may come from data (an icon name in a payload): keep them inside the folder.
    const QString cleaned = QDir::cleanPath(relative);
    // For example, "assets/svgs/../../x.svg" is cleaned to "../x.svg" and rejected, while
    // "svgs/../a.svg" becomes "a.svg" and passes. The colon test shuts out drive letters and Qt
    // resource paths.
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || QDir::isAbsolutePath(cleaned) ||
        cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) ||
        cleaned.contains(QLatin1Char('\\')) || cleaned.contains(QLatin1Char(':'))) {
        return {};
    }
    const QString root = assetsDir();
    if (root.isEmpty()) {
        return {};
    }
    const QFileInfo file(root + QLatin1Char('/') + cleaned);
    return file.isFile() ? file.absoluteFilePath() : QString();
}
