#pragma once

#include <QPointer>
#include <QWidget>

class ModalRoute;

// The view of a ModalRoute: a full-size dimming layer that swallows input
// meant for the routes below and holds the route's content. Keyboard focus
// cycles inside it.
class ModalBarrier : public QWidget {
    Q_OBJECT
public:
    ModalBarrier(ModalRoute* route, QWidget* content);

    // Scales the barrier colour's alpha during transitions.
    void setOpacity(qreal opacity);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool outsideContent(const QPoint& pos) const;

    QPointer<ModalRoute> route_;
    QPointer<QWidget> content_;
    qreal opacity_ = 0;
    bool pressedOutside_ = false;
};
