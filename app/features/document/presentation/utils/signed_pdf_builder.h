#pragma once

#include <QByteArray>

#include <optional>

struct SignatureAnnotation;

// What crosses into the signing worker: plain values only.
struct SignedPdfRequest {
    QByteArray documentBytes;
    QByteArray signaturePng;
    // 0-based.
    int pageIndex = 0;
    // The signature's top-left corner as fractions of the page from its top-left, y down.
    double positionX = 0;
    double positionY = 0;
    double widthFraction = 0;
    // Image width / height.
    double aspectRatio = 0;
};

SignedPdfRequest signedPdfRequest(const SignatureAnnotation& annotation, QByteArray documentBytes,
                                  QByteArray signaturePng);

// The document with the signature drawn on its page, on top of what the page shows; none for
// a page past the end. Throws when the PDF cannot be read, drawn on or saved. Meant for a
// worker thread: it shares nothing.
std::optional<QByteArray> buildSignedPdf(const SignedPdfRequest& request);

// A one-page PDF exactly `size` points large with no margins, the PNG filling it.
QByteArray signatureOverlayPdf(const QByteArray& png, double width, double height);
