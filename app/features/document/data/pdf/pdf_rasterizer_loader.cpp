/*
 * Finds the document plug-in, loads it with QLibrary and resolves its rasteriser entry by name.
 * The path comes from the environment variable or, when that is empty, from the directory of the
 * library holding this code. The shared outcome is worked out once and kept, failure included, so
 * a plug-in that appears later is not picked up by a running process.
 */
#include "features/document/data/pdf/pdf_rasterizer_loader.h"

#include "core/logging/dev_log.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

// The plug-in sits next to the library this function is in.
QString defaultDocumentsPluginPath() {
    Dl_info info{};
    // dladdr finds the module containing this function's own address; without an answer the bare
    // name is left to the system's library search.
    if (dladdr(reinterpret_cast<void*>(&defaultDocumentsPluginPath), &info) == 0 ||
        info.dli_fname == nullptr) {
        return QStringLiteral("velmora_documents");
    }
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname))
        .absoluteDir()
        .filePath(QStringLiteral("velmora_documents"));
}

PdfRasterizerLoad loadPdfRasterizerFrom(const QString& path) {
    PdfRasterizerLoad load;
    // Never unloaded: rasterisers made by it may outlive any one caller.
    QLibrary library(path);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
        load.error = QStringLiteral("document plug-in not loaded: ") + library.errorString();
        return load;
    }
    load.entry =
        reinterpret_cast<PdfRasterizerEntry>(library.resolve(VELMORA_PDF_RASTERIZER_ENTRY));
    if (load.entry == nullptr) {
        load.error = QStringLiteral("document plug-in has no entry point: ") + library.fileName();
    }
    return load;
}

const PdfRasterizerLoad& loadPdfRasterizer() {
    static const PdfRasterizerLoad load = [] {
        QString path = qEnvironmentVariable("VELMORA_DOCUMENTS_PLUGIN");
        if (path.isEmpty()) {
            path = defaultDocumentsPluginPath();
        }
        PdfRasterizerLoad loaded = loadPdfRasterizerFrom(path);
        if (!loaded.entry) {
            devLog(loaded.error + QStringLiteral(" — PDFs cannot be previewed"),
                   QStringLiteral("PdfDocumentView"));
        }
        return loaded;
    }();
    return load;
}
