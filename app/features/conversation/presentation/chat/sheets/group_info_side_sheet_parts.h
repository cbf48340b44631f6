#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

class AppLoadingIndicator;
class CommonSvg;
class QLabel;

// The glowing gradient outline of the "Secret" pill: a stadium inset by 0.6, stroked 1.2
// wide, drawn once blurred (sigma 2.5) as a glow and once sharp. It never changes, so the
// outline is rendered once per size and device pixel ratio and reused.
class SecretRingPainter {
public:
    static constexpr qreal inset = 0.6;
    static constexpr qreal strokeWidth = 1.2;
    static constexpr qreal glowSigma = 2.5;

    void paint(QPainter& painter, const QSizeF& size, qreal devicePixelRatio);
    // How many times the outline was rendered (not drawn from the cache).
    int renders() const { return renders_; }

private:
    QPixmap cached_;
    QSizeF cachedSize_;
    qreal cachedRatio_ = 0;
    int renders_ = 0;
};

// A compact pill with a lock and the word "Secret", outlined by the ring; a tap runs the
// callback.
class SecretPill : public QWidget {
    Q_OBJECT
public:
    explicit SecretPill(std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const;
    const SecretRingPainter& ring() const { return ring_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    SecretRingPainter ring_;
    QLabel* label_;
};

// A round 32 button in a light brand tint with soft shadows around a 16 icon; busy, it shows
// a small progress indicator, the plain cursor, and ignores taps.
class CircleActionButton : public QWidget {
    Q_OBJECT
public:
    CircleActionButton(const QString& icon, std::function<void()> onTap, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
    CommonSvg* icon_;
    AppLoadingIndicator* spinner_;
    bool busy_ = false;
};
