/*
 * Paints the rounded surface around a pop-over's content, works out its size and passes pointer
 * and size changes on to the owner. The content sits in body_, which is either a direct child or
 * the widget of a scroll area. Callers deal in the visible rectangle, while the widget itself is
 * kShadow larger on each side; resizeEvent and paintEvent take that rim off again. A layout
 * request in body_ travels through eventFilter to the owner's relayout.
 */
#include "common_widget/overlays/popover_card.h"

#include "common_widget/decor/elevation_shadow.h"
#include "common_widget/overlays/hover_popover.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kLightOutline = 0xFF979DD6;

} // namespace

PopoverCard::PopoverCard(HoverPopover* owner, QWidget* content, const QMargins& padding,
                         bool scrolls, QWidget* parent)
    : QWidget(parent), owner_(owner) {
    setObjectName(QStringLiteral("PopoverCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    body_ = new QWidget;
    body_->setObjectName(QStringLiteral("PopoverCardBody"));
    auto* layout = new QVBoxLayout(body_);
    layout->setContentsMargins(padding);
    layout->setSpacing(0);
    layout->addWidget(content);
    // A layout gives no room to a widget that was hidden explicitly, so such content would leave
    // the card empty without this.
    content->show();
    body_->installEventFilter(this);
    if (scrolls) {
        scroll_ = new QScrollArea(this);
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidgetResizable(true);
        scroll_->viewport()->setAutoFillBackground(false);
        scroll_->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        body_->setAutoFillBackground(false);
        scroll_->setWidget(body_);
    } else {
        body_->setParent(this);
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

// The width is settled first because wrapped content grows taller when narrowed. With a hint of
// 300x20 and a maxSize of 200x500, the width becomes 200; if the body needs 40 at that width the
// result is 200x40, and a maxHeight of 30 cuts it to 200x30. The inner std::max calls keep the
// upper bound of each clamp from falling below 0.
QSize PopoverCard::cardSizeFor(const QSize& maxSize, std::optional<int> maxHeight) const {
    const QSize hint = body_->sizeHint();
    const int width = std::clamp(hint.width(), 0, std::max(0, maxSize.width()));
    int height = body_->hasHeightForWidth() ? body_->heightForWidth(width) : hint.height();
    if (height < 0) {
        height = hint.height();
    }
    int limit = maxSize.height();
    if (maxHeight) {
        limit = std::min(limit, *maxHeight);
    }
    return {width, std::clamp(height, 0, std::max(0, limit))};
}

// A visible rectangle at (100, 50) of 200x40 makes a widget at (96, 46) of 208x48; cardGeometry
// reverses this.
void PopoverCard::setCardGeometry(const QRect& rect) {
    setGeometry(rect.adjusted(-kShadow, -kShadow, kShadow, kShadow));
}

QRect PopoverCard::cardGeometry() const {
    return geometry().adjusted(kShadow, kShadow, -kShadow, -kShadow);
}

void PopoverCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect inner = rect().adjusted(kShadow, kShadow, -kShadow, -kShadow);
    if (scroll_) {
        scroll_->setGeometry(inner);
    } else {
        body_->setGeometry(inner);
    }
}

void PopoverCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);

    // Elevation 4.
    paintElevationShadow(painter, card, kRadius, kShadow, 1, theme.isDark() ? 22 : 12);

    QPainterPath surface;
    // The half-pixel inset puts the 1 px outline on whole pixels instead of smearing it over two.
    surface.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(surface, theme.colorScheme.surface);
    const QColor outline = theme.isDark() ? theme.dividerColor : QColor::fromRgba(kLightOutline);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(surface);
}

void PopoverCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (owner_) {
        owner_->cardEntered();
    }
}

void PopoverCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (owner_) {
        owner_->cardLeft();
    }
}

bool PopoverCard::eventFilter(QObject* watched, QEvent* event) {
    // Content that changes size while shown: the owner sizes and places the card again.
    if (watched == body_ && event->type() == QEvent::LayoutRequest && owner_ && isVisible()) {
        // Queued, so the card is not resized while the layout request is still being delivered.
        // The card may be hidden or the owner gone by the time the call runs, hence the second
        // check.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (owner_ && isVisible()) {
                    owner_->relayout();
                }
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
