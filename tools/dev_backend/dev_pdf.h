#pragma once

#include <QByteArray>
#include <QList>

// PDFs of the seeded worlds, written by hand: the backend has no fonts to draw with, and
// Helvetica needs none embedded.

// A PDF of the given objects (numbered from 1 in order, the first the catalogue), with its
// cross-reference table and trailer.
QByteArray devPdfOfObjects(const QList<QByteArray>& objects);

// A one-page A4 PDF: a title and one line under it.
QByteArray devOnePagePdf(const QByteArray& title, const QByteArray& line, int titleSize = 20,
                         int lineGap = 32);
