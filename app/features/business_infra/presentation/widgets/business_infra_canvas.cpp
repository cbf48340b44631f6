/*
 * Shows business cards and the links between them on a canvas that can be panned and zoomed.
 * Cards, links, selection and link mode live in providers; the widget keeps the view transform, a
 * cache of drawn card nodes with their sizes, and the state of the current press. World
 * coordinates are card positions shifted by kWorldOrigin, and view_ maps them to the viewport.
 * View changes are shown at once through setView and published when a gesture or animation ends.
 * Mouse input and screen reader actions end in the same card methods.
 */
#include "features/business_infra/presentation/widgets/business_infra_canvas.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/views/no_data_widget.h"
#include "core/lifecycle/app_exit_requests.h"
#include "core/tour/app_showcase.h"
#include "core/tour/tour_ids.h"
#include "core/tour/tour_keys_provider.h"
#include "features/business_infra/presentation/providers/business_infra_providers.h"
#include "features/business_infra/presentation/sheets/business_card_form_side_sheet.h"
#include "features/business_infra/presentation/widgets/business_card_node.h"
#include "features/business_infra/presentation/widgets/business_infra_grid_painter.h"
#include "features/business_infra/presentation/widgets/business_infra_leave_guard.h"
#include "features/business_infra/presentation/widgets/business_infra_zoom_panel.h"
#include "features/business_infra/presentation/widgets/ownership_note_popover.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/business_infra_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// About 60 frames a second for the view animation and the flowing dashes.
constexpr int kBusinessCanvasFrameMs = 16;
constexpr int kDashPeriodMs = 1000;
// The wheel's rate: one notch (120) zooms by about 1.2.
constexpr double kWheelZoomPerNotch = 1.2;

// Zooming, fitting and applying a given view pass their scale through here, so those paths share
// the same limits.
double clampScale(double s) {
    return std::clamp(s, BusinessInfraCanvas::kMinScale, BusinessInfraCanvas::kMaxScale);
}

// Builds viewport = s * world + (tx, ty), with one scale for both axes and no rotation. Other
// methods rely on this when they read m11 as the scale.
QTransform viewOf(double s, double tx, double ty) {
    return QTransform(s, 0, 0, s, tx, ty);
}

// Starts fast and settles slowly: halfway through the time, 1 - 0.5³ gives 0.875 of the way.
double easeOutCubic(double t) {
    const double u = 1 - t;
    return 1 - u * u * u;
}

constexpr QRgb kCanvasOrange = 0xFFFF9800;
// Measured in viewport pixels, so the distance that separates a tap from a drag does not change
// with the zoom.
constexpr double kTapSlop = 4;
constexpr int kOverlayInset = 14;

// The orange pill while linking: "Connect mode — … (Esc to cancel)", one line.
class BusinessInfraHintPill final : public QWidget {
public:
    explicit BusinessInfraHintPill(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("businessInfraConnectHint"));
        // The pill lies over the canvas, so presses on it must fall through to the cards and
        // background below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(14, 6, 14, 6);
        row->setSpacing(8);
        row->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/link_icon.svg"), 16, 16, Qt::white));
        label_ = new QLabel(this);
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label_->setPalette(palette);
        row->addWidget(label_, 1);
        retranslate();
    }
    void retranslate() {
        const QString text =
            AppLocalizations::orEnglish(this).businessInfraTexts().business_infra_connect_hint();
        label_->setText(text);
        // The full sentence is kept as the accessible name, because the visible text may later be
        // cut short by fitTo.
        label_->setAccessibleName(text);
        QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextTheme().bodySmall);
        font.setWeight(QFont::DemiBold);
        label_->setFont(font);
    }
    // At most `width` wide, the text elided.
    void fitTo(int width) {
        const QString text =
            AppLocalizations::orEnglish(this).businessInfraTexts().business_infra_connect_hint();
        // The 28 is the left and right margins of 14 each; the 24 is the icon's 16 plus the
        // spacing of 8. A width of 300 leaves 248 for the text. If the margins or the icon change,
        // these numbers must follow.
        const int room = std::max(40, width - 28 - 24);
        label_->setText(label_->fontMetrics().elidedText(text, Qt::ElideRight, room));
        adjustSize();
        // The minimum text room of 40 or the layout can still make the pill wider than asked, so
        // the width is forced here.
        if (this->width() > width) {
            resize(width, height());
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kCanvasOrange));
        // A radius of half the height turns both ends into half circles.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    QLabel* label_ = nullptr;
};

// "Quick guide" and its three lines; no actions.
class BusinessInfraQuickGuide final : public QFrame {
public:
    explicit BusinessInfraQuickGuide(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("businessInfraQuickGuide"));
        const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
        const AppThemeData& theme = ThemeController::themeOf(this);
        const QColor muted = theme.colorScheme.onSurfaceVariant();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 8, 12, 8);
        column->setSpacing(4);
        // Builds one icon-and-text row. The widgets are created without a parent; they get the
        // guide as parent once the row joins its column layout. Only the heading row is bold and
        // has an accent icon.
        const auto line = [&](const QString& icon, const QString& text, bool bold) {
            auto* row = new QHBoxLayout;
            row->setSpacing(6);
            row->addWidget(new CommonSvg(icon, 13, 13, bold ? appColors(this).accent : muted));
            auto* label = new QLabel(text);
            QFont font = AppTheme::font(theme, AppTextTheme().caption);
            if (bold) {
                font.setWeight(QFont::Bold);
            }
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, muted);
            label->setPalette(palette);
            row->addWidget(label, 1);
            column->addLayout(row);
        };
        line(QStringLiteral("assets/svgs/info_icon.svg"), texts.business_infra_quick_guide(), true);
        line(QStringLiteral("assets/svgs/business_infra/move.svg"),
             texts.business_infra_guide_pan(), false);
        line(QStringLiteral("assets/svgs/business_infra/mouse.svg"),
             texts.business_infra_guide_zoom(), false);
        line(QStringLiteral("assets/svgs/business_infra/link.svg"),
             texts.business_infra_guide_link(), false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        QColor fill = theme.colorScheme.surface;
        // Slightly see-through, so cards and grid lines passing under the guide remain faintly
        // visible.
        fill.setAlphaF(0.92F);
        painter.setPen(QPen(appColors(this).divider, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

const QString kCardConnectAction = QStringLiteral("Connect");
const QString kCardEditAction = QStringLiteral("Edit");
const QString kCardDeleteAction = QStringLiteral("Delete");
const QString kCardNoteAction = QStringLiteral("Ownership note");

// One card on the canvas as screen readers see it: a list item named by the card's name,
// pressed as a tap, with the header's buttons as its other actions.
class BusinessCardAccessible final : public ActionablePaintedItemAccessible {
public:
    // Holds a position in the card list and not a card id. The id is looked up again at each call,
    // so after a card is removed the same item may stand for its successor, and an item past the
    // end of the list becomes invalid.
    BusinessCardAccessible(BusinessInfraCanvas* canvas, ProviderContainer& container, int slot)
        : ActionablePaintedItemAccessible(canvas), canvas_(canvas), container_(container),
          slot_(slot) {}

    bool isValid() const override { return canvas_ && !cardId().isEmpty(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        if (kind == QAccessible::Name) {
            const BusinessCardNode* node = canvas_->nodeOf(cardId());
            // An unnamed card still needs something to announce, hence the dash.
            return node && !node->card().name.isEmpty() ? node->card().name : QStringLiteral("—");
        }
        if (kind == QAccessible::Description) {
            const BusinessCardNode* node = canvas_->nodeOf(cardId());
            return node ? node->textLines().mid(1).join(QStringLiteral(", ")) : QString();
        }
        return {};
    }
    QRect rect() const override {
        return isValid() ? onScreen(canvas_->cardRectOnScreen(cardId()).toAlignedRect()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        // rect() is in global coordinates here, so it is moved back into the canvas's own
        // coordinates before the overlap test. A card panned out of the viewport is thus reported
        // as invisible, though it remains in the list.
        state.invisible =
            !isValid() || hostHidden() ||
            !canvas_->rect().intersects(rect().translated(-canvas_->mapToGlobal(QPoint(0, 0))));
        state.selectable = true;
        state.selected =
            isValid() &&
            container_.read(selectedBusinessCardIdsProvider).state().contains(cardId());
        return state;
    }
    QStringList actionNames() const override {
        return {pressAction(), kCardConnectAction, kCardEditAction, kCardDeleteAction,
                kCardNoteAction};
    }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        // The id is copied before acting, since an action such as deleting may change the list the
        // slot points into.
        const QString id = cardId();
        if (name == pressAction()) {
            canvas_->tapCard(id);
        } else if (name == kCardConnectAction) {
            canvas_->startLink(id);
        } else if (name == kCardEditAction) {
            canvas_->openEdit(id);
        } else if (name == kCardDeleteAction) {
            canvas_->deleteCard(id);
        } else if (name == kCardNoteAction) {
            canvas_->showNote(id);
        }
    }

private:
    // Returns an empty id when the canvas is gone or the slot is past the last card; isValid
    // builds on exactly this.
    QString cardId() const {
        if (!canvas_) {
            return {};
        }
        const QList<BusinessCard>& cards = container_.read(businessInfraProvider).state().cards;
        return slot_ < cards.size() ? cards.at(slot_).id : QString();
    }

    QPointer<BusinessInfraCanvas> canvas_;
    // A plain reference, so the container has to outlive the accessible objects; the canvas itself
    // is watched by a guarded pointer.
    ProviderContainer& container_;
    int slot_;
};

// The canvas: its cards first, then its child controls (zoom panel, hint, guide).
class BusinessInfraCanvasAccessible final : public PaintedItemsAccessible {
public:
    BusinessInfraCanvasAccessible(BusinessInfraCanvas* canvas, ProviderContainer& container)
        : PaintedItemsAccessible(canvas, QAccessible::List), container_(container) {}

    int cardCount() const {
        return int(container_.read(businessInfraProvider).state().cards.size());
    }
    int childCount() const override { return cardCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        const int cards = cardCount();
        if (index < cards) {
            return PaintedItemsAccessible::child(index);
        }
        // Indexes continue after the cards: with 3 cards, index 4 is the child widget at index 1.
        // indexOfChild does the reverse, and the two must stay in step.
        return QAccessibleWidget::child(index - cards);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int painted = PaintedItemsAccessible::indexOfChild(child);
        if (painted >= 0) {
            return painted;
        }
        const int widget = QAccessibleWidget::indexOfChild(child);
        // A widget that is not a child must stay -1; adding the card count to it would produce a
        // valid-looking index.
        return widget < 0 ? -1 : widget + cardCount();
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        // The cast holds because the factory below creates this interface for a
        // BusinessInfraCanvas only.
        return new BusinessCardAccessible(static_cast<BusinessInfraCanvas*>(widget()), container_,
                                          slot);
    }

private:
    ProviderContainer& container_;
};

QAccessibleInterface* businessInfraCanvasFactory(const QString& className, QObject* object) {
    // Qt offers objects of other classes to this factory too. Returning null for them lets Qt go
    // on to the next factory.
    if (className == QLatin1String("BusinessInfraCanvas") && object && object->isWidgetType()) {
        auto* canvas = static_cast<BusinessInfraCanvas*>(object);
        return new BusinessInfraCanvasAccessible(canvas, canvas->container());
    }
    return nullptr;
}

} // namespace

// Creates the overlays first, because the listeners, the first sync and the layout all use them.
// The listeners then keep nodes, overlays and cursor in step with the providers: a card change
// syncs the nodes, a change of link mode or link source refreshes hint and cursor, and a selection
// change only repaints.
BusinessInfraCanvas::BusinessInfraCanvas(ProviderContainer& container, TimeSource& time,
                                         QWidget* parent)
    : QWidget(parent), container_(container), time_(time), view_(defaultView()) {
    setObjectName(QStringLiteral("businessInfraCanvas"));
    // Without tracking, Qt sends moves only while a button is down, and neither the hover
    // highlight nor the cursor over a card's parts would follow the pointer.
    setMouseTracking(true);
    // Tells Qt not to clear the background first, so paintEvent has to fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    panel_ = new BusinessInfraZoomPanel({.onZoomIn = [this] { zoomBy(kZoomStep); },
                                         .onZoomOut = [this] { zoomBy(1 / kZoomStep); },
                                         .onFit = [this] { fitView(); },
                                         .onReset = [this] { resetView(); }},
                                        this);
    // The zoom panel is the tour's step "zoom_controls" where the tour has its texts and key.
    panelHost_ = markTourStep(AppLocalizations::orEnglish(this),
                              container_.read(tourKeysProvider(tour_ids::kBusinessInfra)),
                              tour_ids::kBusinessInfra, QStringLiteral("zoom_controls"), panel_);
    panelHost_->setParent(this);
    // The static initialiser runs once per process, so further canvases do not install the factory
    // again.
    static const bool accessible = [] {
        QAccessible::installFactory(businessInfraCanvasFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    const BusinessInfraTexts& texts = AppLocalizations::orEnglish(this).businessInfraTexts();
    setAccessibleName(texts.business_infra_title());
    noData_ = new NoDataWidget(texts.business_infra_no_data(), 18, 14, this);
    // This widget covers the whole canvas when it is shown; letting the mouse through keeps
    // panning and tapping possible on an empty canvas.
    noData_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_ = new BusinessInfraHintPill(this);
    legend_ = new BusinessInfraQuickGuide(this);
    container_.listen(businessInfraProvider, this, [this] {
        syncNodes();
        // Every drag step changes the state: the overlays follow only the empty canvas.
        const bool empty = container_.read(businessInfraProvider).state().cards.isEmpty();
        // isVisibleTo ignores whether the canvas itself is shown. Plain isVisible would be false
        // on a hidden canvas and make this comparison wrong there.
        if (empty != noData_->isVisibleTo(this)) {
            refreshOverlays();
        }
        update();
    });
    container_.listen(businessConnectModeProvider, this, [this] {
        updateCursor();
        refreshOverlays();
        update();
    });
    container_.listen(businessLinkSourceProvider, this, [this] {
        updateCursor();
        refreshOverlays();
        update();
    });
    container_.listen(selectedBusinessCardIdsProvider, this, [this] { update(); });
    AppExitRequests::join(this, [this] { return onExitRequested(); });
    openForm_ = [this](const BusinessCard& card, bool isCreate) {
        QCoro::Task<void> shown = BusinessCardFormSideSheet::open(this, container_, card, isCreate);
        Q_UNUSED(shown);
    };
    syncNodes();
    refreshOverlays();
    updateCursor();
    // Every new canvas starts at the default view and overwrites whatever was stored.
    time_.singleShot(0, this, [this] { publishTransform(); });
}

BusinessInfraCanvas::~BusinessInfraCanvas() {
    // The timers belong to the time source and their callbacks use this widget, so both are
    // cancelled before its members go away.
    stopAnimation();
    if (dashTimer_ != 0) {
        time_.cancel(dashTimer_);
    }
}

// The pan values refer to card coordinates, the transform to world coordinates, so the shifted
// origin is taken out here. For example, with an origin of 1000, a scale of 0.5 and a pan of 40,
// the offset is 40 - 500 = -460, and card position 0 lands at 0.5 * 1000 - 460 = 40.
QTransform BusinessInfraCanvas::defaultView() {
    const BusinessInfraCanvasTransform view;
    return viewOf(view.scale, view.panX - kWorldOrigin * view.scale,
                  view.panY - kWorldOrigin * view.scale);
}

// The inverse of the conversion in defaultView and applyTransform: the published pan is the
// viewport position of card coordinate (0, 0). All three must use the same origin term, or a view
// that is published and applied again would jump.
BusinessInfraCanvasTransform BusinessInfraCanvas::publishedView() const {
    const double s = std::max(std::abs(view_.m11()), std::abs(view_.m22()));
    return {s, view_.dx() + kWorldOrigin * s, view_.dy() + kWorldOrigin * s};
}

void BusinessInfraCanvas::publishTransform() {
    container_.read(businessInfraViewTransformProvider).set(publishedView());
}

void BusinessInfraCanvas::applyTransform(const BusinessInfraCanvasTransform& view) {
    // A running animation would overwrite the applied view on its next tick.
    stopAnimation();
    const double s = clampScale(view.scale);
    setView(viewOf(s, view.panX - kWorldOrigin * s, view.panY - kWorldOrigin * s));
    // Published after the clamp, so readers get the scale that is really in use and not the one
    // requested.
    publishTransform();
}

// The single place that replaces the view after construction; it also updates the zoom panel's
// scale and repaints. It does not publish, so callers that finish a change must call
// publishTransform themselves.
void BusinessInfraCanvas::setView(const QTransform& view) {
    view_ = view;
    panel_->setScale(view_.m11());
    update();
}

// Zooms about the middle of the viewport, since a button press has no pointer position of its own
// on the canvas.
void BusinessInfraCanvas::zoomBy(double factor) {
    const QPointF centre(viewportSize_.width() / 2, viewportSize_.height() / 2);
    zoomAbout(centre, factor, true);
}

void BusinessInfraCanvas::zoomAbout(QPointF anchor, double factor, bool animated) {
    const double s = view_.m11();
    const double next = clampScale(factor * s);
    // At a scale limit nothing would change, so no animation is started and the view does not
    // drift.
    if (next == s) {
        return;
    }
    const double k = next / s;
    // Scales the distance between anchor and offset, which keeps the world point under the anchor
    // in place. With scale 1, offset 100, anchor 300 and factor 1.2 the new offset is 300 + (100 -
    // 300) * 1.2 = 60; world point 200 was at 300 and is again at 200 * 1.2 + 60 = 300.
    const QTransform target = viewOf(next, anchor.x() + (view_.dx() - anchor.x()) * k,
                                     anchor.y() + (view_.dy() - anchor.y()) * k);
    if (animated) {
        animateViewTo(target);
    } else {
        setView(target);
    }
}

void BusinessInfraCanvas::zoomTo100() {
    const double s = view_.m11();
    if (s != 1.0) {
        // The factor is relative to the current scale, so its reciprocal leads to 1.
        zoomBy(1.0 / s);
    }
}

void BusinessInfraCanvas::resetView() {
    animateViewTo(defaultView());
}

void BusinessInfraCanvas::fitView() {
    const QList<BusinessCard>& cards = container_.read(businessInfraProvider).state().cards;
    const double aw = viewportSize_.width() - 2 * kFitMargin;
    const double ah = viewportSize_.height() - 2 * kFitMargin;
    // With no cards there is no box to fit, and in a viewport smaller than its margins the scale
    // would be zero or negative. Both cases fall back to the default view.
    if (cards.isEmpty() || viewportSize_.isEmpty() || aw <= 0 || ah <= 0) {
        resetView();
        return;
    }
    QRectF box;
    const auto all = rects(cards);
    for (const QRectF& rect : *all) {
        // The first rectangle replaces the null box. Uniting with an explicit rectangle at (0, 0)
        // instead could stretch the result towards the world's corner.
        box = box.isNull() ? rect : box.united(rect);
    }
    // The tighter axis decides. For a free area of 800 by 600 and a box of 1000 by 500 the scale
    // is min(0.8, 1.2) = 0.8, if the limits allow it. The box then fills the width, and the 200
    // pixels left in height are split evenly above and below.
    const double s = clampScale(std::min(aw / box.width(), ah / box.height()));
    const double left = kFitMargin + (aw - box.width() * s) / 2;
    const double top = kFitMargin + (ah - box.height() * s) / 2;
    // Subtracting the scaled box corner puts that corner at the computed left and top in the
    // viewport.
    animateViewTo(viewOf(s, left - box.left() * s, top - box.top() * s));
}

void BusinessInfraCanvas::animateViewTo(const QTransform& target) {
    // Starting from the current view lets a new target take over in mid-flight without a jump. The
    // clock restarts and a timer that is already running is reused, so there is never a second
    // one.
    animationStart_ = view_;
    animationEnd_ = target;
    animationStartedMs_ = time_.elapsedMs();
    if (animationTimer_ == 0) {
        animationTimer_ =
            time_.periodic(kBusinessCanvasFrameMs, this, [this] { onZoomAnimTick(); });
    }
}

void BusinessInfraCanvas::onZoomAnimTick() {
    // Progress comes from elapsed time and not from counted ticks, so late frames shorten the
    // number of steps but not the duration.
    const double t = std::clamp(
        static_cast<double>(time_.elapsedMs() - animationStartedMs_) / kAnimationMs, 0.0, 1.0);
    if (t >= 1.0) {
        stopAnimation();
        // The last step sets the exact target, free of rounding from the interpolation, and only
        // then is the view published. Intermediate frames are not published.
        setView(animationEnd_);
        publishTransform();
        return;
    }
    const double e = easeOutCubic(t);
    const auto lerp = [e](double a, double b) { return a + (b - a) * e; };
    // Scale and offsets use the same eased fraction. This keeps the anchor of a zoom fixed during
    // the whole animation and not just at its end; easing them separately would make the content
    // swing.
    setView(viewOf(lerp(animationStart_.m11(), animationEnd_.m11()),
                   lerp(animationStart_.dx(), animationEnd_.dx()),
                   lerp(animationStart_.dy(), animationEnd_.dy())));
}

// Leaves the view where it is and publishes nothing. An id of 0 means no timer, so calling it
// twice does no harm.
void BusinessInfraCanvas::stopAnimation() {
    if (animationTimer_ != 0) {
        time_.cancel(animationTimer_);
        animationTimer_ = 0;
    }
}

// Gives world rectangles for fitting and for the links. A card whose size has not been stored yet
// uses kDefaultCardSize, the same fallback as in cardAt.
std::shared_ptr<const BusinessCardRects>
BusinessInfraCanvas::rects(const QList<BusinessCard>& cards) const {
    auto map = std::make_shared<BusinessCardRects>();
    map->reserve(cards.size());
    for (const BusinessCard& card : cards) {
        const QSizeF size = cardSizes_.value(card.id, kDefaultCardSize);
        map->insert(card.id, QRectF(card.position + QPointF(kWorldOrigin, kWorldOrigin), size));
    }
    return map;
}

void BusinessInfraCanvas::setCardSizes(QHash<QString, QSizeF> sizes) {
    cardSizes_ = std::move(sizes);
    update();
}

double BusinessInfraCanvas::dashPhase() const {
    // Derived from the clock, so no counter has to be kept: 2350 ms gives 350 / 1000 = 0.35. The
    // value wraps to 0 before reaching 1.
    return static_cast<double>(time_.elapsedMs() % kDashPeriodMs) / kDashPeriodMs;
}

void BusinessInfraCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.setTransform(view_);
    const QColor base = theme.colorScheme.onSurfaceVariant();
    BusinessInfraGridPainter(view_, viewportSize_,
                             BusinessInfraGridPainter::dotColorFor(base, theme.isDark()),
                             BusinessInfraGridPainter::lineColorFor(base))
        .paint(painter);
    // Must come before rects below: the sync can store new card sizes, and the links would
    // otherwise be drawn to the old edges for this frame.
    syncNodes();
    const BusinessInfraState& canvas = container_.read(businessInfraProvider).state();
    const std::optional<QString> source = container_.read(businessLinkSourceProvider).state();
    BusinessConnectionPaint links;
    links.connections = canvas.connections;
    links.rects = rects(canvas.cards);
    links.dashPhase = dashPhase();
    links.linkColor = appColors(this).accent;
    links.linkSourceId = source;
    links.hoveredId = hoveredConnectionId_;
    links.pointer = pointerWorld_;
    // Links are painted before the cards, so the cards cover them where they overlap.
    BusinessConnectionPainter(std::move(links)).paint(painter);

    const QSet<QString>& selected = container_.read(selectedBusinessCardIdsProvider).state();
    // The viewport is mapped back into world coordinates once, so each card can be tested cheaply
    // and those outside are not drawn.
    const QRectF visible = view_.inverted().mapRect(QRectF(rect()));
    for (const BusinessCard& card : canvas.cards) {
        const auto found = nodes_.constFind(card.id);
        if (found == nodes_.constEnd()) {
            continue;
        }
        const BusinessCardNode& node = **found;
        // The position is read from the state and not from the node, because syncNodes keeps a
        // node when only its card's position has changed.
        const QPointF at = card.position + QPointF(kWorldOrigin, kWorldOrigin);
        if (!visible.intersects(QRectF(at, node.size()))) {
            continue;
        }
        // Save and restore confine the translation to this card; without them the offsets would
        // add up from card to card.
        painter.save();
        painter.translate(at);
        node.paintCached(painter, selected.contains(card.id), source == card.id,
                         hoveredCard_ == card.id);
        painter.restore();
    }
    // Border and focus ring belong to the widget and not to the world, so they are drawn without
    // the view and last, over any card that reaches the edge.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(appColors(this).divider, 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (hasFocus()) {
        painter.setPen(QPen(appColors(this).accent, 1.5));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
}

// Brings the node cache in line with the card list: unchanged cards keep their node, changed or
// new ones get a fresh one, and nodes of removed cards are dropped. It runs inside paintEvent as
// well, so it does not request a repaint itself; callers outside painting do that where needed.
void BusinessInfraCanvas::syncNodes() {
    const AppLocalizations& l10n = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QString look =
        l10n.localeName() + (theme.isDark() ? QStringLiteral(":dark") : QStringLiteral(":light"));
    // Language and light or dark theme are part of a node's drawing, so a change in either drops
    // the nodes. Clearing reported_ as well makes the rebuilt nodes report their sizes again.
    if (look != nodesLook_) {
        nodes_.clear();
        reported_.clear();
        nodesLook_ = look;
    }
    const QList<BusinessCard>& cards = container_.read(businessInfraProvider).state().cards;
    std::optional<BusinessCardLook> cardLook;
    QHash<QString, std::shared_ptr<BusinessCardNode>> kept;
    kept.reserve(cards.size());
    bool resized = false;
    QHash<QString, QSizeF> sizes = cardSizes_;
    for (const BusinessCard& card : cards) {
        std::shared_ptr<BusinessCardNode> node = nodes_.value(card.id);
        if (node) {
            BusinessCard moved = node->card();
            // The position is equalised before comparing, so moving a card does not count as a
            // change. Otherwise each drag step would rebuild the node.
            moved.position = card.position;
            if (!(moved == card)) {
                node.reset();
            }
        }
        if (!node) {
            // Created at most once per sync and only if some node has to be built, so the usual
            // sync without changes does not pay for it.
            if (!cardLook) {
                cardLook = BusinessCardLook::of(theme);
            }
            node = std::make_shared<BusinessCardNode>(card, l10n.businessInfraTexts(), *cardLook);
        }
        // A node reports its size when it differs from what it reported last; the stored
        // size is what fitting and the links use.
        if (reported_.value(card.id) != node->size()) {
            reported_.insert(card.id, node->size());
            sizes.insert(card.id, node->size());
            resized = true;
        }
        kept.insert(card.id, std::move(node));
    }
    // Swapping in the new map is what removes the nodes of cards that are no longer listed.
    nodes_ = std::move(kept);
    if (resized) {
        cardSizes_ = std::move(sizes);
    }
}

// Syncs first, so the answer matches the current state even between paints. The pointer is owned
// by the cache and lasts only until a sync replaces or drops that card, so it should not be
// stored.
const BusinessCardNode* BusinessInfraCanvas::nodeOf(const QString& cardId) {
    syncNodes();
    const auto found = nodes_.constFind(cardId);
    return found == nodes_.constEnd() ? nullptr : found->get();
}

// The result is in the canvas's viewport coordinates; the accessible item converts it to global
// ones. An unknown card gives an empty rectangle.
QRectF BusinessInfraCanvas::cardRectOnScreen(const QString& cardId) {
    const BusinessCardNode* node = nodeOf(cardId);
    if (!node) {
        return {};
    }
    for (const BusinessCard& card : container_.read(businessInfraProvider).state().cards) {
        if (card.id == cardId) {
            return view_.mapRect(
                QRectF(card.position + QPointF(kWorldOrigin, kWorldOrigin), node->size()));
        }
    }
    return {};
}

std::optional<QString> BusinessInfraCanvas::cardAt(QPointF viewportPoint) const {
    // Testing in world coordinates lets the card rectangles be used as they are, whatever the
    // zoom.
    const QPointF world = view_.inverted().map(viewportPoint);
    const QList<BusinessCard>& cards = container_.read(businessInfraProvider).state().cards;
    // Later cards lie on top.
    for (auto it = cards.crbegin(); it != cards.crend(); ++it) {
        const QSizeF size = cardSizes_.value(it->id, kDefaultCardSize);
        if (QRectF(it->position + QPointF(kWorldOrigin, kWorldOrigin), size).contains(world)) {
            return it->id;
        }
    }
    return std::nullopt;
}

QWidget* BusinessInfraCanvas::connectHint() const {
    return hint_;
}

void BusinessInfraCanvas::refreshOverlays() {
    const bool empty = container_.read(businessInfraProvider).state().cards.isEmpty();
    noData_->setVisible(empty);
    const bool linking = container_.read(businessConnectModeProvider).state() ||
                         container_.read(businessLinkSourceProvider).state().has_value();
    // The hint shows for either state: connect mode switched on, or a source card already chosen.
    hint_->setVisible(linking);
    layoutOverlays();
}

// Sizes are settled before positions, since the right-aligned, bottom-aligned and centred overlays
// are placed from their own width and height. The raise calls at the end fix the stacking, with
// the hint on top and the empty-canvas text at the bottom.
void BusinessInfraCanvas::layoutOverlays() {
    panel_->adjustSize();
    panelHost_->resize(panel_->size());
    panelHost_->move(width() - kPanelInset - panelHost_->width(),
                     height() - kPanelInset - panelHost_->height());
    legend_->adjustSize();
    legend_->move(kOverlayInset, height() - kOverlayInset - legend_->height());
    // The cast relies on the constructor, which creates hint_ as this type. The lower bound of 80
    // keeps a usable pill when the canvas is very narrow.
    static_cast<BusinessInfraHintPill*>(hint_)->fitTo(std::max(80, width() - 2 * kOverlayInset));
    hint_->move((width() - hint_->width()) / 2, 10);
    noData_->setGeometry(rect());
    noData_->lower();
    panelHost_->raise();
    legend_->raise();
    hint_->raise();
}

void BusinessInfraCanvas::resizeEvent(QResizeEvent*) {
    // Fitting, button zoom and the grid use this stored size, so it is updated before anything
    // else here.
    viewportSize_ = size();
    layoutOverlays();
}

void BusinessInfraCanvas::showEvent(QShowEvent*) {
    // The keyboard map works from the first show without a click first.
    if (!focusTaken_) {
        focusTaken_ = true;
        setFocus(Qt::OtherFocusReason);
    }
    if (dashTimer_ == 0) {
        // Repaints continuously so that the dashes flow; the phase itself is computed from the
        // clock while painting. The timer runs only between show and hide.
        dashTimer_ = time_.periodic(kBusinessCanvasFrameMs, this, [this] { update(); });
    }
}

void BusinessInfraCanvas::hideEvent(QHideEvent*) {
    if (dashTimer_ != 0) {
        time_.cancel(dashTimer_);
        dashTimer_ = 0;
    }
    // A hidden canvas can no longer rely on getting the release, so a drag in progress is ended
    // here.
    onCardDragEnd();
}

void BusinessInfraCanvas::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        nodes_.clear();
        // An emptied key differs from any real one, so the next sync also clears reported_. The
        // key alone would miss changes such as a new style under the same theme.
        nodesLook_.clear();
        update();
    }
    QWidget::changeEvent(event);
}

// Stops the animation first, because its next tick would overwrite what the gesture does to the
// view.
void BusinessInfraCanvas::beginGesture() {
    stopAnimation();
    interacting_ = true;
    updateCursor();
}

void BusinessInfraCanvas::endGesture() {
    interacting_ = false;
    updateCursor();
    // Moves within a gesture only call setView; the finished view is published once here.
    publishTransform();
}

void BusinessInfraCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressAt_ = event->position();
    lastMove_ = event->position();
    pressMoved_ = false;
    // The card is settled at press time and remembered by id, so the release acts on the card that
    // was pressed, even if the pointer has since moved slightly.
    pressCard_ = cardAt(event->position());
    if (pressCard_) {
        const BusinessCardNode* node = nodeOf(*pressCard_);
        const QRectF onScreen = cardRectOnScreen(*pressCard_);
        // Both points are mapped back before subtracting, which gives an offset inside the card
        // free of zoom. At scale 2, a press 30 pixels right of the card's edge is 15 units inside
        // it.
        const QPointF local =
            view_.inverted().map(event->position()) - view_.inverted().map(onScreen.topLeft());
        pressPart_ = node ? int(node->hit(local)) : int(BusinessCardNode::Part::body);
        return;
    }
    // A press on empty background starts a pan at once; whether it was really a tap is decided on
    // release.
    panFrom_ = event->position();
    beginGesture();
}

void BusinessInfraCanvas::mouseMoveEvent(QMouseEvent* event) {
    onPointerAt(event->position());
    if (pressCard_ && (event->buttons() & Qt::LeftButton)) {
        if (!pressMoved_ && QLineF(pressAt_, event->position()).length() > kTapSlop) {
            pressMoved_ = true;
            // Only the header drags the card. A press that moves on another part neither drags nor
            // pans, and its release does nothing.
            if (pressPart_ == int(BusinessCardNode::Part::header)) {
                onCardDragStart(*pressCard_);
                updateCursor();
            }
        }
        if (!dragOrigins_.isEmpty()) {
            // Viewport pixels become world units: 10 pixels at scale 0.5 move the card by 20, so
            // it stays under the pointer.
            const QPointF delta = (event->position() - lastMove_) / view_.m11();
            onCardDragBy(delta);
        }
        lastMove_ = event->position();
        return;
    }
    if (!panFrom_) {
        setHoveredCard(cardAt(event->position()));
        updateCursor();
        return;
    }
    if (QLineF(pressAt_, event->position()).length() > kTapSlop) {
        // The slop only decides whether the release counts as a tap; the pan itself follows even
        // the smallest movement. Once set, the flag stays set, so returning to the start point
        // does not make it a tap again.
        pressMoved_ = true;
    }
    // Panning has no bounds: the world may leave the viewport entirely.
    const QPointF delta = event->position() - *panFrom_;
    panFrom_ = event->position();
    setView(viewOf(view_.m11(), view_.dx() + delta.x(), view_.dy() + delta.y()));
}

void BusinessInfraCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (pressCard_) {
        const QString id = *pressCard_;
        const bool moved = pressMoved_;
        const auto part = BusinessCardNode::Part(pressPart_);
        // The press is cleared before any action runs, so whatever the action opens or changes
        // does not meet a press that is still pending. That is why id, moved and part are copied
        // first.
        pressCard_.reset();
        // A finished drag returns here, so dropping a card never also opens, links or selects it.
        if (!dragOrigins_.isEmpty()) {
            onCardDragEnd();
            updateCursor();
            return;
        }
        if (moved) {
            return;
        }
        switch (part) {
        case BusinessCardNode::Part::connect:
            startLink(id);
            break;
        case BusinessCardNode::Part::edit:
            openEdit(id);
            break;
        case BusinessCardNode::Part::remove:
            deleteCard(id);
            break;
        case BusinessCardNode::Part::note:
            showNote(id);
            break;
        // The remaining parts, header and body among them, count as a tap on the card.
        default:
            tapCard(id);
            break;
        }
        return;
    }
    if (!panFrom_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    panFrom_.reset();
    const bool tap = !pressMoved_;
    endGesture();
    if (tap) {
        // The tap is passed on in world coordinates, so it can be compared directly with card and
        // link rectangles.
        onCanvasTap(view_.inverted().map(event->position()));
    }
}

void BusinessInfraCanvas::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    // A purely horizontal wheel movement has no vertical part and must not stop an animation or
    // publish a view.
    if (notches == 0) {
        return;
    }
    beginGesture();
    // The power makes small steps add up correctly: two notches give 1.2² = 1.44, and a quarter
    // notch from a fine wheel about 1.047. The pointer is the anchor, and the change is immediate
    // because each event is a complete gesture of its own.
    zoomAbout(event->position(), std::pow(kWheelZoomPerNotch, notches), false);
    endGesture();
    event->accept();
}

bool BusinessInfraCanvas::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            beginGesture();
            return true;
        case Qt::ZoomNativeGesture:
            // The gesture delivers the change since the previous event, so 0.05 means a factor of
            // 1.05. Begin and end events bracket these steps, and publishing waits for the end.
            zoomAbout(gesture->position(), 1.0 + gesture->value(), false);
            return true;
        case Qt::EndNativeGesture:
            endGesture();
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::Leave) {
        // No further moves arrive once the pointer has left, so the highlight would otherwise stay
        // on the last card.
        setHoveredCard(std::nullopt);
    }
    // A drag the window loses (another window takes the pointer) ends as if released.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::UngrabMouse) {
        if (!dragOrigins_.isEmpty()) {
            // Clearing the pressed card first means that a release arriving later is not taken for
            // a tap on it.
            pressCard_.reset();
            onCardDragEnd();
            updateCursor();
        }
    }
    return QWidget::event(event);
}

void BusinessInfraCanvas::setHoveredCard(std::optional<QString> id) {
    // Called on each pointer move without a press, so it repaints only when the card really
    // changes.
    if (hoveredCard_ != id) {
        hoveredCard_ = std::move(id);
        update();
    }
}

// Picks the cursor by priority: linking beats dragging or panning, and those beat whatever lies
// under the pointer. It has to be called after a change to any of these states.
void BusinessInfraCanvas::updateCursor() {
    const bool linking = container_.read(businessConnectModeProvider).state() ||
                         container_.read(businessLinkSourceProvider).state().has_value();
    if (linking) {
        setCursor(Qt::CrossCursor);
        return;
    }
    if (!dragOrigins_.isEmpty() || interacting_) {
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    // Asks for the global pointer position because many callers, such as the provider listeners,
    // have no mouse event. The pointer may be outside the canvas, hence the contains test before
    // looking for a card.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (const std::optional<QString> card = rect().contains(at) ? cardAt(at) : std::nullopt) {
        const BusinessCardNode* node = nodeOf(*card);
        const QRectF onScreen = cardRectOnScreen(*card);
        const QPointF local =
            view_.inverted().map(QPointF(at)) - view_.inverted().map(onScreen.topLeft());
        const BusinessCardNode::Part part = node ? node->hit(local) : BusinessCardNode::Part::body;
        // The cursor shows what a press would do: the header can be dragged, the body is an
        // ordinary tap, and the other parts act as buttons.
        setCursor(part == BusinessCardNode::Part::header ? Qt::OpenHandCursor
                  : part == BusinessCardNode::Part::body ? Qt::ArrowCursor
                                                         : Qt::PointingHandCursor);
        return;
    }
    setCursor(Qt::OpenHandCursor);
}
