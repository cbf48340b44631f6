#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

// A PDF file's pages as images. One instance serves one thread at a time; the page view
// calls it from its raster thread only.
class PdfRasterizer {
public:
    virtual ~PdfRasterizer() = default;

    // Opens the file and reads every page's size in points, rotation applied. An empty
    // error means success.
    struct Opened {
        QList<QSizeF> pageSizes;
        QString error;
    };
    virtual Opened open(const QString& path) = 0;
    // The page drawn on white at `pixels`; a null image when it cannot be drawn.
    virtual QImage render(int page, const QSize& pixels) = 0;
};

// The plug-in's entry: a new rasteriser, owned by the caller.
using PdfRasterizerEntry = PdfRasterizer* (*)();
#define VELMORA_PDF_RASTERIZER_ENTRY "velmoraPdfRasterizer"
