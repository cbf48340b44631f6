#pragma once

#include "core/types/result.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

// The isolated drawing layer a capture renders: drawn alone, without the window behind it.
class SignatureCaptureLayer : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class SignatureRasterizer {
public:
    static constexpr char logName[] = "SignatureRasterizer";
    // Device pixels per logical pixel of the captured picture.
    static constexpr qreal pixelRatio = 3.0;
};

// PNG bytes of the layer `key` points at, drawn at 3 device pixels per logical pixel on a
// transparent background. Fails with "Signature preview is not on screen" when the key
// points at nothing, else with "Signature preview could not be rendered".
Result<QByteArray> rasterizeSignature(const QPointer<QWidget>& key);
