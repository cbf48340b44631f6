/*
 * Draws a round icon button and, on a tap or a key, builds a menu from what the subclass tells
 * about its entries. open() reads entryCount() and entryLook(), gives each row its index as value,
 * and passes the index the menu sends back to chosen(). A new menu is made for each opening, so
 * changed entries and theme colours show up the next time. The hover flag and the pointer to the
 * menu decide the wash behind the icon.
 */
#include "common_widget/buttons/common_popup_menu_button_base.h"

#include "common_widget/buttons/common_popup_menu.h"
#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/popup_accessible.h"
#include "shared/theme/theme_controller.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QString kThreeDots = QStringLiteral("assets/svgs/three_dots_icon.svg");
constexpr int kPopupSide = 36; // splash radius 18
constexpr qreal kIconSide = 18;

// Screen readers hear the button's menu open and close.
void tellExpandedChanged(QWidget* button) {
    // This names the state that changed, not its new value, so the same event serves for opening
    // and for closing.
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

CommonPopupMenuButtonBase::CommonPopupMenuButtonBase(QWidget* parent) : QWidget(parent) {
    popup_accessible::install();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The press that closes the open menu must not open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

// Uses the virtual entryCount(), so subclasses call it from their own constructor or later, not
// this class from its constructor. With no entries the button shrinks to 0 by 0 and leaves the tab
// order; with one or more it is 36 by 36 and can be tabbed to.
void CommonPopupMenuButtonBase::entriesChanged() {
    const bool any = entryCount() > 0;
    setFocusPolicy(any ? Qt::TabFocus : Qt::NoFocus);
    setFixedSize(any ? QSize(kPopupSide, kPopupSide) : QSize(0, 0));
    updateGeometry();
    update();
}

QSize CommonPopupMenuButtonBase::sizeHint() const {
    return hasEntries() ? QSize(kPopupSide, kPopupSide) : QSize(0, 0);
}

QSize CommonPopupMenuButtonBase::minimumSizeHint() const {
    return sizeHint();
}

CommonPopupMenu* CommonPopupMenuButtonBase::openMenu() const {
    // A closed menu waits for its deletion: it is no longer open.
    return menu_ && menu_->isVisible() ? menu_.data() : nullptr;
}

void CommonPopupMenuButtonBase::open() {
    if (!hasEntries() || openMenu()) {
        return;
    }
    const auto& scheme = ThemeController::themeOf(this).colorScheme;
    auto* menu = new CommonPopupMenu(borderRadius_, this);
    for (int i = 0; i < entryCount(); ++i) {
        // The loop index travels as the row's value and returns through `selected`, where toInt()
        // recovers it: the third entry is sent as 2 and ends in chosen(2). An entry without a
        // colour takes the theme's at this moment, for icon and label alike.
        const EntryLook look = entryLook(i);
        const QColor color = look.color.value_or(scheme.onSurface);
        auto* item = new CommonPopupMenuItem(color, look.label, look.iconPath, i, color);
        // Qt does not run the mouse press and release handlers of a disabled widget, so such a row
        // cannot be tapped.
        item->setEnabled(look.enabled);
        menu->addItem(item);
    }
    connect(menu, &CommonPopupMenu::selected, this,
            [this](const QVariant& value) { chosen(value.toInt()); });
    connect(menu, &CommonPopupMenu::closed, this, [this] {
        update();
        tellExpandedChanged(this);
    });
    // A QPointer, which becomes null by itself when the menu is deleted. It is set before the menu
    // is shown so that openMenu() can find it from then on.
    menu_ = menu;
    menu->popupBelow(this);
    tellExpandedChanged(this);
    update();
}

void CommonPopupMenuButtonBase::paintEvent(QPaintEvent*) {
    if (!hasEntries()) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = ThemeController::themeOf(this).colorScheme;
    if (hovered_ || menu_ || hasFocus()) {
        QColor wash = scheme.onSurface;
        wash.setAlphaF(menu_ ? 0.1f : 0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawEllipse(QRectF(rect()).center(), kPopupSide / 2.0, kPopupSide / 2.0);
    }
    const QPointF c = QRectF(rect()).center();
    CommonSvg::paint(p, QRectF(c.x() - kIconSide / 2, c.y() - kIconSide / 2, kIconSide, kIconSide),
                     kThreeDots, scheme.onSurfaceVariant());
}

void CommonPopupMenuButtonBase::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void CommonPopupMenuButtonBase::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void CommonPopupMenuButtonBase::mousePressEvent(QMouseEvent* event) {
    // An ignored press would go on to the parent widget, and the release with it. Accepting it
    // keeps both here, where the release opens the menu.
    event->accept();
}

void CommonPopupMenuButtonBase::mouseReleaseEvent(QMouseEvent* event) {
    // Letting go outside the button cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        open();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void CommonPopupMenuButtonBase::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        open();
        // menu_ is null when open() had no entries to show. If a menu was already open, open()
        // leaves it and this moves its highlight back to the first enabled row.
        if (menu_) {
            menu_->highlightFirst();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}
