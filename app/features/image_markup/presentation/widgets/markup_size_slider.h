#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QColor>
#include <QPointF>
#include <QRgb>
#include <QWidget>

class ProviderContainer;
class QPainter;

// The pen size track's drawing: a thin line along the track, a thicker run from the
// minimum end to the knob and the knob itself, in the border colour under the pen colour.
struct SizeTrackPainter {
    int level = 1;
    QRgb penColor = 0xFFFF0A01;
    bool horizontal = false;
    QColor borderColor;

    void paint(QPainter& painter, QSizeF size) const;
    // Where the knob sits, along a track of `length` (from the left, or from the top).
    static double knobOffset(int level, double length, bool horizontal);
    bool shouldRepaint(const SizeTrackPainter& previous) const {
        return level != previous.level || penColor != previous.penColor ||
               horizontal != previous.horizontal || borderColor != previous.borderColor;
    }
};

// The level a press at `point` on a track of `length` picks: round(9 t) + 1 with t from
// the left (horizontal) or upwards from the bottom (vertical), halves away from zero; none
// for a track without length.
std::optional<int> sizeLevelAt(QPointF point, double length, bool horizontal);

// The 130 × 16 px track; presses and drags along it set the pen size.
class MarkupSizeTrack : public QWidget {
public:
    static constexpr int kLength = 130;
    static constexpr int kThickness = 16;

    MarkupSizeTrack(ProviderContainer& container, ImageMarkupEditorKey key, bool horizontal,
                    QWidget* parent = nullptr);

    void show(int level, QRgb penColor);
    const SizeTrackPainter& painter() const { return painter_; }
    int repaints() const { return repaints_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setFromPosition(QPointF point);

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    SizeTrackPainter painter_;
    int repaints_ = 0;
};

// The pen size: a bubble with the level over the pen colour beside (or above) the track.
// It selects only the level and the pen colour.
class MarkupSizeSlider : public QWidget {
    Q_OBJECT
public:
    MarkupSizeSlider(ProviderContainer& container, ImageMarkupEditorKey key, bool horizontal,
                     QWidget* parent = nullptr);

    MarkupSizeTrack* track() const { return track_; }
    // The bubble's number colour.
    QColor numberColor() const;
    int shownLevel() const { return level_; }
    int rebuilds() const { return rebuilds_; }

private:
    class Bubble;
    MarkupSizeTrack* track_ = nullptr;
    Bubble* bubble_ = nullptr;
    int level_ = 1;
    QRgb penColor_ = 0;
    int rebuilds_ = 0;
};
