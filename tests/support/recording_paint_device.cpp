/*
 * Turns QPainter calls into a list of RecordedPaintOp values instead of pixels. QPainter gets the
 * engine from the device, reports pen, brush, transform and font changes through updateState() and
 * then calls a draw method. The draw methods take the current style from styled(), map the
 * geometry to device coordinates and append to ops_, so the list keeps the order of the calls. The
 * device's accessors read that same list, and clear() empties it without resetting the style the
 * engine tracks.
 */
#include "recording_paint_device.h"

#include <QPaintEngine>
#include <QTextItem>

class RecordingPaintEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating some of them itself, so shapes arrive
    // untransformed and the engine has to apply transform_.
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the flagged parts of the state are read; the others keep their value from an earlier
    // update. Clip and opacity changes are not tracked.
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags flags = state.state();
        if (flags & DirtyPen) {
            pen_ = state.pen();
        }
        if (flags & DirtyBrush) {
            brush_ = state.brush();
        }
        if (flags & DirtyTransform) {
            transform_ = state.transform();
        }
        if (flags & DirtyFont) {
            font_ = state.font();
        }
    }

    void drawPath(const QPainterPath& path) override {
        RecordedPaintOp op = styled(RecordedPaintOp::Kind::path);
        op.path = transform_.map(path);
        // Bounds follow the geometry alone; the pen width is not added.
        op.bounds = op.path.boundingRect();
        ops_.append(op);
    }

    // Gives one op per rectangle, so a single call with a count of 3 adds three ops.
    void drawRects(const QRectF* rects, int count) override {
        for (int index = 0; index < count; ++index) {
            RecordedPaintOp op = styled(RecordedPaintOp::Kind::rect);
            op.path.addRect(rects[index]);
            op.path = transform_.map(op.path);
            op.bounds = op.path.boundingRect();
            ops_.append(op);
        }
    }
    void drawRects(const QRect* rects, int count) override {
        for (int index = 0; index < count; ++index) {
            const QRectF rect(rects[index]);
            drawRects(&rect, 1);
        }
    }

    void drawLines(const QLineF* lines, int count) override {
        for (int index = 0; index < count; ++index) {
            RecordedPaintOp op = styled(RecordedPaintOp::Kind::line);
            op.line = transform_.map(lines[index]);
            // A line may run leftwards or upwards: (10,5) to (2,8) first gives a width of -8,
            // which normalized() turns into x 2, width 8.
            op.bounds = QRectF(op.line.p1(), op.line.p2()).normalized();
            ops_.append(op);
        }
    }
    void drawLines(const QLine* lines, int count) override {
        for (int index = 0; index < count; ++index) {
            const QLineF line(lines[index]);
            drawLines(&line, 1);
        }
    }

    // The path is passed on unmapped because drawPath() applies the transform; mapping it here too
    // would apply it twice. The op is recorded as a path.
    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        drawPath(path);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        drawPath(path);
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        RecordedPaintOp op = styled(RecordedPaintOp::Kind::text);
        op.text = item.text();
        op.textOrigin = transform_.map(origin);
        op.font = item.font();
        // The origin lies on the baseline, so the box starts one ascent above it: baseline 20,
        // ascent 12 and descent 3 give a top of 8 and a height of 15.
        op.bounds = QRectF(op.textOrigin.x(), op.textOrigin.y() - item.ascent(), item.width(),
                           item.ascent() + item.descent());
        ops_.append(op);
    }

    void drawPixmap(const QRectF& target, const QPixmap&, const QRectF&) override {
        RecordedPaintOp op = styled(RecordedPaintOp::Kind::image);
        op.bounds = transform_.mapRect(target);
        ops_.append(op);
    }

    QList<RecordedPaintOp> ops_;

private:
    // With no pen or brush the colour stays a default, invalid QColor, which tells "not drawn"
    // from black.
    RecordedPaintOp styled(RecordedPaintOp::Kind kind) const {
        RecordedPaintOp op;
        op.kind = kind;
        if (pen_.style() != Qt::NoPen) {
            op.penColor = pen_.color();
            op.penWidth = pen_.widthF();
        }
        if (brush_.style() != Qt::NoBrush) {
            op.brushColor = brush_.color();
        }
        op.font = font_;
        return op;
    }

    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    QFont font_;
};

RecordingPaintDevice::RecordingPaintDevice(QSize size)
    : size_(size), engine_(std::make_unique<RecordingPaintEngine>()) {
}

// Defaulted here because unique_ptr needs the complete engine type to delete it, and the header
// only declares it.
RecordingPaintDevice::~RecordingPaintDevice() = default;

QPaintEngine* RecordingPaintDevice::paintEngine() const {
    return engine_.get();
}

const QList<RecordedPaintOp>& RecordingPaintDevice::ops() const {
    return engine_->ops_;
}

QList<RecordedPaintOp> RecordingPaintDevice::opsOf(RecordedPaintOp::Kind kind) const {
    QList<RecordedPaintOp> matching;
    for (const RecordedPaintOp& op : engine_->ops_) {
        if (op.kind == kind) {
            matching.append(op);
        }
    }
    return matching;
}

QStringList RecordingPaintDevice::texts() const {
    QStringList texts;
    for (const RecordedPaintOp& op : opsOf(RecordedPaintOp::Kind::text)) {
        texts << op.text;
    }
    return texts;
}

void RecordingPaintDevice::clear() {
    engine_->ops_.clear();
}

int RecordingPaintDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        // Uses the 96 dpi reported below, so both agree: 960 pixels give 254 mm.
        return qRound(size_.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / 96);
    case PdmNumColors:
        return 0x7fffffff;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    // Qt expects the ratio multiplied by this scale, so the bare scale means 1.0.
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return 0;
    }
}
