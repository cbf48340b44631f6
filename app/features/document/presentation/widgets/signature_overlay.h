#pragma once

#include "features/document/presentation/providers/signature_notifier.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>

class ProviderContainer;

// The signature image drawn into a box: the whole image into the whole box, smoothly.
class SignaturePainter {
public:
    static void paint(QPainter& painter, const QImage& image, const QRectF& box);
};

// The frame of a placed signature on screen: the outline and the corner brackets, each drawn
// dark then light so it shows on any page.
class SignatureFramePainter {
public:
    static void paint(QPainter& painter, const QSizeF& box);
};

// The 44 × 44 target of the blue disc with the white cross; a tap removes the signature.
class SignatureRemoveDisc : public QAbstractButton {
    Q_OBJECT
public:
    explicit SignatureRemoveDisc(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {44, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

// The placed signature over its page sheet, a child of the page column's viewport: the outer
// box reaches 36 pixels above and right of the signature for the remove disc. The signature
// box follows one pointer at a time: a press near a corner (24 px) resizes from it, elsewhere
// it moves, once the pointer has gone 4 px. A touch holds the content, so a pinch scales the
// signature instead of the page.
class SignatureOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReach = 36;
    static constexpr int kDisc = 44;
    static constexpr qreal kCornerHit = 24;
    static constexpr qreal kDragThreshold = 4;

    SignatureOverlay(ProviderContainer& container, QWidget* parent = nullptr);

    // Shows `annotation` over the sheet at `sheet` (in the parent's coordinates).
    void place(const SignatureAnnotation& annotation, const QRectF& sheet);
    QSizeF pageSize() const { return pageSize_; }
    // The signature box inside this widget.
    QRectF signatureBox() const;
    SignatureRemoveDisc* removeDisc() const { return disc_; }
    bool isFollowing() const { return activePointer_.has_value(); }
    bool isDragging() const { return isDragging_; }

    // The corner within 24 px of `point` in a box of `size`, the nearest, a tie to the later.
    static std::optional<SignatureCorner> cornerAt(QPointF point, QSizeF size);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SignatureNotifier& notifier() const;
    bool down(int pointer, QPointF position, bool touch);
    void moved(int pointer, QPointF position);
    void up(int pointer);
    void applyPinch(std::optional<double> scale);

    ProviderContainer& container_;
    SignatureRemoveDisc* disc_;
    std::optional<SignatureAnnotation> annotation_;
    QSizeF pageSize_;
    std::optional<int> activePointer_;
    std::optional<SignatureCorner> grabbedCorner_;
    QPointF downPosition_;
    QPointF lastPosition_;
    bool isDragging_ = false;
    std::optional<double> pinchBaseWidth_;
    // The image at the box's size, made again when either changes.
    QPixmap scaled_;
    qint64 scaledKey_ = 0;
};
