#pragma once

#include "features/document/data/pdf/pdf_rasterizer.h"

#include <QString>

#include <memory>

// The outcome of loading the document plug-in: its entry, or why there is none.
struct PdfRasterizerLoad {
    PdfRasterizerEntry entry = nullptr;
    QString error;

    std::unique_ptr<PdfRasterizer> create() const {
        return entry ? std::unique_ptr<PdfRasterizer>(entry()) : nullptr;
    }
};

// Loads velmora_documents on the first call (from VELMORA_DOCUMENTS_PLUGIN when set, else
// next to the App library); later calls return the same outcome. A failure is logged once.
const PdfRasterizerLoad& loadPdfRasterizer();

// Where the plug-in is looked for without VELMORA_DOCUMENTS_PLUGIN: next to the App library.
QString defaultDocumentsPluginPath();

// One attempt at the plug-in at `path` ("lib" and ".so" may be left out), not kept.
PdfRasterizerLoad loadPdfRasterizerFrom(const QString& path);
