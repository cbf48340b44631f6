#pragma once

#include "shared/sidebar/navigation_item_model.h"

#include <QWidget>

#include <functional>

class QPainter;
class QVariantAnimation;

// The keyboard focus ring of the sidebar's controls, in the theme's focus colour, while
// `widget` holds the focus.
void paintSidebarFocusRing(QPainter& painter, const QWidget* widget);

// One section of the sidebar, a page tab for screen readers (selected while its section
// shows): a highlight band that grows across it when selected, the
// indicator bar at the left edge, the icon and (when labels show) the title.
class NavigationItem : public QWidget {
    Q_OBJECT
public:
    NavigationItem(NavigationItemModel model, bool selected, bool showsLabel,
                   std::function<void()> onTap, QWidget* parent = nullptr);

    const NavigationItemModel& model() const { return model_; }
    bool isSelected() const { return selected_; }
    bool showsLabel() const { return showsLabel_; }
    void setSelected(bool selected);
    // Opens the section, as a click does.
    void activate();
    void setShowsLabel(bool showsLabel);
    // The title shown (also when hidden), in the current language.
    QString title() const;
    // 0 no band, 1 the band covers the item.
    qreal highlight() const { return highlight_; }

    static constexpr int kHeight = 45;
    static constexpr int kIndicatorWidth = 4;
    static constexpr int kHighlightMs = 300;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Only the selected section is a Tab stop; the arrow keys reach the others.
    void applyFocusPolicy();
    // The item `step` places before (−) or after (+) this one among the shown sections.
    NavigationItem* sibling(int step) const;

    NavigationItemModel model_;
    bool selected_;
    bool showsLabel_;
    std::function<void()> onTap_;
    qreal highlight_;
    QVariantAnimation* highlightAnimation_;
};
