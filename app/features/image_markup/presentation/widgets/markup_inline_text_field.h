#pragma once

#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QWidget>

class ProviderContainer;
class QPlainTextEdit;

// Text typed straight onto the image: a box at the anchor in the size, colour and wrap
// width the overlay will have, over a blurred, tinted copy of the image under it. Enter or
// a click anywhere else on the image commits. The widget itself is the covering layer.
class MarkupInlineTextField : public QWidget {
    Q_OBJECT
public:
    MarkupInlineTextField(ProviderContainer& container, ImageMarkupEditorKey key, QSizeF wholeSize,
                          QWidget* parent = nullptr);

    // The photo at the whole size, for the blurred backdrop.
    void setBackdrop(const QImage& photo);
    QPlainTextEdit* editor() const { return edit_; }
    // Where the box goes for a whole size, an anchor and a wrap fraction.
    static QRectF boxFor(QSizeF wholeSize, QPointF anchor, double wrapFraction, double height);
    // Black 28 % under a light pen, else white 45 %.
    static QColor backdropFill(QRgb pen);
    double wrapFraction() const { return wrap_; }
    QRgb penColor() const { return pen_; }
    void commit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void relayout();

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    QSizeF whole_;
    QPointF anchor_{0.5, 0.5};
    double wrap_ = 0.7;
    QRgb pen_ = 0xFFFF0A01;
    QImage photo_;
    QImage blurred_;
    QRectF blurredFor_;
    QPlainTextEdit* edit_ = nullptr;
    bool committed_ = false;
};
