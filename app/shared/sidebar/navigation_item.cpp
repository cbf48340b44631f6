/*
 * Draws one section row of the sidebar, reacts to mouse and keyboard, and describes the row to
 * screen readers. Mouse release, the Return, Enter and Space keys and the accessible press action
 * meet in activate(), which runs the callback given at construction; selection doesn't change
 * there but comes back from outside through setSelected(). That call updates the Tab stop, tells
 * screen readers, and moves highlight_ between 0 and 1, which paintEvent turns into the width of
 * the band. Arrow keys, Home and End only move focus among the item's sibling widgets.
 */
#include "shared/sidebar/navigation_item.h"
#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <climits>

namespace {

// Opaque for the indicator bar; paintEvent lowers the alpha of a copy to 0.12 for the band.
const QColor kBrandBand = QColor::fromRgba(0xFF1D2AA6);
constexpr int kNavIconSize = 22;
// With labels shown, the icon spans x 22 to 44 and the text starts at 44 + 14 = 58.
constexpr int kNavLabelInset = 22;
constexpr int kNavIconGap = 14;

// The section as a page tab: named by its title, selected while its section shows, and
// opened by "Press". Registered after the app's control descriptions, so it is asked first.
class NavigationItemAccessible final : public QAccessibleWidget {
public:
    explicit NavigationItemAccessible(NavigationItem* item)
        : QAccessibleWidget(item, QAccessible::PageTab) {}

    // The cast holds because navigationItemFactory creates this interface only for objects whose
    // class chain contains NavigationItem.
    NavigationItem* item() const { return static_cast<NavigationItem*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return item()->title();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.selectable = true;
        state.selected = item()->isSelected();
        return state;
    }
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    // Other action names do nothing and aren't passed to the base class, in line with the single
    // name that actionNames() offers.
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction()) {
            item()->activate();
        }
    }
};

// Qt tries an object's class name first and then those of its base classes, so subclasses of
// NavigationItem match as well. The string must equal the name in the meta-object: renaming the
// class or moving it into a namespace would silently bring back the generic interface. Returning
// nullptr passes the question on to the other factories.
QAccessibleInterface* navigationItemFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("NavigationItem") && object && object->isWidgetType()) {
        return new NavigationItemAccessible(static_cast<NavigationItem*>(object));
    }
    return nullptr;
}

} // namespace

void paintSidebarFocusRing(QPainter& painter, const QWidget* widget) {
    keyboard_focus::paintRing(painter, widget, QRectF(widget->rect()).adjusted(2, 0, -2, 0), 7);
}

// highlight_ starts at its final value, so an item created as selected shows the full band at
// once, without animating.
NavigationItem::NavigationItem(NavigationItemModel model, bool selected, bool showsLabel,
                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), selected_(selected), showsLabel_(showsLabel),
      onTap_(std::move(onTap)), highlight_(selected ? 1.0 : 0.0),
      highlightAnimation_(new QVariantAnimation(this)) {
    // Reads model_ because the `model` parameter has already been moved from.
    setObjectName(QStringLiteral("navItem_") + model_.id);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_Hover);
    highlightAnimation_->setDuration(kHighlightMs);
    highlightAnimation_->setEasingCurve(QEasingCurve::OutCubic);
    connect(highlightAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) {
                highlight_ = value.toReal();
                update();
            });
    // Installed before the first name change: that change makes the interface screen readers
    // keep for the item, which would otherwise be the generic one.
    static const bool described = [] {
        // The static initializer runs once per process, so the factory is installed a single time
        // however many items are created.
        QAccessible::installFactory(navigationItemFactory);
        return true;
    }();
    Q_UNUSED(described);
    setAccessibleName(title());
    applyFocusPolicy();
}

void NavigationItem::applyFocusPolicy() {
    // StrongFocus includes Tab, ClickFocus doesn't. setFocus() works regardless of the policy,
    // which is how keyPressEvent reaches the unselected items.
    setFocusPolicy(selected_ ? Qt::StrongFocus : Qt::ClickFocus);
}

void NavigationItem::activate() {
    if (onTap_) {
        // The action may rebuild the sidebar around this item.
        const std::function<void()> tap = onTap_;
        // Calling a local copy keeps the callable alive even if the item, and onTap_ with it, is
        // destroyed during the call. For the same reason no member may be touched after this line,
        // and the key and mouse handlers return straight after activate().
        tap();
    }
}

NavigationItem* NavigationItem::sibling(int step) const {
    QList<NavigationItem*> shown;
    if (parentWidget()) {
        for (QObject* child : parentWidget()->children()) {
            auto* item = qobject_cast<NavigationItem*>(child);
            // isHidden() is true only for items hidden themselves, so items still count while an
            // ancestor is hidden.
            if (item && !item->isHidden()) {
                shown.append(item);
            }
        }
    }
    // children() follows creation and stacking order, which need not match the layout, so the
    // items are ordered by their position on screen.
    std::sort(shown.begin(), shown.end(),
              [](const NavigationItem* a, const NavigationItem* b) { return a->y() < b->y(); });
    const qsizetype at = shown.indexOf(const_cast<NavigationItem*>(this));
    // The index is -1 when this item is itself hidden, as it was then left out of the list.
    if (at < 0 || shown.isEmpty()) {
        return nullptr;
    }
    // INT_MIN and INT_MAX stand for first and last, and must be caught before being used as an
    // offset.
    if (step == INT_MIN) {
        return shown.first();
    }
    if (step == INT_MAX) {
        return shown.last();
    }
    const qsizetype to = at + step;
    // There is no wrap-around: with four items, a step of 1 from index 3 gives 4, which is out of
    // range, so the result is nullptr and focus stays put.
    return to >= 0 && to < shown.size() ? shown.at(to) : nullptr;
}

// Arrows move focus without opening a section. A handled key counts as consumed even when there is
// no neighbour to go to; other keys go to the base class, which lets the parent have them.
void NavigationItem::keyPressEvent(QKeyEvent* event) {
    NavigationItem* next = nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
        next = sibling(-1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        next = sibling(1);
        break;
    case Qt::Key_Home:
        next = sibling(INT_MIN);
        break;
    case Qt::Key_End:
        next = sibling(INT_MAX);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (next) {
        next->setFocus(Qt::OtherFocusReason);
    }
}

void NavigationItem::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // paintEvent draws the focus ring, so gaining or losing focus asks for a repaint.
    update();
}

void NavigationItem::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void NavigationItem::setSelected(bool selected) {
    if (selected_ == selected) {
        return;
    }
    // Set before the accessibility event is sent, because a screen reader may answer it by calling
    // state(), which reads this value.
    selected_ = selected;
    applyFocusPolicy();
    QAccessible::State changed;
    // Marks which flag changed, not its new value, so it is true for deselection too.
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    // A running animation would otherwise keep overwriting highlight_ after the direct assignment
    // below.
    highlightAnimation_->stop();
    if (!isVisible() || !Navigator::animationsEnabled()) {
        highlight_ = selected ? 1.0 : 0.0;
        update();
        return;
    }
    // Starting from the current value avoids a jump: deselecting at 0.4 shrinks the band from 0.4
    // to 0.
    highlightAnimation_->setStartValue(highlight_);
    highlightAnimation_->setEndValue(selected ? 1.0 : 0.0);
    highlightAnimation_->start();
    update();
}

void NavigationItem::setShowsLabel(bool showsLabel) {
    if (showsLabel_ != showsLabel) {
        showsLabel_ = showsLabel;
        update();
    }
}

QString NavigationItem::title() const {
    return localizedTitle(model_.tab, this);
}

QSize NavigationItem::sizeHint() const {
    return {showsLabel_ ? 200 : 70, kHeight};
}

QSize NavigationItem::minimumSizeHint() const {
    // Zero width lets a layout make the item narrower than its hint; paintEvent copes by clamping
    // the text width.
    return {0, kHeight};
}

void NavigationItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppSemanticColors& colors = appColors(this);
    const QRectF area = rect();

    if (highlight_ > 0) {
        QColor band = kBrandBand;
        band.setAlphaF(0.12);
        // The band grows from the left edge: at width 240 and highlight_ 0.5 it covers 120 pixels.
        painter.fillRect(QRectF(0, 0, area.width() * highlight_, area.height()), band);
    }
    // Follows selected_ and not highlight_, so the bar appears or vanishes at once while the band
    // is still moving.
    if (selected_) {
        painter.fillRect(QRectF(0, 0, kIndicatorWidth, area.height()), kBrandBand);
    }

    paintSidebarFocusRing(painter, this);

    const QColor iconColor = selected_ ? colors.accent : theme.colorScheme.onSurfaceVariant();
    const QString icon = selected_ ? model_.activeIcon : model_.icon;
    const qreal iconTop = (area.height() - kNavIconSize) / 2.0;
    if (!showsLabel_) {
        // Centred: at width 70 the icon starts at (70 - 22) / 2 = 24.
        const QRectF iconRect((area.width() - kNavIconSize) / 2.0, iconTop, kNavIconSize,
                              kNavIconSize);
        CommonSvg::paint(painter, iconRect, icon, iconColor);
        return;
    }
    const QRectF iconRect(kNavLabelInset, iconTop, kNavIconSize, kNavIconSize);
    CommonSvg::paint(painter, iconRect, icon, iconColor);

    const AppTextTheme& type = appTextTheme(this);
    QFont font = withTextStyle(this->font(), selected_ ? type.bodyMediumSemiBold : type.bodyMedium);
    painter.setFont(font);
    const QColor textColor =
        selected_ ? colors.accent
                  : (theme.isDark() ? theme.colorScheme.onSurfaceVariant() : QColor(0xFF757575));
    painter.setPen(textColor);
    const qreal textLeft = iconRect.right() + kNavIconGap;
    // Keeps 8 pixels free at the right. At width 240 the text gets 240 - 58 - 8 = 174; below 66
    // the difference is negative and is clamped to 0.
    const QRectF textRect(textLeft, 0, std::max<qreal>(0, area.width() - textLeft - 8),
                          area.height());
    const QString text =
        QFontMetrics(font).elidedText(title(), Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

void NavigationItem::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the item cancels the click. Without a callback the event goes to the base
    // class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        activate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void NavigationItem::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Painting asks for the title each time, but the accessible name is a stored string and
        // has to be set again.
        setAccessibleName(title());
        update();
    }
    QWidget::changeEvent(event);
}
