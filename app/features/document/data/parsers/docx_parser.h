#pragma once

#include "features/document/data/parsers/docx_document.h"

#include <QByteArray>

// The most blocks a document gives; the rest is dropped and the document marked truncated.
inline constexpr int kDocxMaxBlocks = 5000;

// Reads a .docx file's bytes. Throws OoxmlParseException for every refusal of the package and
// missingPart without a document part or body. Widget-free: it is run on a worker thread.
DocxDocument parseDocxBytes(const QByteArray& bytes);
