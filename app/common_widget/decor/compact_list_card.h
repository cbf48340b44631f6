#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class CommonInkWell;

// The bordered, tappable card of compact lists, with 10 px of room below it.
class CompactListCard : public QWidget {
    Q_OBJECT
public:
    explicit CompactListCard(QWidget* child = nullptr, std::function<void()> onTap = {},
                             QWidget* parent = nullptr);

    void setChild(QWidget* child);
    QWidget* child() const;
    void setOnTap(std::function<void()> onTap);
    // Invalid: the theme's light-lavender line colour.
    void setBorderColor(const QColor& color);
    QColor effectiveBorderColor() const;
    // The card's own rectangle (without the shadow margin and the space below).
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommonInkWell* well_;
    QColor borderColor_;
};
