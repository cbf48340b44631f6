#include "features/document/domain/document_kind.h"

#include <QHash>
#include <QUrl>

#include <optional>

namespace {

const QHash<QString, DocumentKind>& documentKindByExtension() {
    static const QHash<QString, DocumentKind> kinds = [] {
        QHash<QString, DocumentKind> table;
        const auto add = [&table](DocumentKind kind, std::initializer_list<const char*> exts) {
            for (const char* ext : exts) {
                table.insert(QString::fromLatin1(ext), kind);
            }
        };
        add(DocumentKind::pdf, {"pdf"});
        add(DocumentKind::word, {"docx"});
        add(DocumentKind::spreadsheet, {"xlsx"});
        add(DocumentKind::video, {"mp4", "mov", "m4v", "webm", "mkv", "avi", "wmv", "3gp"});
        return table;
    }();
    return kinds;
}

std::optional<DocumentKind> kindOfName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1) {
        return std::nullopt;
    }
    const auto found = documentKindByExtension().constFind(name.mid(dot + 1).toLower());
    if (found == documentKindByExtension().cend()) {
        return std::nullopt;
    }
    return *found;
}

} // namespace

DocumentKind resolveDocumentKind(const QString& fileName, const QString& fileUrl) {
    if (const auto kind = kindOfName(fileName.trimmed())) {
        return *kind;
    }
    const QString path = QUrl(fileUrl.trimmed()).path();
    const QString last = path.section(QLatin1Char('/'), -1);
    return kindOfName(last).value_or(DocumentKind::unsupported);
}
