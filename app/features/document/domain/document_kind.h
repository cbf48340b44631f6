#pragma once

#include <QString>

// What the document viewer can show of a file, by its extension.
enum class DocumentKind { pdf, word, spreadsheet, video, unsupported };

// The kind of a file from its name, else from the path of its address (query and
// fragment ignored): "pdf"; "docx"; "xlsx"; "mp4", "mov", "m4v", "webm", "mkv", "avi",
// "wmv", "3gp"; `unsupported` for anything else.
DocumentKind resolveDocumentKind(const QString& fileName, const QString& fileUrl);
