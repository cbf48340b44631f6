/*
 * Paints a card's surface, border and shadow around a CommonInkWell, to which the child and the
 * tap callback are passed on. The layout margins and cardRect are built from the same constants,
 * so changing one of these moves the content and the painted card together.
 */
#include "common_widget/decor/compact_list_card.h"

#include "common_widget/common_ink_well.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kCardRadius = 6;
constexpr qreal kBorderWidth = 1.5;
constexpr int kSpaceBelow = 10;
// Room at the sides for the shadow's blur.
constexpr int kShadowSide = 2;

} // namespace

CompactListCard::CompactListCard(QWidget* child, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), well_(new CommonInkWell(child, std::move(onTap))) {
    auto* layout = new QVBoxLayout(this);
    // The border sits inside the card; the well starts inside it.
    layout->setContentsMargins(kShadowSide + 1, 1, kShadowSide + 1, kSpaceBelow + 1);
    // The well was created without a parent; adding it to the layout makes it a child of this
    // card.
    layout->addWidget(well_);
    well_->setBorderRadius(kCardRadius);
    well_->setPadding(QMargins(8, 8, 8, 8));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void CompactListCard::setChild(QWidget* child) {
    well_->setChild(child);
}

QWidget* CompactListCard::child() const {
    return well_->child();
}

void CompactListCard::setOnTap(std::function<void()> onTap) {
    well_->setOnTap(std::move(onTap));
}

void CompactListCard::setBorderColor(const QColor& color) {
    borderColor_ = color;
    update();
}

QColor CompactListCard::effectiveBorderColor() const {
    return borderColor_.isValid() ? borderColor_ : appColors(this).subtleBorder;
}

QRect CompactListCard::cardRect() const {
    // A widget of 200 by 60 has its card at (2, 0) with a size of 196 by 50.
    return rect().adjusted(kShadowSide, 0, -kShadowSide, -kSpaceBelow);
}

void CompactListCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(cardRect());
    // A soft shadow (black 6 %, 2 px down, 4 px blur) as a few widening rings.
    for (int i = 0; i < 4; ++i) {
        // The filled shapes grow by 0, 0.75, 1.5 and 2.25 px and overlap, so their faint alphas
        // add up near the card and thin out towards the edge. With the 2 px shift the shadow
        // reaches 4.25 px below the card, within the space kept there.
        const qreal grow = i * 0.75;
        QPainterPath ring;
        ring.addRoundedRect(card.translated(0, 2).adjusted(-grow, -grow, grow, grow),
                            kCardRadius + grow, kCardRadius + grow);
        painter.fillPath(ring, QColor(0, 0, 0, 4));
    }
    QPainterPath body;
    // The stroke is centred on its path. Insetting the path by 0.75 and reducing its radius to
    // 5.25 puts the outer edge of the border on the card's edge, with a radius of 6.
    const qreal half = kBorderWidth / 2;
    body.addRoundedRect(card.adjusted(half, half, -half, -half), kCardRadius - half,
                        kCardRadius - half);
    // The surface comes after the shadow, which also fills the card's inside, and before the
    // border, whose inner half lies over it.
    painter.fillPath(body, ThemeController::themeOf(this).colorScheme.surface);
    painter.setPen(QPen(effectiveBorderColor(), kBorderWidth));
    painter.drawPath(body);
}
