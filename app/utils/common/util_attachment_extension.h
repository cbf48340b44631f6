#pragma once

#include <QString>

class UtilAttachmentExtension {
public:
    // The extension (lower case, no dot) of the file name, else of the address's
    // path, else `fallback`.
    static QString resolve(const QString& fileName, const QString& fileUrl,
                           const QString& fallback = QString());
};
