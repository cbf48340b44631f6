#pragma once

#include <QString>

// What the document viewer can show of a file, by its extension.
enum class DocumentKind { pdf, wordDocument, spreadsheet, video, unsupported };

namespace document_kind {

// The kind of a lower-case extension without the dot, compared exactly: "pdf"; "docx";
// "xlsx"; "mp4", "mov", "m4v", "webm", "mkv", "avi", "wmv", "3gp"; `unsupported` for
// anything else, the empty string included.
DocumentKind fromExtension(const QString& extension);

} // namespace document_kind

// The kind of the extension UtilAttachmentExtension::resolve gives for the name and the
// address: the name's, else the address path's (query ignored), else none. A name with an
// unknown extension stays unsupported whatever the address says.
DocumentKind resolveDocumentKind(const QString& fileName, const QString& fileUrl);
