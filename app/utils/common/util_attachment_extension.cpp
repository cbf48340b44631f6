/*
 * Finds an attachment's extension from its file name, then from its address, and otherwise returns
 * the caller's fallback.
 */
#include "utils/common/util_attachment_extension.h"

#include "utils/common/file_extension_icon_util.h"

#include <QUrl>

QString UtilAttachmentExtension::resolve(const QString& fileName, const QString& fileUrl,
                                         const QString& fallback) {
    QString extension = FileExtensionIconUtil::extensionOf(fileName);
    if (extension.isEmpty()) {
        const QUrl url(fileUrl);
        if (url.isValid()) {
            // Only the path is searched, so "/a/photo.PNG?v=1.2" gives "png".
            extension = FileExtensionIconUtil::extensionOf(url.path());
        }
    }
    return extension.isEmpty() ? fallback : extension;
}
