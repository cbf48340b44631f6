/*
 * Shows the pen colour as a strip of swatches ending in an arrow that folds or unfolds it. The
 * editor state is the single source: presses just call the notifier, and the listener copies the
 * open flag and the colour back and lays the strip out again. relayout computes the rectangles
 * that painting, hit testing and the size hint share, so these cannot drift apart.
 */
#include "features/image_markup/presentation/widgets/markup_color_rail.h"

#include "common_widget/common_svg.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace {

constexpr double kSelected = 25;
constexpr double kPlain = 18;
constexpr double kGap = 6;
constexpr double kPadding = 6;
constexpr double kChevronBox = 18;

} // namespace

QColor MarkupColorRail::checkColorOn(QRgb color) {
    return contrastOn(color);
}

MarkupColorRail::MarkupColorRail(ProviderContainer& container, ImageMarkupEditorKey key,
                                 bool horizontal, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), horizontal_(horizontal) {
    // Without tracking, moves arrive only while a button is held and the cursor would not follow a
    // hover.
    setMouseTracking(true);
    setAccessibleName(AppLocalizations::orEnglish(this).imageMarkupTexts().im_pen_colour());
    listenSelected(
        container_, imageEditNotifierProvider(key_), this,
        [](const ImageEditState& state) {
            // Just the two values the strip draws are selected from the state.
            return std::pair(state.isColorRailOpen, state.strokeColor);
        },
        [this](const std::pair<bool, QRgb>& shown) {
            ++rebuilds_;
            open_ = shown.first;
            pen_ = shown.second;
            relayout();
        });
}

// Works along one axis and swaps the coordinates for a vertical rail. Folded and horizontal, the
// swatch spans 6 to 31, the arrow starts at 37 and ends at 55, and the hint becomes 61 by 37.
void MarkupColorRail::relayout() {
    swatches_.clear();
    QList<QRgb> colors;
    if (open_) {
        colors = QList<QRgb>(kMarkupPalette.begin(), kMarkupPalette.end());
    } else {
        colors.append(pen_);
    }
    double along = kPadding;
    // The centre line allows for the largest swatch, so small and large ones line up on it.
    const double across = kPadding + kSelected / 2;
    for (const QRgb color : colors) {
        // The lone swatch of a folded rail counts as selected. In an open rail none is when the
        // pen colour is not in the palette.
        const bool selected = !open_ || color == pen_;
        const double side = selected ? kSelected : kPlain;
        const QPointF centre =
            horizontal_ ? QPointF(along + side / 2, across) : QPointF(across, along + side / 2);
        swatches_.append(
            {color, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), selected});
        // The gap is added after the last swatch too, which keeps the arrow apart from it.
        along += side + kGap;
    }
    chevron_ = horizontal_ ? QRectF(along, across - kChevronBox / 2, kChevronBox, kChevronBox)
                           : QRectF(across - kChevronBox / 2, along, kChevronBox, kChevronBox);
    updateGeometry();
    update();
}

// Derived from the arrow, the last item laid out, so it is right only after relayout, which calls
// updateGeometry for that reason.
QSize MarkupColorRail::sizeHint() const {
    const QRectF end = chevron_;
    const double across = 2 * kPadding + kSelected;
    if (horizontal_) {
        return {static_cast<int>(end.right() + kPadding), static_cast<int>(across)};
    }
    return {static_cast<int>(across), static_cast<int>(end.bottom() + kPadding)};
}

void MarkupColorRail::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = markupPaleTint(this);
    fill.setAlphaF(0.25);
    QColor border = markupAccent(this);
    border.setAlphaF(0.2);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    for (const Swatch& swatch : swatches_) {
        painter.setPen(QPen(markupOutlineVariant(this), 0.5));
        painter.setBrush(QColor::fromRgba(swatch.color));
        painter.drawEllipse(swatch.rect);
        if (swatch.selected) {
            const QPointF c = swatch.rect.center();
            CommonSvg::paint(painter, QRectF(c.x() - 7, c.y() - 7, 14, 14),
                             QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"),
                             checkColorOn(swatch.color));
        }
    }
    // A 16 px arrow: up while open, down while folded.
    const QPointF c = chevron_.center();
    QPainterPath arrow;
    const double s = 4;
    if (open_) {
        arrow.moveTo(c.x() - s, c.y() + s / 2);
        arrow.lineTo(c.x(), c.y() - s / 2);
        arrow.lineTo(c.x() + s, c.y() + s / 2);
    } else {
        arrow.moveTo(c.x() - s, c.y() - s / 2);
        arrow.lineTo(c.x(), c.y() + s / 2);
        arrow.lineTo(c.x() + s, c.y() - s / 2);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(markupAccent(this), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);
}

void MarkupColorRail::mouseMoveEvent(QMouseEvent* event) {
    bool over = chevron_.contains(event->position());
    for (const Swatch& swatch : swatches_) {
        over = over || swatch.rect.contains(event->position());
    }
    setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MarkupColorRail::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    ImageEditNotifier& notifier = container_.read(imageEditNotifierProvider(key_));
    // The arrow's target is 4 larger on each side, 26 by 26. With a gap of 6 it still ends 2 short
    // of the nearest swatch.
    if (chevron_.adjusted(-4, -4, 4, 4).contains(event->position())) {
        notifier.toggleColorRail();
        return;
    }
    for (const Swatch& swatch : swatches_) {
        // Tests the bounding square, so the corners outside the drawn circle count as well.
        if (swatch.rect.contains(event->position())) {
            // An open rail picks the colour; a folded one has just the current colour, so a press
            // on it unfolds the rail instead.
            if (open_) {
                notifier.setStrokeColor(swatch.color);
            } else {
                notifier.toggleColorRail();
            }
            // Leave the loop at once: a state change can run relayout, which clears the list being
            // walked.
            return;
        }
    }
}
