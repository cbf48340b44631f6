#include "utils/common/sticker_asset_util.h"

#include "core/logging/dev_log.h"
#include "framework/async/real_time_source.h"
#include "shared/assets/asset_resolver.h"
#include "shared/data_directories.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("StickerAssetUtil");

// The text after the last "." of the asset's file name, lower case; the file
// name itself when it has no dot (never a folder part, which would leave the
// temporary folder).
QString extensionOf(const QString& assetPath) {
    const QString fileName = assetPath.mid(assetPath.lastIndexOf(u'/') + 1);
    return fileName.mid(fileName.lastIndexOf(u'.') + 1).toLower();
}

// Ids come from sticker data; only harmless characters reach a file name.
QString safeForFileName(const QString& text) {
    QString safe = text;
    for (QChar& c : safe) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!plain) {
            c = u'_';
        }
    }
    return safe;
}

QByteArray readAsset(const QString& assetPath) {
    const QString file = AssetResolver::resolve(assetPath);
    if (file.isEmpty()) {
        throw std::runtime_error("Asset not found: " + assetPath.toStdString());
    }
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(in.errorString().toStdString());
    }
    return in.readAll();
}

} // namespace

Result<StickerFile> StickerAssetUtil::materializeToTempFile(const QString& assetPath,
                                                            const QString& stickerId) {
    return materializeToTempFile(assetPath, stickerId, RealTimeSource::instance());
}

Result<StickerFile> StickerAssetUtil::materializeToTempFile(const QString& assetPath,
                                                            const QString& stickerId,
                                                            TimeSource& timeSource) {
    try {
        const QByteArray bytes = readAsset(assetPath);
        const QString extension = extensionOf(assetPath);
        // The private temporary folder: in the shared one another local user could plant
        // a file or link under the same name, or read the copy.
        const QString folder = appTemporaryDirectory();
        if (folder.isEmpty()) {
            throw std::runtime_error("The private temporary folder is not available");
        }
        const QString path = QDir(folder).filePath(QStringLiteral("sticker_%1_%2.%3")
                                                       .arg(safeForFileName(stickerId))
                                                       .arg(timeSource.now().toMSecsSinceEpoch())
                                                       .arg(extension));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
            out.write(bytes) != bytes.size() || !out.flush()) {
            throw std::runtime_error(out.errorString().toStdString());
        }
        out.close();
        devLog(QStringLiteral("materialized %1 (%2 bytes) to %3")
                   .arg(stickerId)
                   .arg(bytes.size())
                   .arg(path),
               kTag);
        return Success<StickerFile>{
            StickerFile{path, stickerId + u'.' + extension, qint64(bytes.size())}};
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        devLog(QStringLiteral("Failed to materialize sticker %1 (%2): %3")
                   .arg(stickerId, assetPath, message),
               kTag);
        return Failure{message, std::current_exception()};
    }
}
