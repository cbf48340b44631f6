#pragma once

#include <QString>

// What kind of document a file is, by its extension.
enum class DocumentKind {
    pdf,
    image,
    video,
    audio,
    word,
    spreadsheet,
    presentation,
    text,
    archive,
    other
};

// The kind of a file from its name, else from the path of its address (query and
// fragment ignored); `other` when neither has a known extension.
DocumentKind resolveDocumentKind(const QString& fileName, const QString& fileUrl);
