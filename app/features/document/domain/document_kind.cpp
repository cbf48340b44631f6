/*
 * Maps a file's extension to the kind of viewer that can show it, through a hash built on the
 * first lookup and then shared.
 */
#include "features/document/domain/document_kind.h"

#include "utils/common/util_attachment_extension.h"

#include <QHash>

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
        add(DocumentKind::wordDocument, {"docx"});
        add(DocumentKind::spreadsheet, {"xlsx"});
        add(DocumentKind::video, {"mp4", "mov", "m4v", "webm", "mkv", "avi", "wmv", "3gp"});
        return table;
    }();
    return kinds;
}

} // namespace

DocumentKind document_kind::fromExtension(const QString& extension) {
    // The lookup folds no case and trims nothing, so "mkv" gives video while "PDF" or ".pdf" falls
    // to the default, unsupported. Callers must normalise the extension first.
    return documentKindByExtension().value(extension, DocumentKind::unsupported);
}

DocumentKind resolveDocumentKind(const QString& fileName, const QString& fileUrl) {
    return document_kind::fromExtension(UtilAttachmentExtension::resolve(fileName, fileUrl));
}
