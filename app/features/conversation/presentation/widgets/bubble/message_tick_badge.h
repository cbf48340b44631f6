#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// The quick "✅" target beside another member's bubble: a 44 px target centring a 26 px
// circle, ticked when the user reacted with "✅". A tap ticks; a long press (secondary
// click) shows who reacted, from the badge's centre on screen. A keyboard stop of its
// message: Enter or Space ticks, with the focus ring round the circle.
class MessageTickBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTargetSize = 44;
    static constexpr int kCircleSize = 26;

    MessageTickBadge(bool ticked, std::function<void()> onTap,
                     std::function<void(QPoint centre)> onLongPress, QWidget* parent = nullptr);

    bool isTicked() const { return ticked_; }
    // The badge's centre in screen coordinates.
    QPoint centreOnScreen() const;
    QSize sizeHint() const override { return {kTargetSize, kTargetSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Enter or Space ticks; QWidget's own focus handlers repaint the ring.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ticked_;
    std::function<void()> onTap_;
    std::function<void(QPoint)> onLongPress_;
    bool pressed_ = false;
};
