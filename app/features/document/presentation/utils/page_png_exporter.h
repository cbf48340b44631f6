#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

struct SignatureAnnotation;

class PagePngExporter {
public:
    static constexpr char logName[] = "PagePngExporter";
    // An A4-wide page comes out 2480 pixels wide (about 300 dpi).
    static constexpr double dpi = 2480 * 72 / 595.2756;
};

// Page `pageIndex` of the PDF at `localPath` drawn afresh at PagePngExporter::dpi, with the
// signature (when given) painted at its place and size, no frame; the PNG's bytes, or none
// for a page past the end or a page that cannot be drawn. Runs on a worker thread.
QCoro::Task<std::optional<QByteArray>>
renderPageToPng(QString localPath, int pageIndex, std::optional<SignatureAnnotation> annotation);

// The same, on the calling thread (the benchmark's and the worker's body).
std::optional<QByteArray> renderPageToPngNow(const QString& localPath, int pageIndex,
                                             const std::optional<SignatureAnnotation>& annotation);
