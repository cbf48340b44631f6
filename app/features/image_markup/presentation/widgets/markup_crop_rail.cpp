/*
 * Builds the crop-mode controls once, then switches their actions and selection as the state
 * changes. A new state goes through apply, which calls watchSize when the image path differs and
 * ends in refreshActions; the pixel size, when it arrives, runs refreshActions again. Presses go
 * the other way, to the edit notifier, and show up here as new state. Scrolling the aspect list is
 * separate: the chevrons drive scrollBy, which moves the scroll bar on ticks from the container's
 * time source.
 */
#include "features/image_markup/presentation/widgets/markup_crop_rail.h"

#include "common_widget/common_svg.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "features/image_markup/presentation/widgets/markup_glass_pill.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "features/image_markup/presentation/widgets/markup_tool_rail.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"
#include "shared/theme/app_text_scale.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The scrolling cells, in display order: the wide ratios, the square, then the tall ones. The
// custom choice is not here because it sits outside the scroll area.
constexpr std::array<CropAspect, 7> kFixed{CropAspect::r3x2, CropAspect::r4x3, CropAspect::r5x4,
                                           CropAspect::r1x1, CropAspect::r2x3, CropAspect::r3x4,
                                           CropAspect::r4x5};

QString aspectLabel(CropAspect aspect, const QWidget* widget) {
    switch (aspect) {
    case CropAspect::custom:
        return AppLocalizations::orEnglish(widget).imageMarkupTexts().im_custom();
    case CropAspect::r3x2:
        return QStringLiteral("3:2");
    case CropAspect::r4x3:
        return QStringLiteral("4:3");
    case CropAspect::r5x4:
        return QStringLiteral("5:4");
    case CropAspect::r1x1:
        return QStringLiteral("1:1");
    case CropAspect::r2x3:
        return QStringLiteral("2:3");
    case CropAspect::r3x4:
        return QStringLiteral("3:4");
    case CropAspect::r4x5:
        return QStringLiteral("4:5");
    }
    return {};
}

// A small arrow pointing along the card: back (left or up) or forward (right or down).
class Chevron : public QAbstractButton {
public:
    Chevron(bool horizontal, bool forward, QWidget* parent)
        : QAbstractButton(parent), horizontal_(horizontal), forward_(forward) {
        setFixedSize(horizontal ? QSize(18, 40) : QSize(40, 18));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(markupAccent(this), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(rect()).center();
        const double s = 4;
        // The sign mirrors the arrow along its axis. With s = 4 a horizontal forward arrow has its
        // tip 2 px right of the centre and its ends 2 px left of it; a backward one swaps the two.
        const double d = forward_ ? 1 : -1;
        QPolygonF arrow;
        if (horizontal_) {
            arrow << QPointF(c.x() - d * s / 2, c.y() - s) << QPointF(c.x() + d * s / 2, c.y())
                  << QPointF(c.x() - d * s / 2, c.y() + s);
        } else {
            arrow << QPointF(c.x() - s, c.y() - d * s / 2) << QPointF(c.x(), c.y() + d * s / 2)
                  << QPointF(c.x() + s, c.y() - d * s / 2);
        }
        painter.drawPolyline(arrow);
    }

private:
    bool horizontal_;
    bool forward_;
};

} // namespace

MarkupAspectCell::MarkupAspectCell(CropAspect aspect, QWidget* parent)
    : QAbstractButton(parent), aspect_(aspect) {
    setFixedSize(40, 40);
    setFocusPolicy(Qt::NoFocus);
    const QString label = aspectLabel(aspect, this);
    setToolTip(label);
    setAccessibleName(label);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) {
            // Runs a copy, because the action changes the edit state and refreshActions may then
            // call setAction on this cell, which would destroy the function while it is still
            // running.
            const std::function<void()> action = action_;
            action();
        }
    });
    // Starts the cell disabled; it stays so until refreshActions gives it an action.
    setAction({});
}

void MarkupAspectCell::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

// An empty function disables the cell, resets the cursor and, through paintEvent, dims it, so the
// action alone decides whether the cell can be used.
void MarkupAspectCell::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setEnabled(static_cast<bool>(action_));
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void MarkupAspectCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!action_) {
        painter.setOpacity(0.4);
    }
    const QColor color = selected_ ? markupAccent(this) : markupOnSurfaceVariant(this);
    const QRectF box(13, 4, 14, 14);
    // The longer side fills the 14 px box and the other follows from the ratio: 3:2 gives 14 by
    // about 9.3, 2:3 gives about 9.3 by 14. The 0.7 inset is half the pen width, so the stroke
    // stays within that size. A choice without a ratio gets the glyph instead.
    if (const std::optional<double> shape = ratio(aspect_)) {
        const double w = *shape >= 1 ? box.width() : box.height() * *shape;
        const double h = *shape >= 1 ? box.width() / *shape : box.height();
        painter.setPen(QPen(color, 1.4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(box.center().x() - w / 2, box.center().y() - h / 2, w, h)
                                    .adjusted(0.7, 0.7, -0.7, -0.7),
                                1.5, 1.5);
    } else {
        CommonSvg::paint(painter, box, QStringLiteral("assets/svgs/markup_free_crop_icon.svg"),
                         color);
    }
    QFont font = this->font();
    font.setPixelSize(AppTextScale::scaled(9));
    font.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(color);
    // The ratios are short, but the translated custom label can be wider than 40 px, so the text
    // is elided to the cell.
    const QString text =
        painter.fontMetrics().elidedText(aspectLabel(aspect_, this), Qt::ElideRight, width());
    painter.drawText(QRectF(0, 21, width(), 16), Qt::AlignHCenter | Qt::AlignTop, text);
}

MarkupCropRail::MarkupCropRail(ProviderContainer& container, ImageMarkupEditorKey key,
                               bool horizontal, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), horizontal_(horizontal) {
    const ImageMarkupTexts& texts = AppLocalizations::orEnglish(this).imageMarkupTexts();
    const Qt::Orientation along = horizontal ? Qt::Horizontal : Qt::Vertical;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    MarkupCircleButton::Look backLook;
    backLook.svg = QStringLiteral("assets/svgs/markup_back_arrow.svg");
    backLook.diameter = 40;
    backLook.flat = horizontal;
    back_ = new MarkupCircleButton(backLook, this);
    back_->setLabel(texts.im_back());
    // Set once and never touched by refreshActions, so Back does not depend on the export flag or
    // on the image size being known.
    back_->setAction([this] { container_.read(imageEditNotifierProvider(key_)).closeCrop(); });

    auto* transform = new MarkupGlassPill(along, 24, 6, this);
    crop_ = new MarkupRailCell(QStringLiteral("assets/svgs/markup_crop_icon.svg"), 26, transform);
    crop_->setLabel(texts.im_crop());
    crop_->setActive(true);
    rotate_ =
        new MarkupRailCell(QStringLiteral("assets/svgs/markup_rotate_icon.svg"), 22, transform);
    rotate_->setLabel(texts.im_rotate());
    flip_ = new MarkupRailCell(QStringLiteral("assets/svgs/markup_flip_icon.svg"), 22, transform);
    flip_->setLabel(texts.im_flip());
    transform->box()->addWidget(crop_);
    transform->box()->addWidget(rotate_);
    transform->box()->addWidget(flip_);

    auto* card = new MarkupGlassPill(along, 24, 6, this);
    auto* custom = new MarkupAspectCell(CropAspect::custom, card);
    // The custom cell joins the same list as the fixed ones, so it gets the same selection and
    // action updates, yet it stays in view while the others scroll.
    aspects_.append(custom);
    card->box()->addWidget(custom, 0, Qt::AlignCenter);
    auto* divider = new QFrame(card);
    divider->setFrameShape(horizontal ? QFrame::VLine : QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(128,128,128,90);"));
    card->box()->addWidget(divider);
    auto* backChevron = new Chevron(horizontal, false, card);
    backChevron->setAccessibleName(texts.im_scroll_back());
    card->box()->addWidget(backChevron, 0, Qt::AlignCenter);
    list_ = new QScrollArea(card);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* cells = new QWidget;
    auto* cellBox =
        horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(cells)) : new QVBoxLayout(cells);
    cellBox->setContentsMargins(0, 0, 0, 0);
    cellBox->setSpacing(2);
    for (const CropAspect aspect : kFixed) {
        auto* cell = new MarkupAspectCell(aspect, cells);
        aspects_.append(cell);
        cellBox->addWidget(cell);
    }
    // The scroll area takes ownership of the parentless widget. It is handed over after its layout
    // is filled, so that it gets its full size.
    list_->setWidget(cells);
    if (horizontal) {
        list_->setFixedHeight(40);
    } else {
        // Seven 40 px cells with six 2 px gaps make 292 px, so a 190 px window leaves a scroll
        // range of 0 to 102.
        list_->setFixedSize(40, 190);
    }
    card->box()->addWidget(list_, horizontal ? 1 : 0);
    auto* forwardChevron = new Chevron(horizontal, true, card);
    forwardChevron->setAccessibleName(texts.im_scroll_forward());
    card->box()->addWidget(forwardChevron, 0, Qt::AlignCenter);
    connect(backChevron, &QAbstractButton::clicked, this, [this] { scrollBy(-kScrollStep); });
    connect(forwardChevron, &QAbstractButton::clicked, this, [this] { scrollBy(kScrollStep); });

    if (horizontal) {
        auto* top = new QHBoxLayout;
        top->addStretch(1);
        top->addWidget(back_);
        top->addWidget(transform);
        outer->addLayout(top);
        outer->addWidget(card);
    } else {
        outer->addWidget(back_, 0, Qt::AlignHCenter);
        outer->addWidget(transform, 0, Qt::AlignHCenter);
        outer->addWidget(card, 0, Qt::AlignHCenter);
    }

    listenSelected(
        container_, imageEditNotifierProvider(key_), this,
        [](const ImageEditState& state) {
            Shown shown;
            // Without a current image the path stays empty and editable stays false, so apply
            // hides the rail and refreshActions clears the actions.
            if (const ImageEditItem* item = state.current()) {
                shown.path = item->path;
                shown.editable = item->isEditable();
                shown.quarterTurns = item->quarterTurns;
                shown.aspect = item->cropAspect;
            }
            shown.exporting = state.isExporting;
            return shown;
        },
        [this](const Shown& shown) { apply(shown); });
}

MarkupCropRail::~MarkupCropRail() {
    // The tick callback uses this widget, so a running animation must not outlive it. An id of 0
    // means that none is running.
    if (animation_) {
        container_.timeSource().cancel(animation_);
    }
}

// Searches the custom cell and the fixed ones; the result is null for an aspect the rail does not
// offer.
MarkupAspectCell* MarkupCropRail::aspectCell(CropAspect aspect) const {
    for (MarkupAspectCell* cell : aspects_) {
        if (cell->aspect() == aspect) {
            return cell;
        }
    }
    return nullptr;
}

void MarkupCropRail::apply(const Shown& shown) {
    ++rebuilds_;
    // A missing size watch counts as a change too, so the first call starts one even if the path
    // compares equal to the default.
    const bool pathChanged = shown.path != shown_.path || !sizeWatch_;
    shown_ = shown;
    setVisible(shown.path.has_value());
    if (pathChanged) {
        // Forgets the old size before the new watch starts, so that rotate and the aspect choices
        // are not run with the previous image's proportions.
        pixelSize_.reset();
        if (shown.path) {
            watchSize(*shown.path);
        }
    }
    refreshActions();
}

void MarkupCropRail::watchSize(const QString& path) {
    // The watch object is the listener's context, so replacing it separates the new path's
    // subscription from the old one. On the first call it is null, and deleting null does nothing.
    delete sizeWatch_;
    sizeWatch_ = new QObject(this);
    container_.listen(
        imageDisplaySizeProvider(path), sizeWatch_,
        [this](const AsyncValue<QSizeF>& value) {
            const QSizeF* size = value.valueOrNull();
            // A size that comes together with an error counts as unknown, which leaves rotate and
            // the aspect cells without actions.
            pixelSize_ = size && !value.hasError() ? std::optional<QSizeF>(*size) : std::nullopt;
            refreshActions();
        },
        true);
}

// Recomputes the actions from shown_ and pixelSize_, so it must run after either of them changes.
// Repeated calls do no harm, as each one replaces the actions set before.
void MarkupCropRail::refreshActions() {
    imageAspect_.reset();
    if (pixelSize_ && pixelSize_->width() > 0 && pixelSize_->height() > 0) {
        // One or three quarter turns swap the sides: a 4000 by 3000 image has an aspect of about
        // 1.33 unturned and 0.75 after one turn. The check above keeps a zero side out of the
        // division.
        imageAspect_ = shown_.quarterTurns % 2 == 1 ? pixelSize_->height() / pixelSize_->width()
                                                    : pixelSize_->width() / pixelSize_->height();
    }
    const bool enabled = shown_.editable && !shown_.exporting;
    if (enabled && imageAspect_) {
        const double aspect = *imageAspect_;
        // The aspect is captured by value, so this action is right only for the current turn
        // count; the next state change installs a new one.
        rotate_->setAction(
            [this, aspect] { container_.read(imageEditNotifierProvider(key_)).rotate(aspect); });
    } else {
        rotate_->setAction({});
    }
    // Mirroring needs no proportions, so flip works even while the image size is still unknown.
    if (enabled) {
        flip_->setAction(
            [this] { container_.read(imageEditNotifierProvider(key_)).flipHorizontally(); });
    } else {
        flip_->setAction({});
    }
    for (MarkupAspectCell* cell : std::as_const(aspects_)) {
        cell->setSelected(cell->aspect() == shown_.aspect);
        if (enabled && imageAspect_) {
            const double aspect = *imageAspect_;
            cell->setAction([this, aspect, choice = cell->aspect()] {
                container_.read(imageEditNotifierProvider(key_)).setCropAspect(choice, aspect);
            });
        } else {
            cell->setAction({});
        }
    }
}

int MarkupCropRail::scrollValue() const {
    const QScrollBar* bar = horizontal_ ? list_->horizontalScrollBar() : list_->verticalScrollBar();
    return bar->value();
}

void MarkupCropRail::setScrollValue(int value) {
    QScrollBar* bar = horizontal_ ? list_->horizontalScrollBar() : list_->verticalScrollBar();
    bar->setValue(value);
}

void MarkupCropRail::scrollBy(int delta) {
    if (!list_->widget() || !list_->isVisible()) {
        return;
    }
    QScrollBar* bar = horizontal_ ? list_->horizontalScrollBar() : list_->verticalScrollBar();
    const int from = bar->value();
    // Near an end the step is shortened: in a range of 0 to 102, a step of 40 from 80 stops at
    // 102, not 120.
    const int target = std::clamp(from + delta, bar->minimum(), bar->maximum());
    // Stops the running animation first, so that two timers do not pull the bar to different
    // targets. The new step starts from where the bar is now: a press at 20 on the way to 40 aims
    // for 60.
    if (animation_) {
        container_.timeSource().cancel(animation_);
        animation_ = 0;
    }
    if (target == from) {
        return;
    }
    TimeSource& time = container_.timeSource();
    const std::int64_t start = time.elapsedMs();
    animation_ = time.periodic(16, this, [this, from, target, start] {
        TimeSource& clock = container_.timeSource();
        // Progress comes from elapsed time, not from counting ticks, so late ticks do not make the
        // scroll last longer. Halfway, at 90 ms, t is 0.5 and eased is 0.875, so a move from 0 to
        // 40 stands at 35.
        const double t =
            std::clamp(static_cast<double>(clock.elapsedMs() - start) / kScrollMs, 0.0, 1.0);
        // Ease out: fast first, settling on the target.
        const double eased = 1 - std::pow(1 - t, 3);
        setScrollValue(static_cast<int>(std::lround(from + (target - from) * eased)));
        if (t >= 1) {
            // At t = 1 the value set above is exactly the target. Clearing the id tells the next
            // press and the destructor that there is nothing left to cancel.
            clock.cancel(animation_);
            animation_ = 0;
        }
    });
}
