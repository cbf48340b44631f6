#pragma once

#include <QWidget>

#include <functional>

// A tappable area around one child with the brand's hover, press and focus
// washes, clipped to a corner radius. Enter and Space tap it when focused.
class CommonInkWell : public QWidget {
    Q_OBJECT
public:
    explicit CommonInkWell(QWidget* child = nullptr, std::function<void()> onTap = {},
                           QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const { return child_; }
    // Absent: the well does not react (no wash, no taps).
    void setOnTap(std::function<void()> onTap);
    void setBorderRadius(qreal radius);
    // Inner padding around the child.
    void setPadding(const QMargins& padding);
    // Washes over the brand colour: hover 0.15, press 0.1, focus 0.05 unless set.
    void setHoverColor(const QColor& color);
    // A fill under the washes (a selected row's tint), so that they still show on it.
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return background_; }

    bool isHovered() const { return hovered_; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tap();

    QWidget* child_ = nullptr;
    std::function<void()> onTap_;
    qreal radius_ = 0;
    QColor hoverColor_;
    QColor background_;
    bool hovered_ = false;
    bool pressed_ = false;
};
