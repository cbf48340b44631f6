/*
 * Lets the user pick a stroke size from 1 to 10 on a track, with a bubble beside it showing the
 * number in the pen colour. A press or drag is turned into a level and sent to the notifier, not
 * drawn directly. The new state returns through the slider's listener, which stores it, passes it
 * to the track and repaints the bubble. SizeTrackPainter does the drawing from plain values, and
 * the track repaints when those values differ.
 */
#include "features/image_markup/presentation/widgets/markup_size_slider.h"

#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_glass_pill.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"
#include "shared/theme/app_text_scale.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Shared by the track and the bubble, so their outlines match in both themes.
QColor borderColorFor(const QWidget* widget) {
    return markupIsDark(widget) ? markupOutlineVariant(widget) : markupPaleTint(widget);
}

} // namespace

// Maps levels 1 to 10 onto the track. On a length of 180, level 4 lies at 60 horizontally but at
// 120 vertically, since y grows downwards and larger sizes sit at the top.
double SizeTrackPainter::knobOffset(int level, double length, bool horizontal) {
    const double t = (level - 1) / 9.0;
    return horizontal ? t * length : (1 - t) * length;
}

void SizeTrackPainter::paint(QPainter& painter, QSizeF size) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const double length = horizontal ? size.width() : size.height();
    const double centre = (horizontal ? size.height() : size.width()) / 2;
    const auto at = [&](double along) {
        return horizontal ? QPointF(along, centre) : QPointF(centre, along);
    };
    const double t = (level - 1) / 9.0;
    // The filled part is 8 pixels wide at level 1 and 16 at level 10.
    const double w = 8 + 8 * t;
    QPen pen(borderColor, 3, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(at(0), at(length));
    const QPointF knob = at(knobOffset(level, length, horizontal));
    // The fill begins at the level 1 end, which is the bottom of a vertical track.
    const QPointF start = horizontal ? at(0) : at(length);
    // The same line drawn one pixel wider first leaves a half-pixel border around the coloured
    // one; the knob below is built in the same way.
    pen.setWidthF(w + 1);
    painter.setPen(pen);
    painter.drawLine(start, knob);
    pen.setColor(QColor::fromRgba(penColor));
    pen.setWidthF(w);
    painter.setPen(pen);
    painter.drawLine(start, knob);
    painter.setPen(Qt::NoPen);
    painter.setBrush(borderColor);
    painter.drawEllipse(knob, 0.5 + w / 2, 0.5 + w / 2);
    painter.setBrush(QColor::fromRgba(penColor));
    painter.drawEllipse(knob, w / 2, w / 2);
}

// The reverse of knobOffset(), rounded to the nearest level. On a horizontal track of 180, x = 65
// gives 9 * t = 3.25, rounded to 3, so level 4.
std::optional<int> sizeLevelAt(QPointF point, double length, bool horizontal) {
    // Written as a negation so that NaN is refused too, before the division.
    if (!(length > 0)) {
        return std::nullopt;
    }
    const double raw = horizontal ? point.x() / length : 1 - point.y() / length;
    // A drag that runs past either end stays at level 1 or 10.
    const double t = std::clamp(raw, 0.0, 1.0);
    // std::round takes halves away from zero.
    return static_cast<int>(std::round(9 * t)) + 1;
}

MarkupSizeTrack::MarkupSizeTrack(ProviderContainer& container, ImageMarkupEditorKey key,
                                 bool horizontal, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)) {
    painter_.horizontal = horizontal;
    painter_.borderColor = borderColorFor(this);
    if (horizontal) {
        setFixedSize(kLength, kThickness);
    } else {
        setFixedSize(kThickness, kLength);
    }
    setCursor(Qt::PointingHandCursor);
}

// Works on a copy and compares it with the current painter, so setting the same values again
// causes no repaint.
void MarkupSizeTrack::show(int level, QRgb penColor) {
    SizeTrackPainter next = painter_;
    next.level = level;
    next.penColor = penColor;
    if (next.shouldRepaint(painter_)) {
        painter_ = next;
        update();
    }
}

void MarkupSizeTrack::paintEvent(QPaintEvent*) {
    ++repaints_;
    QPainter painter(this);
    painter_.paint(painter, size());
}

// Changes the shared state and leaves painter_ alone; the knob moves when the slider's listener
// calls show().
void MarkupSizeTrack::setFromPosition(QPointF point) {
    const double length = painter_.horizontal ? width() : height();
    if (const std::optional<int> level = sizeLevelAt(point, length, painter_.horizontal)) {
        container_.read(imageEditNotifierProvider(key_)).setStrokeSize(*level);
    }
}

void MarkupSizeTrack::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFromPosition(event->position());
    }
}

void MarkupSizeTrack::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports no single button of its own, so the set of held buttons is tested
    // instead.
    if (event->buttons() & Qt::LeftButton) {
        setFromPosition(event->position());
    }
}

void MarkupSizeTrack::changeEvent(QEvent* event) {
    // The border colour is stored in painter_ and would keep the old theme's value if it were not
    // read again here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        SizeTrackPainter next = painter_;
        next.borderColor = borderColorFor(this);
        if (next.shouldRepaint(painter_)) {
            painter_ = next;
            update();
        }
    }
    QWidget::changeEvent(event);
}

// Reads the level and colour from the slider at paint time, so the slider just calls update(). The
// pointer stays valid because the bubble remains inside the slider's widget tree, even after the
// pill's layout takes it over.
class MarkupSizeSlider::Bubble : public QWidget {
public:
    explicit Bubble(MarkupSizeSlider* slider) : QWidget(slider), slider_(slider) {
        setFixedSize(25, 25);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(borderColorFor(this), 0.5));
        painter.setBrush(QColor::fromRgba(slider_->penColor_));
        // Inset by half the 0.5 px pen, so the outline is not cut at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
        QFont font = this->font();
        font.setPixelSize(AppTextScale::scaled(12));
        font.setWeight(QFont::Medium);
        painter.setFont(font);
        painter.setPen(slider_->numberColor());
        painter.drawText(rect(), Qt::AlignCenter, QString::number(slider_->level_));
    }

private:
    MarkupSizeSlider* slider_;
};

MarkupSizeSlider::MarkupSizeSlider(ProviderContainer& container, ImageMarkupEditorKey key,
                                   bool horizontal, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pill = new MarkupGlassPill(horizontal ? Qt::Horizontal : Qt::Vertical, 20, 8, this);
    outer->addWidget(pill);
    bubble_ = new Bubble(this);
    track_ = new MarkupSizeTrack(container, key, horizontal, pill);
    pill->box()->setSpacing(10);
    pill->box()->addWidget(bubble_, 0, Qt::AlignCenter);
    pill->box()->addWidget(track_, 0, Qt::AlignCenter);
    const QString tip = AppLocalizations::orEnglish(this).imageMarkupTexts().im_pen_size();
    track_->setToolTip(tip);
    track_->setAccessibleName(tip);
    // Must follow the creation of the bubble and the track, as the callback runs once at the start
    // and uses both.
    listenSelected(
        container, imageEditNotifierProvider(key), this,
        [](const ImageEditState& state) { return std::pair(state.strokeSize, state.strokeColor); },
        [this](const std::pair<int, QRgb>& shown) {
            // Counts the size and colour pairs received, the first included; other state changes
            // do not raise it.
            ++rebuilds_;
            level_ = shown.first;
            penColor_ = shown.second;
            track_->show(level_, penColor_);
            bubble_->update();
        });
}

// Black on a light pen and white on a dark one, so the number stays readable on the bubble.
QColor MarkupSizeSlider::numberColor() const {
    return contrastOn(penColor_);
}
