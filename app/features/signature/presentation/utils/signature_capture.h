#pragma once

#include "core/types/result.h"

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>

class ProviderContainer;
class QWidget;

class SignatureCapture {
public:
    static constexpr char logName[] = "SignatureCapture";
    // The off-screen layout of a capture, in logical pixels.
    static constexpr int layoutWidth = 320;
    static constexpr int offsetLeft = 1280;
    // How long each image of the body may take to load.
    static constexpr int preloadTimeoutMs = 10000;
};

// The template body as a trimmed RGBA PNG with a transparent background, drawn as
// SignaturePreview shows it, 320 logical pixels wide at 3 device pixels per logical pixel.
// `imageSources` is the upload cache's map. Fails with "Signature preview could not be
// rendered", "Signature image could not be loaded" or "Signature preview is not on screen".
QCoro::Task<Result<QByteArray>> captureSignature(ProviderContainer& container, QString content,
                                                 QWidget* screen,
                                                 QHash<QString, QString> imageSources);

// The PNG cropped to the smallest rectangle holding every pixel that is not fully
// transparent; the input itself when it does not decode or nothing would remain. Pure.
QByteArray trimSignatureMargin(const QByteArray& png);
