#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// The circular spinner of pages, buttons and rows: a size × size box with an
// arc of `strokeWidth` on a transparent track, in `color` or the theme's accent.
class AppLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    AppLoadingIndicator(qreal size, qreal strokeWidth, const QColor& color = QColor(),
                        QWidget* parent = nullptr);

    // A spinner of `size` (stroke 3) centred in a widget that takes the space given.
    static QWidget* centered(qreal size = 35, QWidget* parent = nullptr);
    // A plain page whose body is a centred 35/3 spinner (full-page waits).
    static QWidget* fullScreen(QWidget* parent = nullptr);

    qreal indicatorSize() const { return size_; }
    qreal strokeWidth() const { return strokeWidth_; }
    // The colour in effect: the given one, else the accent of the theme shown.
    QColor effectiveColor() const;
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qreal size_;
    qreal strokeWidth_;
    QColor color_;
    QVariantAnimation* spin_;
};
