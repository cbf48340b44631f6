/*
 * Turns a file name or path into the path of an icon asset. The extension is cut from the last
 * path segment and looked up in a table built once on first use, and the stem found there is
 * filled into the asset path. An empty name, a name without an extension and an unlisted extension
 * all end at the default icon.
 */
#include "utils/common/file_extension_icon_util.h"

#include <QHash>

namespace {

const QHash<QString, QString>& iconStems() {
    static const QHash<QString, QString> stems = [] {
        QHash<QString, QString> map;
        for (const char* own :
             {"aac", "ai",  "avi", "bmp", "cdr", "css", "csv",  "dll", "dwg", "eps",
              "exe", "flv", "gif", "iso", "jar", "js",  "json", "mov", "mp4", "mps",
              "pdf", "php", "psd", "sql", "svg", "ttf", "txt",  "wmv", "xml", "zip"}) {
            map.insert(QLatin1String(own), QLatin1String(own));
        }
        // Extensions that borrow another's picture: "report.docx" has extension "docx", stem "doc"
        // and so the "doc" icon.
        const std::pair<const char*, const char*> shared[] = {
            {"doc", "doc"},  {"docx", "doc"}, {"htm", "html"}, {"html", "html"}, {"jpg", "jpg"},
            {"jpeg", "jpg"}, {"ppt", "ppt"},  {"pptx", "ppt"}, {"xls", "xls"},   {"xlsx", "xls"}};
        for (const auto& [extension, stem] : shared) {
            map.insert(QLatin1String(extension), QLatin1String(stem));
        }
        return map;
    }();
    return stems;
}

} // namespace

QString FileExtensionIconUtil::extensionOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // -1 means no dot and 0 a dot file such as ".bashrc"; "notes." passes, but nothing follows its
    // dot, so the result is empty as well.
    if (dot <= 0) {
        return QString();
    }
    return name.mid(dot + 1).toString().toLower();
}

QString FileExtensionIconUtil::iconFor(const QString& file) {
    if (file.isEmpty()) {
        return QLatin1String(kDefaultIcon);
    }
    const auto stem = iconStems().constFind(extensionOf(file));
    if (stem == iconStems().constEnd()) {
        return QLatin1String(kDefaultIcon);
    }
    return QStringLiteral("assets/svgs/%1_extension_icon.svg").arg(*stem);
}
