#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <memory>

// One drawing call as the paint engine received it, in device coordinates,
// with the pen and brush in effect.
struct RecordedPaintOp {
    enum class Kind { path, rect, line, text, image };
    Kind kind = Kind::path;
    QPainterPath path;  // path: the outline; rect: the rectangle
    QLineF line;        // line
    QString text;       // text
    QPointF textOrigin; // text: the baseline origin
    QRectF bounds;      // every kind: where it lands
    QColor penColor;    // invalid when no pen
    qreal penWidth = 0;
    QColor brushColor; // invalid when no brush
    QFont font;
};

class RecordingPaintEngine;

// A paint device that keeps every drawing call instead of pixels, so a
// painter's output can be checked shape by shape.
class RecordingPaintDevice : public QPaintDevice {
public:
    explicit RecordingPaintDevice(QSize size);
    ~RecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;
    const QList<RecordedPaintOp>& ops() const;
    QList<RecordedPaintOp> opsOf(RecordedPaintOp::Kind kind) const;
    QStringList texts() const;
    void clear();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize size_;
    std::unique_ptr<RecordingPaintEngine> engine_;
};
