/*
 * Paints a strip of text tabs and keeps the selection in a TabController. Clicks and keys only
 * call setIndex(); the controller's indexChanged signal then starts the indicator's slide and
 * scrolls the tab into view. layoutTabs() stores the tabs in strip coordinates, and tabRect()
 * subtracts scroll_ to get widget coordinates, which painting and hit-testing use. Anything that
 * changes labels, fonts or width must run layoutTabs() first, because scrolling, chevrons and size
 * hints are all worked out from its result.
 */
#include "common_widget/scaffold/common_tab_bar.h"

#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/scaffold/tab_controller.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kUnselectedLight = 0xFF1D2AA6;
constexpr qreal kUnselectedOpacity = 0.4;

} // namespace

CommonTabBar::CommonTabBar(TabController* controller, const QStringList& labels,
                           const CommonTabBarOptions& options, QWidget* parent)
    : QWidget(parent), controller_(controller), labels_(labels), options_(options),
      slide_(new QVariantAnimation(this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    keyboard_focus::track();
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // Starts with both ends of the slide on the current tab, so the indicator rests there before
    // any change.
    from_ = controller_ ? controller_->index() : 0;
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    // phase_ is the share of the way from tab from_ to the selected tab; indicatorRect() turns it
    // into a position at paint time.
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toReal();
        update();
    });
    if (controller_) {
        connect(controller_, &TabController::indexChanged, this, &CommonTabBar::onIndexChanged);
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        layoutTabs();
        update();
    });
    layoutTabs();
}

void CommonTabBar::setLabels(const QStringList& labels) {
    labels_ = labels;
    // Keeps tabs_ as long as labels_, since shownLabel() checks an index against tabs_ and then
    // reads labels_ with it. It also comes before updateGeometry(), because sizeHint() adds up
    // tabs_.
    layoutTabs();
    updateGeometry();
    update();
}

QFont CommonTabBar::labelFont(bool selected) const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QFont font = AppTheme::font(theme, AppTextStyle{14, selected ? 600 : 400, 1.0});
    // The size from the options replaces the style's 14. It is held at 1 or more because Qt
    // refuses a pixel size of zero or less.
    font.setPixelSize(qMax(1, qRound(options_.fontSize)));
    return font;
}

qreal CommonTabBar::labelPadding(int index) const {
    // Tabs given a width centre their label with their own padding; the bar
    // then pads no tab, so tabs past the list are bare labels.
    if (options_.tabWidths.isEmpty()) {
        return kLabelPadding;
    }
    return index < options_.tabWidths.size() ? kLabelPadding : 0;
}

void CommonTabBar::layoutTabs() {
    tabs_.clear();
    const int count = labels_.size();
    if (count == 0) {
        return;
    }
    // Measured in both weights, so a tab keeps its width when selected and neither weight is
    // cut (a script's fallback font can draw the regular weight wider than the bold one).
    const QFontMetricsF selectedMetrics(labelFont(true));
    const QFontMetricsF plainMetrics(labelFont(false));
    QList<qreal> widths;
    qreal total = 0;
    for (int i = 0; i < count; ++i) {
        const QString& label = labels_.at(i);
        qreal w = std::ceil(qMax(selectedMetrics.horizontalAdvance(label),
                                 plainMetrics.horizontalAdvance(label))) +
                  2 * labelPadding(i);
        // A given width is a minimum: a longer label still widens its tab.
        if (i < options_.tabWidths.size()) {
            w = qMax(w, options_.tabWidths.at(i));
        }
        widths.append(w);
        total += w;
    }
    const qreal available = width();
    // The half pixel absorbs rounding, so tabs that just fit do not bring up the chevrons. Fixed
    // tabs that overflow go on to the scrolling layout below.
    overflow_ = total > available + 0.5;
    if (!options_.isScrollable && !overflow_) {
        // Fixed tabs share the width: equally when every label fits its share, else each
        // takes its label's width and an equal part of the room left.
        const qreal each = available / count;
        // In 300 px, labels needing 80, 90 and 100 get 100 each. With 60, 70 and 140 the last
        // exceeds its share, so the spare (300 - 270) / 3 = 10 goes to each, giving 70, 80 and
        // 150.
        const bool even =
            std::all_of(widths.begin(), widths.end(), [each](qreal w) { return w <= each + 0.5; });
        const qreal spare = (available - total) / count;
        qreal x = 0;
        for (int i = 0; i < count; ++i) {
            const qreal w = even ? each : widths.at(i) + spare;
            tabs_.append(QRectF(x, 0, w, kTabHeight));
            x += w;
        }
        scroll_ = 0;
        return;
    }
    qreal x = 0;
    // Tabs 300 px wide in all start at 50 in a 400-px bar. Tabs that fill the bar or more start at
    // 0, so that scrolling can reach the first one.
    if (options_.tabAlignment == TabAlignment::center && total < available) {
        x = (available - total) / 2;
    }
    for (int i = 0; i < count; ++i) {
        tabs_.append(QRectF(x, 0, widths.at(i), kTabHeight));
        x += widths.at(i);
    }
    // Puts the old offset through the limits again, as the strip may have become shorter or the
    // bar wider.
    setScroll(scroll_);
}

QRectF CommonTabBar::tabRect(int index) const {
    if (index < 0 || index >= tabs_.size()) {
        return {};
    }
    return tabs_.at(index).translated(-scroll_, 0);
}

// Moves the left and right edges separately, so the indicator changes width on the way. From a tab
// at 0 to 100 to one at 100 to 250, phase 0.5 gives 50 to 175. Both indices are clamped because
// the controller may hold one beyond the labels.
QRectF CommonTabBar::indicatorRect() const {
    if (!controller_ || tabs_.isEmpty()) {
        return {};
    }
    const QRectF to = tabRect(qBound(0, controller_->index(), int(tabs_.size()) - 1));
    const QRectF from = tabRect(qBound(0, from_, int(tabs_.size()) - 1));
    const qreal left = from.left() + (to.left() - from.left()) * phase_;
    const qreal right = from.right() + (to.right() - from.right()) * phase_;
    const qreal weight = options_.indicatorWeight;
    return QRectF(left, kTabHeight - weight, right - left, weight);
}

void CommonTabBar::setIndicatorPhase(qreal phase) {
    // A running slide would overwrite the phase at its next tick.
    slide_->stop();
    phase_ = qBound<qreal>(0, phase, 1);
    update();
}

QColor CommonTabBar::selectedColor() const {
    return appColors(this).brandText;
}

QColor CommonTabBar::unselectedColor() const {
    QColor color = ThemeController::themeOf(this).isDark() ? QColor(Qt::white)
                                                           : QColor::fromRgba(kUnselectedLight);
    color.setAlphaF(kUnselectedOpacity);
    return color;
}

QSize CommonTabBar::sizeHint() const {
    qreal total = 0;
    for (const QRectF& tab : tabs_) {
        total += tab.width();
    }
    return QSize(qCeil(total), kTabHeight);
}

QSize CommonTabBar::minimumSizeHint() const {
    // A minimum width of 0 lets the bar become narrower than its tabs, which then scroll.
    return QSize(0, kTabHeight);
}

void CommonTabBar::onIndexChanged(int index) {
    // The slide begins at the previous tab's place, even when an earlier slide was still under way
    // and the indicator had not arrived.
    from_ = controller_ ? controller_->previousIndex() : index;
    slide_->stop();
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setDuration(kIndicatorMs);
    phase_ = 0;
    slide_->start();
    ensureVisible(index);
    update();
}

qreal CommonTabBar::maxScroll() const {
    qreal total = 0;
    for (const QRectF& tab : tabs_) {
        total = qMax(total, tab.right());
    }
    return qMax<qreal>(0, total - width());
}

bool CommonTabBar::scrolls() const {
    return options_.isScrollable || overflow_;
}

void CommonTabBar::setScroll(qreal offset) {
    // Clamps here so that callers can pass any offset; a strip that does not scroll stays at 0.
    const qreal next = scrolls() ? qBound<qreal>(0, offset, maxScroll()) : 0;
    // qFuzzyCompare() compares relative to the values and does not work near 0, hence the 1 added
    // to both sides.
    if (!qFuzzyCompare(next + 1, scroll_ + 1)) {
        scroll_ = next;
        update();
    }
}

QRectF CommonTabBar::leadingChevronRect() const {
    // A chevron shows only while tabs overflow and more than half a pixel is hidden on its side.
    // At the strip's end it disappears and its area belongs to the tabs again.
    if (!overflow_ || scroll_ <= 0.5) {
        return {};
    }
    return QRectF(0, 0, kChevronWidth, kTabHeight);
}

QRectF CommonTabBar::trailingChevronRect() const {
    if (!overflow_ || scroll_ >= maxScroll() - 0.5) {
        return {};
    }
    return QRectF(width() - kChevronWidth, 0, kChevronWidth, kTabHeight);
}

// Returns -1 for the leading chevron, 1 for the trailing one and 0 for neither. A chevron that is
// not shown has an empty rect, which contains no point.
int CommonTabBar::chevronAt(const QPointF& pos) const {
    if (leadingChevronRect().contains(pos)) {
        return -1;
    }
    return trailingChevronRect().contains(pos) ? 1 : 0;
}

void CommonTabBar::scrollToward(bool trailing) {
    const int count = int(tabs_.size());
    if (trailing) {
        // The first tab that ends under the chevron ends just before it.
        const qreal edge = scroll_ + width() - kChevronWidth;
        // Take five 100-px tabs in a 300-px bar at offset 0, and a chevron of width c below 100.
        // The third tab ends at 300, past the edge 300 - c, so the offset becomes c. On the next
        // click that tab ends exactly at the edge; the 0.5 slack passes over it and the fourth tab
        // is brought in. The last tab goes to the very end, where no chevron needs room.
        for (int i = 0; i < count; ++i) {
            if (tabs_.at(i).right() > edge + 0.5) {
                setScroll(i == count - 1 ? maxScroll()
                                         : tabs_.at(i).right() - (width() - kChevronWidth));
                return;
            }
        }
        return;
    }
    const qreal edge = scroll_ + kChevronWidth;
    // The mirror image: searching from the end finds the nearest tab that starts under the leading
    // chevron, and it then starts just after it.
    for (int i = count - 1; i >= 0; --i) {
        if (tabs_.at(i).left() < edge - 0.5) {
            setScroll(i == 0 ? 0 : tabs_.at(i).left() - kChevronWidth);
            return;
        }
    }
}

void CommonTabBar::ensureVisible(int index) {
    if (index < 0 || index >= tabs_.size() || !scrolls()) {
        return;
    }
    // Centre the selected tab where the strip allows it.
    const QRectF tab = tabs_.at(index);
    // A tab from 200 to 300 in a 240-px bar asks for offset 250 - 120 = 130. Near either end
    // setScroll() limits the offset, so the tab sits off centre.
    setScroll(tab.center().x() - width() / 2.0);
}

int CommonTabBar::tabAt(const QPointF& pos) const {
    // The chevrons lie over the tabs, so a point on one must not hover or select the tab beneath.
    if (chevronAt(pos) != 0) {
        return -1;
    }
    for (int i = 0; i < tabs_.size(); ++i) {
        if (tabRect(i).contains(pos)) {
            return i;
        }
    }
    return -1;
}

QString CommonTabBar::shownLabel(int index) const {
    if (index < 0 || index >= tabs_.size()) {
        return {};
    }
    const bool selected = controller_ && controller_->index() == index;
    const qreal room = tabs_.at(index).width() - 2 * labelPadding(index);
    // Rounding up and adding a pixel keeps whole-pixel metrics from cutting a label that was
    // measured to fit in fractions.
    return QFontMetrics(labelFont(selected))
        .elidedText(labels_.at(index), Qt::ElideRight, qCeil(room) + 1);
}

void CommonTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surface);
    const int selected = controller_ ? controller_->index() : -1;
    const QColor selectedInk = selectedColor();
    for (int i = 0; i < tabs_.size(); ++i) {
        const QRectF tab = tabRect(i);
        if (!tab.intersects(rect())) {
            continue;
        }
        if (i == hovered_ || i == pressed_ || (hasFocus() && i == selected)) {
            QColor wash = selectedInk;
            // When several states meet, pressed wins over hovered and hovered over focus.
            wash.setAlphaF(i == pressed_ ? 0.1 : (i == hovered_ ? 0.06 : 0.04));
            painter.fillRect(tab, wash);
        }
        const bool isSelected = i == selected;
        painter.setFont(labelFont(isSelected));
        painter.setPen(isSelected ? selectedInk : unselectedColor());
        const qreal pad = labelPadding(i);
        // Leaves out the indicator's height at the bottom, so the text is centred in the space
        // above it.
        const QRectF textRect = tab.adjusted(pad, 0, -pad, -options_.indicatorWeight);
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, shownLabel(i));
        if (isSelected) {
            keyboard_focus::paintRing(painter, this, tab, 4);
        }
    }
    // indicatorRect() would clamp an index beyond the tabs to the last one, so this check keeps
    // the indicator from marking a tab that is not selected.
    if (selected >= 0 && selected < tabs_.size()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(indicatorRect(), selectedInk);
        painter.setRenderHint(QPainter::Antialiasing);
    }
    // Painted last, so that the fade covers the labels and the indicator passing under a chevron.
    if (const QRectF leading = leadingChevronRect(); !leading.isEmpty()) {
        paintChevron(painter, leading, false);
    }
    if (const QRectF trailing = trailingChevronRect(); !trailing.isEmpty()) {
        paintChevron(painter, trailing, true);
    }
}

void CommonTabBar::paintChevron(QPainter& painter, const QRectF& area, bool trailing) const {
    // The tabs fade into the bar under the chevron, so a tab running under it reads as one
    // that goes on rather than one cut off.
    const QColor surface = ThemeController::themeOf(this).colorScheme.surface;
    QColor clear = surface;
    clear.setAlphaF(0);
    // The fade starts a little before the chevron's own area, over the tab going under it.
    constexpr qreal kFadeLead = 24;
    const QRectF faded =
        trailing ? area.adjusted(-kFadeLead, 0, 0, 0) : area.adjusted(0, 0, kFadeLead, 0);
    // The fade is complete 24 + 8 = 32 px from its inner end, which is 8 px into the chevron's own
    // area; from there to the bar's edge the surface is opaque.
    const qreal solid = (kFadeLead + 8) / faded.width();
    QLinearGradient fade(faded.left(), 0, faded.right(), 0);
    fade.setColorAt(trailing ? 0.0 : 1.0, clear);
    fade.setColorAt(trailing ? solid : 1.0 - solid, surface);
    fade.setColorAt(trailing ? 1.0 : 0.0, surface);
    painter.fillRect(faded, fade);
    const QPointF tip(trailing ? area.right() - 11 : area.left() + 11, area.center().y());
    // The arms lie 4.5 px inwards of the tip, which makes the arrow point towards the bar's outer
    // edge.
    const qreal dx = trailing ? -4.5 : 4.5;
    QPainterPath chevron;
    chevron.moveTo(tip.x() + dx, tip.y() - 6);
    chevron.lineTo(tip);
    chevron.lineTo(tip.x() + dx, tip.y() + 6);
    QPen pen(selectedColor(), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(chevron, pen);
}

void CommonTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Must come before ensureVisible(), which reads the new tab rects and overflow state. A resize
    // thus brings the selected tab back into view even if the user had scrolled away from it.
    layoutTabs();
    if (controller_) {
        ensureVisible(controller_->index());
    }
}

void CommonTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Only remembers what was pressed. The release acts if it lands on the same target, so
        // dragging off a tab or chevron cancels the click.
        pressed_ = tabAt(event->position());
        pressedChevron_ = chevronAt(event->position());
        update();
    }
    event->accept();
}

void CommonTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int chevron = std::exchange(pressedChevron_, 0);
    if (chevron != 0 && chevron == chevronAt(event->position())) {
        scrollToward(chevron > 0);
    }
    // scrollToward() may just have moved a tab under the pointer. It is not selected, because a
    // press on a chevron left pressed_ at -1.
    const int released = tabAt(event->position());
    const int pressed = std::exchange(pressed_, -1);
    if (released >= 0 && released == pressed && controller_) {
        controller_->setIndex(released);
    }
    update();
}

void CommonTabBar::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = tabAt(event->position());
    setCursor(hovered >= 0 || chevronAt(event->position()) != 0 ? Qt::PointingHandCursor
                                                                : Qt::ArrowCursor);
    if (hovered != hovered_) {
        hovered_ = hovered;
        update();
    }
}

void CommonTabBar::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void CommonTabBar::wheelEvent(QWheelEvent* event) {
    if (!scrolls()) {
        event->ignore();
        return;
    }
    // Uses pixel deltas where the device gives them. Otherwise a usual wheel notch of 120 units
    // becomes 60 px.
    const QPoint delta =
        event->pixelDelta().isNull() ? event->angleDelta() / 2 : event->pixelDelta();
    // A vertical wheel moves the strip sideways too, unless there is horizontal movement, which
    // goes first.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    const qreal before = scroll_;
    setScroll(scroll_ - step);
    // Let an enclosing list scroll once the strip is at its end.
    event->setAccepted(!qFuzzyCompare(before + 1, scroll_ + 1));
}

void CommonTabBar::keyPressEvent(QKeyEvent* event) {
    // With no tabs, Right and End would ask for index -1, so the keys go to the base class.
    if (!controller_ || controller_->length() == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int index = controller_->index();
    switch (event->key()) {
    case Qt::Key_Left:
        controller_->setIndex(qMax(0, index - 1));
        break;
    case Qt::Key_Right:
        // Stops at the last tab and does not wrap round; Left does the same at the first.
        controller_->setIndex(qMin(controller_->length() - 1, index + 1));
        break;
    case Qt::Key_Home:
        controller_->setIndex(0);
        break;
    case Qt::Key_End:
        controller_->setIndex(controller_->length() - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void CommonTabBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        // Another font changes the label widths, so a repaint alone would leave the tabs at their
        // old sizes.
        layoutTabs();
        update();
    }
    QWidget::changeEvent(event);
}
