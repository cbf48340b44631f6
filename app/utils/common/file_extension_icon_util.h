#pragma once

#include <QString>

class FileExtensionIconUtil {
public:
    static constexpr const char* kDefaultIcon = "assets/svgs/default_extension_icon.svg";

    // The icon asset of a file type by the extension of a file name or path
    // ("Report.DOCX" -> "assets/svgs/doc_extension_icon.svg"); the default icon
    // for a missing name and unknown extensions.
    static QString iconFor(const QString& file);
    // The extension of the last path segment, lower case, without the dot;
    // empty when there is none (".bashrc" has none).
    static QString extensionOf(const QString& path);
};
