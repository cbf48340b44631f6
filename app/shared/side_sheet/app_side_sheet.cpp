/*
 * Builds and opens the application's sheets. An entry point finds a navigator, puts the content
 * into a SheetInsets inside a painted frame, makes a route for that frame and hands it to show(),
 * which configures and pushes the route and returns its result task. The frames paint fill and
 * shadow, while the bottom and modal routes compute where the frame lies for a given slide
 * progress. Those two routes and their frames point at each other: the frame reports a new height
 * or a drag, and the route lays itself out again.
 */
#include "shared/side_sheet/app_side_sheet.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/side_sheet/sheet_insets.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"
#include "utils/layout/view_insets.h"

#include "framework/navigation/modal_route.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/side_sheet_route.h"

#include <QCoroTask>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

const QString kAppSideSheetLogName = QStringLiteral("AppSideSheet");

// Room beside the sheet for the shadow its elevation casts.
constexpr int kAppSideSheetShadow = 16;
constexpr int kModalMaxWidth = 640;
constexpr double kModalHeightFactor = 9.0 / 16.0;
constexpr double kModalDefaultRadius = 28;
// The alpha 0x8A is 138 of 255, about 54 %.
constexpr QRgb kModalBarrier = 0x8A000000;
constexpr int kModalSlideMs = 250;
constexpr int kHandleWidth = 40;
constexpr int kHandleHeight = 4;
constexpr int kHandleGap = 12;

enum class Edge { left, top, none };

// Lets a call that cannot open a sheet return the same kind of task as one that can; the caller
// sees a null QVariant, as after a sheet closed without a value.
QCoro::Task<QVariant> noResult() {
    co_return QVariant();
}

// The outermost navigator around `context`, else the application's.
Navigator* rootNavigator(const QWidget* context) {
    // Each round searches again from the parent of the navigator just found, so the last hit is
    // the outermost. With one navigator nested in another, root is first the inner one, then the
    // outer one.
    Navigator* root = nullptr;
    for (Navigator* n = Navigator::of(context); n; n = Navigator::of(n->parentWidget())) {
        root = n;
    }
    return root ? root : navigatorKey.currentState();
}

// Fast at first, then slowing to rest. SheetInsets uses the same control points and lends
// BottomFrame its duration, so the box height and the keyboard padding inside it move in step;
// changing one alone would pull them apart.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// A rounded rectangle with only the corners on `edge` rounded.
QPainterPath sheetPath(const QRectF& r, Edge edge, qreal radius) {
    // d is a diameter because arcTo takes the circle's bounding box. The radius is held to half
    // the shorter side so that arcs cannot overlap: in a 100 by 40 rectangle a radius of 28
    // becomes 20 and d is 40.
    const qreal d = 2 * std::clamp<qreal>(radius, 0, std::min(r.width(), r.height()) / 2);
    const bool topLeft = edge == Edge::left || edge == Edge::top || edge == Edge::none;
    const bool topRight = edge == Edge::top || edge == Edge::none;
    const bool bottomLeft = edge == Edge::left || edge == Edge::none;
    QPainterPath path;
    path.moveTo(r.left() + (topLeft ? d / 2 : 0), r.top());
    if (topRight) {
        path.lineTo(r.right() - d / 2, r.top());
        // Angles count anticlockwise from three o'clock, so 90 with a sweep of -90 runs clockwise
        // from the circle's top to its right side. The whole outline goes clockwise, and an arc
        // starts where the line before it ended.
        path.arcTo(r.right() - d, r.top(), d, d, 90, -90);
    } else {
        path.lineTo(r.right(), r.top());
    }
    path.lineTo(r.right(), r.bottom());
    if (bottomLeft) {
        path.lineTo(r.left() + d / 2, r.bottom());
        path.arcTo(r.left(), r.bottom() - d, d, d, 270, -90);
    } else {
        path.lineTo(r.left(), r.bottom());
    }
    if (topLeft) {
        path.lineTo(r.left(), r.top() + d / 2);
        path.arcTo(r.left(), r.top(), d, d, 180, -90);
    } else {
        path.lineTo(r.left(), r.top());
    }
    path.closeSubpath();
    return path;
}

// The painted sheet: its shadow on the open side, the rounded fill, and the
// inner widget on top of the fill.
class SheetFrame : public QWidget {
public:
    SheetFrame(Edge shadowEdge, qreal radius, std::optional<QColor> fill)
        : shadowEdge_(shadowEdge), radius_(radius), fill_(std::move(fill)) {
        layout_ = new QVBoxLayout(this);
        layout_->setSpacing(0);
        // Keeps the inner widget off the shadow strip. The frame is therefore 16 pixels larger
        // than the visible sheet on that side, and whoever sizes it must add them; sheetRect() has
        // to match these margins.
        layout_->setContentsMargins(shadowEdge == Edge::left ? kAppSideSheetShadow : 0,
                                    shadowEdge == Edge::top ? kAppSideSheetShadow : 0, 0, 0);
        // Follows the theme unless the caller chose a colour.
        QObject::connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
                         [this] { update(); });
    }

    void setInner(QWidget* inner) { layout_->addWidget(inner); }
    int shadowExtent() const { return shadowEdge_ == Edge::none ? 0 : kAppSideSheetShadow; }

    QRect sheetRect() const {
        switch (shadowEdge_) {
        case Edge::left:
            return rect().adjusted(kAppSideSheetShadow, 0, 0, 0);
        case Edge::top:
            return rect().adjusted(0, kAppSideSheetShadow, 0, 0);
        case Edge::none:
            break;
        }
        return rect();
    }

    // Looked up at paint time, so the update() connected in the constructor is enough to recolour
    // a sheet that has no colour of its own.
    QColor fill() const {
        return fill_ ? *fill_ : ThemeController::themeOf(this).colorScheme.surface;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect sheet = sheetRect();
        if (shadowEdge_ != Edge::none) {
            const bool left = shadowEdge_ == Edge::left;
            const QRect band = left ? QRect(0, 0, kAppSideSheetShadow, height())
                                    : QRect(0, 0, width(), kAppSideSheetShadow);
            // Runs outwards from the sheet's edge at 0 to the frame's border at 1; the alpha drops
            // from 46 to 16 within the first 35 % and then fades out.
            QLinearGradient shadow(left ? QPointF(kAppSideSheetShadow, 0)
                                        : QPointF(0, kAppSideSheetShadow),
                                   QPointF(0, 0));
            shadow.setColorAt(0, QColor(0, 0, 0, 46));
            shadow.setColorAt(0.35, QColor(0, 0, 0, 16));
            shadow.setColorAt(1, QColor(0, 0, 0, 0));
            painter.fillRect(band, shadow);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill());
        // A frame without a shadow is the modal sheet, which rests on the bottom of its area, so
        // its two top corners are the rounded ones.
        painter.drawPath(
            sheetPath(sheet, shadowEdge_ == Edge::none ? Edge::top : shadowEdge_, radius_));
    }

private:
    Edge shadowEdge_;
    qreal radius_;
    std::optional<QColor> fill_;
    QVBoxLayout* layout_;
};

// A frame's rounded fill shows through: the route must not paint a square
// background under it.
template <class Base> class FramedRoute : public Base {
public:
    using Base::Base;

    void refresh() { this->relayout(); }

protected:
    QWidget* createView() override {
        QWidget* view = Base::createView();
        this->content()->setAutoFillBackground(false);
        return view;
    }
};

using RightRoute = FramedRoute<SideSheetRoute>;

class BottomFrame;

class BottomRoute final : public FramedRoute<ModalRoute> {
public:
    BottomRoute(BottomFrame* frame);

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;

private:
    // Weak, because the frame may be destroyed before the route; contentGeometry then uses a
    // height of 0.
    QPointer<BottomFrame> frame_;
};

// A bottom sheet's box: base height fixed at opening, grown by the keyboard
// up to the cap; the height eases over 100 ms as the keyboard moves.
class BottomFrame final : public SheetFrame {
public:
    // Nests frame, SheetInsets, column, then handle and content. The content starts 28 pixels
    // below the sheet's top: a gap of 12, the handle's 4 and another gap of 12.
    BottomFrame(QWidget* content, double screenHeight, double heightFactor, qreal radius,
                std::optional<QColor> fill)
        : SheetFrame(Edge::top, radius, std::move(fill)), screenHeight_(screenHeight),
          heightFactor_(heightFactor), animation_(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("appBottomSheet"));
        auto* column = new QWidget;
        column->setObjectName(QStringLiteral("appBottomSheetColumn"));
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, kHandleGap, 0, 0);
        layout->setSpacing(kHandleGap);
        auto* handle = new QWidget;
        handle->setObjectName(QStringLiteral("appBottomSheetHandle"));
        handle->setFixedSize(kHandleWidth, kHandleHeight);
        handle->installEventFilter(this);
        layout->addWidget(handle, 0, Qt::AlignHCenter);
        layout->addWidget(content, 1);
        setInner(new SheetInsets(column, false));

        // Set at once, not animated, so a sheet opened while the keyboard is up starts at its full
        // height.
        boxHeight_ = targetHeight();
        animation_->setDuration(SheetInsets::kAnimationMs);
        animation_->setEasingCurve(easeOut());
        QObject::connect(animation_, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& value) {
                             boxHeight_ = value.toDouble();
                             if (route_) {
                                 route_->refresh();
                             }
                         });
        QObject::connect(&ViewInsets::instance(), &ViewInsets::changed, this, [this] { follow(); });
    }

    void setRoute(BottomRoute* route) { route_ = route; }
    double boxHeight() const { return boxHeight_; }
    int totalHeight() const { return qRound(boxHeight_) + shadowExtent(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // The cast holds because the filter is installed on the handle alone. Returning true
            // ends the paint event here, so the handle's own paintEvent does not run.
            auto* handle = static_cast<QWidget*>(watched);
            QPainter painter(handle);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ThemeController::themeOf(this).dividerColor);
            painter.drawRoundedRect(handle->rect(), 2, 2);
            return true;
        }
        return SheetFrame::eventFilter(watched, event);
    }

private:
    double targetHeight() const {
        double keyboard = ViewInsets::instance().keyboardHeight();
        // NaN compares false with both bounds, so std::clamp would let it through; it counts as no
        // keyboard, like a negative height.
        if (!std::isfinite(keyboard) || keyboard < 0) {
            keyboard = 0;
        }
        // With a screen height of 800 and a factor of 0.85 the box is 680. A keyboard of 300 asks
        // for 980, which is cut to 736. The box grows by 56 while SheetInsets pads by 300, so the
        // content gives up the other 244. At a factor of 0.92 the box starts at the cap and does
        // not grow.
        const double height = heightFactor_ * screenHeight_ + keyboard;
        return std::clamp(height, 0.0, AppSideSheet::kBottomHeightCap * screenHeight_);
    }

    void follow() {
        const double target = targetHeight();
        animation_->stop();
        if (!Navigator::animationsEnabled()) {
            boxHeight_ = target;
            if (route_) {
                route_->refresh();
            }
            return;
        }
        // Starting from the present height, not the last target, lets the sheet reverse without a
        // jump when the keyboard turns back midway.
        animation_->setStartValue(boxHeight_);
        animation_->setEndValue(target);
        animation_->start();
    }

    double screenHeight_;
    double heightFactor_;
    double boxHeight_ = 0;
    QVariantAnimation* animation_;
    QPointer<BottomRoute> route_;
};

// Defined after BottomFrame because passing the frame on as a widget and calling setRoute need the
// complete class.
BottomRoute::BottomRoute(BottomFrame* frame)
    : FramedRoute<ModalRoute>(frame, QStringLiteral("appBottomSheet")), frame_(frame) {
    frame->setRoute(this);
}

QRect BottomRoute::contentGeometry(const QRect& area, qreal progress) const {
    const int height = frame_ ? frame_->totalHeight() : 0;
    // QRect::bottom() is one less than the real edge, hence the + 1. In an area 800 high, a frame
    // of 696 has its top at 800 for progress 0, 452 for 0.5 and 104 for 1: it slides at full size
    // instead of growing.
    const int top = area.bottom() + 1 - qRound(height * progress);
    return QRect(area.left(), top, area.width(), height);
}

class ModalFrame;

class ModalSheetRoute final : public FramedRoute<ModalRoute> {
public:
    ModalSheetRoute(ModalFrame* frame, const ModalSheetOptions& options);

    void dragBy(int dy) {
        // Held at 0 or more, so dragging upwards cannot lift the sheet off the bottom edge.
        dragOffset_ = std::max(0, dragOffset_ + dy);
        refresh();
    }
    // Closes only past a third of the height: at 600, an offset of 200 goes back to rest and 201
    // dismisses. The offset is cleared either way, so the next drag starts from zero.
    void endDrag() {
        const int height = content() ? content()->height() : 0;
        if (height > 0 && dragOffset_ > height / 3) {
            dismiss();
        }
        dragOffset_ = 0;
        refresh();
    }

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override {
        const int width = std::min(area.width(), kModalMaxWidth);
        int cap = qRound(area.height() * kModalHeightFactor);
        if (scrollControlled_) {
            // The safe area is taken off only on this branch, so useSafeArea does not change the
            // limit of a sheet held to 9/16.
            cap = area.height() - (safeArea_ ? ViewInsets::instance().safeArea().top() : 0);
        }
        // The content's preferred height up to the cap: in an area of 800, content asking for 700
        // gets 450. The inner std::max is needed because std::clamp is undefined when the upper
        // bound is below the lower one.
        const int height = std::clamp(preferredContentSize().height(), 0, std::max(0, cap));
        const int top = area.bottom() + 1 - qRound(height * progress) + dragOffset_;
        return QRect(area.left() + (area.width() - width) / 2, top, width, height);
    }

private:
    bool scrollControlled_;
    bool safeArea_;
    int dragOffset_ = 0;
};

// The modal sheet's box; a drag on its background moves it down and, past a
// third of its height, dismisses it.
class ModalFrame final : public SheetFrame {
public:
    ModalFrame(qreal radius, std::optional<QColor> fill, bool enableDrag)
        : SheetFrame(Edge::none, radius, std::move(fill)), enableDrag_(enableDrag) {
        setObjectName(QStringLiteral("appModalSheet"));
    }

    void setRoute(ModalSheetRoute* route) { route_ = route; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Accepted even with dragging off, so that a press on the sheet's background does not
        // travel on to the parent widget.
        event->accept();
        if (enableDrag_ && event->button() == Qt::LeftButton) {
            dragging_ = true;
            // Global, because the frame itself moves under the pointer and positions relative to
            // it would shift with the drag.
            lastY_ = event->globalPosition().y();
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        event->accept();
        if (dragging_ && route_) {
            const qreal y = event->globalPosition().y();
            route_->dragBy(qRound(y - lastY_));
            lastY_ = y;
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        // Clears the flag while testing it, so a release with no drag under way does nothing.
        if (std::exchange(dragging_, false) && route_) {
            route_->endDrag();
        }
    }

private:
    bool enableDrag_;
    bool dragging_ = false;
    qreal lastY_ = 0;
    QPointer<ModalSheetRoute> route_;
};

ModalSheetRoute::ModalSheetRoute(ModalFrame* frame, const ModalSheetOptions& options)
    : FramedRoute<ModalRoute>(frame, QStringLiteral("appModalSheet")),
      scrollControlled_(options.isScrollControlled), safeArea_(options.useSafeArea) {
    frame->setRoute(this);
}

// The toolkit's label for the dimmed area, for assistive technology.
void labelBarrier(Route* route, const QWidget* context) {
    if (!route->view()) {
        return;
    }
    if (const AppLocalizations* l10n = AppLocalizations::of(context)) {
        route->view()->setAccessibleName(l10n->shellTexts().modal_barrier_dismiss_label());
    }
}

// Escape closes the topmost sheet (asking its guard) even when a click on the dimmed page
// does not: keys reach the sheet's view from whatever inside it has the focus.
class SheetEscape final : public QObject {
public:
    // Owned by the view it filters, so it goes when the view does; the route is held weakly
    // because it may go first.
    SheetEscape(ModalRoute* route, QWidget* view) : QObject(view), route_(route) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !route_) {
            return false;
        }
        Navigator* navigator = route_->navigator();
        // With another sheet on top, this one is not the current route and leaves Escape alone.
        if (!navigator || navigator->currentRoute() != route_) {
            return false;
        }
        event->accept();
        route_->dismiss();
        return true;
    }

private:
    QPointer<ModalRoute> route_;
};

// Neither this function nor its callers are coroutines: the sheet is pushed during the call,
// whether or not the returned task is awaited. The settings go in before push so that the route
// opens with them, while the view is asked for afterwards and may still be null.
QCoro::Task<QVariant> show(Navigator* navigator, ModalRoute* route, const QWidget* context,
                           const QColor& barrier, bool dismissible, int durationMs) {
    route->setBarrierColor(barrier);
    route->setDismissible(dismissible);
    route->setTransitionDuration(durationMs);
    navigator->push(route);
    labelBarrier(route, context);
    if (QWidget* view = route->view()) {
        view->installEventFilter(new SheetEscape(route, view));
    }
    // The navigator focused the sheet's first control; a form starts at its first field.
    keyboard_focus::focusFirstField(route->content());
    return route->result();
}

} // namespace

QCoro::Task<QVariant> AppSideSheet::right(QWidget* context, QWidget* content, double width,
                                          const RightSheetOptions& options) {
    Navigator* navigator = rootNavigator(context);
    if (!navigator) {
        devLog(QStringLiteral("[AppSideSheet] no navigator — right sheet not shown"),
               kAppSideSheetLogName);
        // The call owns the content from the start, so it has to delete it when no route will take
        // it over.
        delete content;
        return noResult();
    }
    auto* frame = new SheetFrame(Edge::left, options.sheetBorderRadius, options.sheetColor);
    frame->setObjectName(QStringLiteral("appRightSheet"));
    frame->setInner(new SheetInsets(content, true));
    // Rounded to whole pixels and not below 0; the shadow strip is added on top, so a width of
    // 479.6 gives a sheet of 480 in a route of 496.
    const int sheetWidth = std::max(0, static_cast<int>(std::lround(width)));
    auto* route =
        new RightRoute(frame, sheetWidth + kAppSideSheetShadow, QStringLiteral("appRightSheet"));
    return show(navigator, route, context,
                options.barrierColor.value_or(QColor::fromRgba(kBarrierColor)), false,
                options.slideMs.value_or(kSlideMs));
}

QCoro::Task<QVariant> AppSideSheet::bottom(QWidget* context, QWidget* content,
                                           const BottomSheetOptions& options) {
    Navigator* navigator = rootNavigator(context);
    if (!navigator) {
        devLog(QStringLiteral("[AppSideSheet] no navigator — bottom sheet not shown"),
               kAppSideSheetLogName);
        delete content;
        return noResult();
    }
    // Base height and cap both come from the height at opening; a resize
    // later changes neither.
    const double screenHeight = ScreenSizeUtil::getScreenHeight(context ? context : navigator);
    auto* frame = new BottomFrame(content, screenHeight, options.heightFactor,
                                  options.sheetBorderRadius, options.sheetColor);
    auto* route = new BottomRoute(frame);
    return show(navigator, route, context, QColor::fromRgba(kBarrierColor), false, kSlideMs);
}

QCoro::Task<QVariant> AppSideSheet::adaptive(QWidget* context, QWidget* content,
                                             const AdaptiveSheetOptions& options) {
    // The fallback serves the size lookups only. The context goes on unchanged to right() or
    // bottom(), which search for the navigator themselves and take over the content, also when
    // they fail.
    const QWidget* sizeContext = context ? context : navigatorKey.currentState();
    if (ScreenSizeUtil::isDesktopSize(sizeContext)) {
        const double width = options.desktopWidth.value_or(
            kAdaptiveDesktopWidthFactor * ScreenSizeUtil::getScreenWidth(sizeContext));
        RightSheetOptions right;
        right.sheetBorderRadius = options.sheetBorderRadius;
        return AppSideSheet::right(context, content, width, right);
    }
    BottomSheetOptions bottom;
    bottom.heightFactor = options.mobileHeightFactor;
    bottom.sheetBorderRadius = options.sheetBorderRadius;
    return AppSideSheet::bottom(context, content, bottom);
}

QCoro::Task<QVariant> AppSideSheet::modal(QWidget* context,
                                          const std::function<QWidget*(QWidget*)>& builder,
                                          const ModalSheetOptions& options) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        navigator = navigatorKey.currentState();
    }
    // No content exists yet, so there is nothing to delete. An empty builder leaves here too, as
    // calling it would throw std::bad_function_call.
    if (!navigator || !builder) {
        devLog(QStringLiteral("[AppSideSheet] no navigator — modal sheet not shown"),
               kAppSideSheetLogName);
        return noResult();
    }
    const AppThemeData& theme = ThemeController::themeOf(context);
    auto* frame =
        new ModalFrame(options.topCornerRadius.value_or(kModalDefaultRadius),
                       options.backgroundColor.value_or(theme.colorScheme.surfaceContainerLow()),
                       options.enableDrag);
    // The frame has neither parent nor route while the builder runs, so the content cannot reach
    // the navigator through its parents until the route is pushed. A null result is replaced by an
    // empty widget in SheetInsets.
    frame->setInner(new SheetInsets(builder(frame), false));
    auto* route = new ModalSheetRoute(frame, options);
    return show(navigator, route, context,
                options.barrierColor.value_or(QColor::fromRgba(kModalBarrier)),
                options.isDismissible, kModalSlideMs);
}
