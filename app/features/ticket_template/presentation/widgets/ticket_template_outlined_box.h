#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

// A rounded box with a thin outline, the frame of the template screens' cards, rows and
// panels. Its children are laid out by the caller.
class TicketTemplateOutlinedBox : public QWidget {
    Q_OBJECT
public:
    explicit TicketTemplateOutlinedBox(QWidget* parent = nullptr, qreal radius = 8);

    // Unset: no fill.
    void setFill(std::optional<QColor> fill);
    // Unset: the theme's faint outline.
    void setBorderColor(std::optional<QColor> color);
    // 0: no outline.
    void setBorderWidth(qreal width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    qreal borderWidth_ = 1;
    std::optional<QColor> fill_;
    std::optional<QColor> border_;
};
