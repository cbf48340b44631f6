#pragma once

#include <QColor>
#include <QWidget>

// A thin horizontal rule across the width given to it.
class CommonDivider : public QWidget {
    Q_OBJECT
public:
    explicit CommonDivider(QWidget* parent = nullptr);

    void setDividerHeight(qreal height);
    void setThickness(qreal thickness);
    // Invalid: the theme's divider colour.
    void setColor(const QColor& color);
    QColor effectiveColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal height_ = 1;
    qreal thickness_ = 1;
    QColor color_;
};
