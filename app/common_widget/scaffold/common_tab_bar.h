#pragma once

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

class QPainter;
class QVariantAnimation;
class TabController;

// Where scrollable tabs sit when they leave room (fixed tabs share the width).
enum class TabAlignment { start, center, fill };

struct CommonTabBarOptions {
    // Minimum width of each tab by index; tabs past the end get the default tab.
    QList<qreal> tabWidths;
    qreal indicatorWeight = 2.5;
    qreal fontSize = 14;
    // Tabs keep their natural width and the strip scrolls when they overflow;
    // otherwise they share the width (a strip whose labels cannot all fit scrolls all the
    // same, rather than cut them).
    bool isScrollable = true;
    TabAlignment tabAlignment = TabAlignment::start;
};

// The tab strip above tabbed lists: one painted tab per label, the selected
// one in the title colour with an indicator under it. Clicks, arrow keys and
// the shared controller all change the selection.
class CommonTabBar : public QWidget {
    Q_OBJECT
public:
    CommonTabBar(TabController* controller, const QStringList& labels,
                 const CommonTabBarOptions& options = {}, QWidget* parent = nullptr);

    TabController* controller() const { return controller_; }
    const QStringList& labels() const { return labels_; }
    void setLabels(const QStringList& labels);
    const CommonTabBarOptions& options() const { return options_; }

    // Where tab `index` is drawn, in widget coordinates (after scrolling).
    QRectF tabRect(int index) const;
    // The label as tab `index` draws it now: the whole label, unless its tab is too narrow.
    QString shownLabel(int index) const;
    // Label padding on each side of tab `index`.
    qreal labelPadding(int index) const;
    QRectF indicatorRect() const;
    // Position of the indicator between the previous and the selected tab
    // (1 = under the selected one). Setting it stops the slide.
    qreal indicatorPhase() const { return phase_; }
    void setIndicatorPhase(qreal phase);
    qreal scrollOffset() const { return scroll_; }
    // The labels need more than the bar's width: the strip scrolls, and a chevron at each
    // edge that hides tabs scrolls to the next of them.
    bool overflows() const { return overflow_; }
    // Where each chevron is drawn and pressed; empty when no tab is hidden on that side.
    QRectF leadingChevronRect() const;
    QRectF trailingChevronRect() const;

    QColor selectedColor() const;
    QColor unselectedColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kTabHeight = 46;
    static constexpr qreal kLabelPadding = 16;
    static constexpr int kIndicatorMs = 200;
    static constexpr qreal kChevronWidth = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onIndexChanged(int index);
    void layoutTabs();
    int tabAt(const QPointF& pos) const;
    void setScroll(qreal offset);
    qreal maxScroll() const;
    bool scrolls() const;
    // Brings the next tab hidden behind that edge's chevron fully into view.
    void scrollToward(bool trailing);
    // -1 on the leading chevron, 1 on the trailing one, else 0.
    int chevronAt(const QPointF& pos) const;
    void paintChevron(QPainter& painter, const QRectF& area, bool trailing) const;
    void ensureVisible(int index);
    QFont labelFont(bool selected) const;

    QPointer<TabController> controller_;
    QStringList labels_;
    CommonTabBarOptions options_;
    // Unscrolled x and width of each tab.
    QList<QRectF> tabs_;
    QVariantAnimation* slide_;
    qreal phase_ = 1;
    int from_ = 0;
    qreal scroll_ = 0;
    int hovered_ = -1;
    int pressed_ = -1;
    int pressedChevron_ = 0;
    bool overflow_ = false;
};
