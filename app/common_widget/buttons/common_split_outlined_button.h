#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

// An outlined button 48 high split in two: the label part takes the width and
// runs `onPressed`; after a rule, the icon part runs `onIconPressed`. Without
// `onPressed` it is drawn in the disabled colour, but the icon part stays
// active.
class CommonSplitOutlinedButton : public QWidget {
    Q_OBJECT
public:
    CommonSplitOutlinedButton(QWidget* label, QWidget* icon, std::function<void()> onPressed,
                              std::function<void()> onIconPressed, QWidget* parent = nullptr);
    // A text label: 16, weight 500, one line with an ellipsis.
    CommonSplitOutlinedButton(const QString& label, QWidget* icon, std::function<void()> onPressed,
                              std::function<void()> onIconPressed, QWidget* parent = nullptr);

    void setOnPressed(std::function<void()> onPressed);
    void setOnIconPressed(std::function<void()> onIconPressed);
    // Unset: the brand colour.
    void setColor(std::optional<QColor> color);

    // Border, rule, label and icon colour in effect.
    QColor foregroundColor() const;
    QRect labelPartRect() const;
    QRect iconPartRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Part { none, label, icon };
    void init();
    Part partAt(const QPoint& pos) const;
    bool partActive(Part part) const;
    void run(Part part);
    void applyForeground();

    QWidget* label_;
    QWidget* icon_;
    QWidget* rule_;
    std::function<void()> onPressed_;
    std::function<void()> onIconPressed_;
    std::optional<QColor> color_;
    Part hovered_ = Part::none;
    Part pressed_ = Part::none;
};
