/*
 * Shows a single copy entry in a frameless pop-up that paints its own rounded background and
 * border. The constructor builds the entry and fixes the minimum width, placeAt sizes and
 * positions the window, and showing it moves keyboard focus to the entry.
 */
#include "common_widget/delta_content/copy_menu_popup.h"

#include "common_widget/delta_content/link_copy_menu_item_body.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kCopyMenuPopupPadY = 4;
} // namespace

CopyMenuPopup::CopyMenuPopup(const QString& label, int minimumWidth, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    // Closing destroys the widget, so it must be created with new and pointers to it are invalid
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kCopyMenuPopupPadY, 0, kCopyMenuPopupPadY);
    column->setSpacing(0);
    entry_ = new LinkCopyMenuItemBody(label, this);
    column->addWidget(entry_);
    setMinimumWidth(std::max(minimumWidth, entry_->sizeHint().width()));
}

void CopyMenuPopup::placeAt(const QPoint& globalPos) {
    // The size has to be final before clamping, which uses width() and height().
    adjustSize();
    QPoint position = globalPos;
    if (const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow, when the pop-up is wider than the screen; it then starts at the left
        // edge.
        position.setX(
            std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - width())));
        position.setY(
            std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(position);
}

void CopyMenuPopup::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    entry_->setFocus(Qt::PopupFocusReason);
}

void CopyMenuPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CopyMenuPopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    painter.setBrush(colors.menuBg);
    painter.setPen(QPen(colors.menuBorder, 1));
    // The half-pixel inset centres the 1 px border on whole pixels, keeping it sharp and inside
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
