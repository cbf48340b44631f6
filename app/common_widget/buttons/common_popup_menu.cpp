#include "common_widget/buttons/common_popup_menu.h"

#include "common_widget/buttons/common_popup_menu_item.h"
#include "common_widget/dropdowns/popup_accessible.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kVerticalPadding = 8;
constexpr int kMinWidth = 112;
constexpr int kMaxWidth = 280;

// The 1-high rule between two items, in the menu border colour.
class MenuDivider : public QWidget {
public:
    explicit MenuDivider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), appColors(this).menuBorder);
    }
};

} // namespace

CommonPopupMenu::CommonPopupMenu(qreal borderRadius, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      radius_(borderRadius) {
    popup_accessible::install();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(1, kVerticalPadding, 1, kVerticalPadding);
    column_->setSpacing(0);
    column_->setSizeConstraint(QLayout::SetFixedSize);
}

void CommonPopupMenu::addItem(CommonPopupMenuItem* item) {
    if (!items_.isEmpty()) {
        column_->addWidget(new MenuDivider(this));
    }
    item->setParent(this);
    item->setMinimumWidth(kMinWidth);
    item->setMaximumWidth(kMaxWidth);
    column_->addWidget(item);
    items_.append(item);
    connect(item, &CommonPopupMenuItem::triggered, this, [this, item] { choose(item); });
    connect(item, &CommonPopupMenuItem::hovered, this,
            [this, item] { highlight(static_cast<int>(items_.indexOf(item))); });
}

void CommonPopupMenu::addHeader(const QString& text) {
    auto* header = new QLabel(text, this);
    header->setObjectName(QStringLiteral("popupMenuHeader"));
    QFont font = withTextStyle(header->font(), appTextTheme(header).captionBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    header->setFont(font);
    header->setContentsMargins(16, 6, 16, 6);
    column_->addWidget(header);
}

void CommonPopupMenu::popupAt(const QPoint& globalPos) {
    adjustSize();
    QPoint pos = globalPos;
    if (QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(pos);
    show();
    setFocus(Qt::PopupFocusReason);
}

void CommonPopupMenu::popupBelow(QWidget* anchor) {
    adjustSize();
    const QPoint bottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    const QPoint topRight = anchor->mapToGlobal(QPoint(anchor->width(), 0));
    QPoint pos(bottomRight.x() - width(), bottomRight.y());
    if (QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        if (pos.y() + height() > area.bottom() && topRight.y() - height() >= area.top()) {
            pos.setY(topRight.y() - height());
        }
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(pos);
    show();
    setFocus(Qt::PopupFocusReason);
}

void CommonPopupMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    p.fillPath(shape, colors.menuBg);
    p.setPen(QPen(colors.menuBorder, 1));
    p.drawPath(shape);
}

void CommonPopupMenu::keyPressEvent(QKeyEvent* event) {
    if (items_.isEmpty()) {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        highlight(nextEnabled(current_, 1));
        return;
    case Qt::Key_Up:
        highlight(nextEnabled(current_ < 0 ? int(items_.size()) : current_, -1));
        return;
    case Qt::Key_Home:
        highlight(nextEnabled(-1, 1));
        return;
    case Qt::Key_End:
        highlight(nextEnabled(int(items_.size()), -1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current_ >= 0) {
            choose(items_.at(current_));
        }
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

int CommonPopupMenu::nextEnabled(int from, int step) const {
    const int count = int(items_.size());
    for (int i = 1; i <= count; ++i) {
        const int index = ((from + step * i) % count + count) % count;
        if (items_.at(index)->isEnabled()) {
            return index;
        }
    }
    return -1;
}

void CommonPopupMenu::highlightFirst() {
    highlight(nextEnabled(-1, 1));
}

void CommonPopupMenu::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

void CommonPopupMenu::highlight(int index) {
    current_ = index;
    for (int i = 0; i < items_.size(); ++i) {
        items_.at(i)->setHighlighted(i == index);
    }
    // The focus follows the highlight, so screen readers read the item; its keys still come
    // here.
    if (index >= 0 && isVisible() && items_.at(index)->isEnabled()) {
        items_.at(index)->setFocus(Qt::OtherFocusReason);
    }
}

void CommonPopupMenu::choose(CommonPopupMenuItem* item) {
    if (!item->isEnabled()) {
        return;
    }
    const QVariant value = item->value();
    close();
    emit selected(value);
}
