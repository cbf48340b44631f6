#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QRgb>
#include <QWidget>

#include <array>
#include <optional>

class ProviderContainer;

// The pen palette, in the rail's order; the editor starts on the third.
inline constexpr std::array<QRgb, 19> kMarkupPalette{
    0xFFFFFFFF, 0xFFFF6161, 0xFFFF0A01, 0xFFFF4C01, 0xFFFFB001, 0xFFC9FB01, 0xFF5CFF01,
    0xFF07FF98, 0xFF01E7CE, 0xFF01D0E7, 0xFF0193FF, 0xFF016EFF, 0xFF013AFF, 0xFF8E01ED,
    0xFFC601E1, 0xFFFD0199, 0xFFFF012C, 0xFFBE0024, 0xFF010101};

// The pen colours: open, every swatch (the pen's selected); folded, the pen's swatch alone.
// A chevron after them opens or folds the rail. It selects only its open flag and the pen
// colour, and paints its swatches itself.
class MarkupColorRail : public QWidget {
    Q_OBJECT
public:
    struct Swatch {
        QRgb color = 0;
        QRectF rect;
        bool selected = false;
    };

    MarkupColorRail(ProviderContainer& container, ImageMarkupEditorKey key, bool horizontal,
                    QWidget* parent = nullptr);

    const QList<Swatch>& swatches() const { return swatches_; }
    QRectF chevronRect() const { return chevron_; }
    bool isOpen() const { return open_; }
    // The check colour on a selected swatch.
    static QColor checkColorOn(QRgb color);
    int rebuilds() const { return rebuilds_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void relayout();

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    bool horizontal_ = false;
    bool open_ = true;
    QRgb pen_ = 0;
    QList<Swatch> swatches_;
    QRectF chevron_;
    int rebuilds_ = 0;
};
