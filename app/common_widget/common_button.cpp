/*
 * Implements a painted push button that runs one action at a time and shows a spinner meanwhile. A
 * click reaches onClicked(), which marks the button busy, runs the plain or the deferred action,
 * and returns to the idle look through finish(). The setters that affect whether a press is
 * possible call refresh(), which derives the enabled state, cursor, spinner and child visibility
 * from the stored fields. paintEvent() draws the background, washes, focus ring and label, while
 * the spinner and the child are widgets in the layout.
 */
#include "common_widget/common_button.h"

#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "core/logging/dev_log.h"
#include "core/services/error_report_service.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qreal kSpinnerSize = 35;
constexpr qreal kSpinnerStroke = 3;
constexpr qreal kLineHeight = 1.4;

// One sink shared by all buttons, created on first use and empty until setErrorSink() fills it.
CommonButton::ErrorSink& errorSink() {
    static CommonButton::ErrorSink sink;
    return sink;
}

QPainterPath roundedPath(const QRectF& r, const CornerRadii& radii) {
    const auto clampRadius = [&](qreal v) {
        // No radius exceeds half the shorter side, so neighbouring arcs cannot overlap: in a
        // rectangle of 100 by 20, a radius of 30 becomes 10.
        return std::clamp<qreal>(v, 0, std::min(r.width(), r.height()) / 2);
    };
    const qreal tl = clampRadius(radii.topLeft);
    const qreal tr = clampRadius(radii.topRight);
    const qreal br = clampRadius(radii.bottomRight);
    const qreal bl = clampRadius(radii.bottomLeft);
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // Qt counts angles anticlockwise from three o'clock, so a start of 90 with a sweep of -90 runs
    // clockwise from the top to the right side. The other corners follow in the same direction.
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

CommonButton::CommonButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->setAlignment(Qt::AlignCenter);
    // Has to exist before setText() below, because refresh() uses the spinner without a null test.
    spinner_ = new AppLoadingIndicator(kSpinnerSize, kSpinnerStroke, QColor(), this);
    spinner_->hide();
    layout_->addWidget(spinner_, 0, Qt::AlignCenter);
    // Repaints on enter and leave, which the hover wash in paintEvent() needs.
    setAttribute(Qt::WA_Hover);
    keyboard_focus::track();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &CommonButton::onClicked);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
    setText(text);
    refresh();
}

CommonButton::~CommonButton() = default;

CommonButton* CommonButton::square(QWidget* icon, Action onPressed, QWidget* parent,
                                   qreal dimension) {
    auto* button = new CommonButton(QString(), parent);
    button->setChild(icon);
    button->setButtonWidth(dimension);
    button->setButtonHeight(dimension);
    // Without an action the button stays disabled, as hasAction() is false.
    if (onPressed) {
        button->setOnPressed(std::move(onPressed));
    }
    return button;
}

void CommonButton::setOnPressed(Action action) {
    action_ = std::move(action);
    // At most one kind of action is set at a time, and onClicked() relies on this to choose.
    // Replacing the action during a run does not end that run's busy state.
    deferred_ = nullptr;
    refresh();
}

void CommonButton::setOnPressedDeferred(DeferredAction action) {
    deferred_ = std::move(action);
    action_ = nullptr;
    refresh();
}

void CommonButton::clearOnPressed() {
    action_ = nullptr;
    deferred_ = nullptr;
    refresh();
}

bool CommonButton::hasAction() const {
    return action_ || deferred_;
}

void CommonButton::setIsLoading(bool loading) {
    // Independent of busy_: setting it to false while an action runs leaves the spinner on until
    // that action ends.
    isLoading_ = loading;
    refresh();
}

bool CommonButton::canPress() const {
    return hasAction() && !isLoading_ && !busy_;
}

void CommonButton::setText(const QString& text) {
    text_ = text;
    // The base's text functions are not virtual and are hidden here, so the base gets its own copy
    // for code that reads the label through QAbstractButton.
    QAbstractButton::setText(text);
    refresh();
    updateGeometry();
}

void CommonButton::setChild(QWidget* child) {
    if (child_ == child) {
        return;
    }
    if (child_) {
        layout_->removeWidget(child_);
        // The old child is deleted at once, so pointers to it are dead after this call. The
        // equality test above keeps the current child from being deleted when it is set again.
        delete child_;
    }
    child_ = child;
    if (child_) {
        child_->setParent(this);
        // Clicks on the child fall through to the button.
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Under a button a label's text role is ButtonText, so the WindowText a face gives its
        // labels would be ignored: the face stands on the window's roles instead.
        child_->setBackgroundRole(QPalette::Window);
        layout_->addWidget(child_, 0, Qt::AlignCenter);
    }
    refresh();
    updateGeometry();
}

void CommonButton::setBgColor(const QColor& color) {
    // An invalid colour removes the override, so that effectiveBackground() falls back to the
    // default. The disabled colour works the same way.
    bgColor_ = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    update();
}

QColor CommonButton::effectiveBackground() const {
    if (!canPress()) {
        return disabledColor_.value_or(ThemeController::themeOf(this).disabledColor);
    }
    return brandAccent(this, bgColor_);
}

void CommonButton::setDisabledColor(const QColor& color) {
    disabledColor_ = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    update();
}

void CommonButton::setTextColor(const QColor& color) {
    textColor_ = color.isValid() ? color : QColor(Qt::white);
    update();
}

void CommonButton::setFontSize(qreal size) {
    fontSize_ = size;
    updateGeometry();
    update();
}

void CommonButton::setBorderRadius(const CornerRadii& radii) {
    radii_ = radii;
    update();
}

void CommonButton::setButtonWidth(std::optional<qreal> width) {
    width_ = width;
    // An infinite width means to fill the row. It is a matter of size policy only: the size hints
    // then use the natural width, since infinity cannot be converted to a pixel count.
    const bool fullWidth = width && std::isinf(*width);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding
                            : (width ? QSizePolicy::Fixed : QSizePolicy::Preferred),
                  sizePolicy().verticalPolicy());
    updateGeometry();
}

void CommonButton::setButtonHeight(std::optional<qreal> height) {
    height_ = height;
    updateGeometry();
}

void CommonButton::setTooltip(const QString& tooltip) {
    setToolTip(tooltip);
}

QSize CommonButton::sizeHint() const {
    QFont font = AppTheme::font(ThemeController::themeOf(this), {int(fontSize_), 500, kLineHeight});
    const QFontMetricsF metrics(font);
    QSizeF natural;
    if (!text_.isEmpty()) {
        // Font size 14 gives a height of 14 * 1.4 + 16 = 35.6, which the minimum below raises to
        // 36; size 20 gives 44.
        natural = QSizeF(metrics.horizontalAdvance(text_) + 32, fontSize_ * kLineHeight + 16);
    } else if (child_) {
        natural = QSizeF(child_->sizeHint()) + QSizeF(16, 16);
    }
    natural = natural.expandedTo(QSizeF(64, 36));
    const qreal w = width_ && !std::isinf(*width_) ? *width_ : natural.width();
    const qreal h = height_ && !std::isinf(*height_) ? *height_ : natural.height();
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize CommonButton::minimumSizeHint() const {
    if (width_ && !std::isinf(*width_)) {
        return sizeHint();
    }
    // The natural width is at least 64, so a button without a finite width may shrink to 64, and
    // paintEvent() then elides the label.
    return QSize(std::min(64, sizeHint().width()), sizeHint().height());
}

void CommonButton::setErrorSink(ErrorSink sink) {
    // An empty sink restores the default report.
    errorSink() = std::move(sink);
}

void CommonButton::reportError(std::exception_ptr error) {
    // Also reached from runButtonTask(), whose failures come after onClicked() has returned and so
    // miss its catch block.
    if (errorSink()) {
        errorSink()(error);
        return;
    }
    // No caller above an event handler can catch it: report it as uncaught.
    devLog(QStringLiteral("action failed"), QStringLiteral("CommonButton"));
    ErrorReportService::captureException(error);
}

void CommonButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedPath(QRectF(rect()), radii_);
    painter.fillPath(path, effectiveBackground());
    if (canPress() && (isDown() || underMouse() || hasFocus())) {
        QColor wash = textColor_;
        wash.setAlphaF(isDown() ? 0.1 : 0.08);
        painter.fillPath(path, wash);
    }
    // The ring takes a single radius, so the largest corner stands for all four.
    const qreal radius =
        std::max({radii_.topLeft, radii_.topRight, radii_.bottomLeft, radii_.bottomRight});
    keyboard_focus::paintRing(painter, this, QRectF(rect()), radius);
    if (keyboard_focus::ringShown(this) && effectiveBackground().alpha() > 0) {
        // A filled button is often in the focus colour itself: a line of the surface just
        // inside the ring keeps the ring seen on it.
        const AppThemeData& theme = ThemeController::themeOf(this);
        const qreal ring = std::max(2, theme.input.focusedBorderWidth);
        constexpr qreal kLine = 2;
        // The pen is centred on its path, so half its width is added: with a ring of 2 the inset
        // is 3 and the line covers 2 to 4, directly against the ring.
        const qreal in = ring + kLine / 2;
        painter.setPen(QPen(theme.colorScheme.surface, kLine));
        painter.setBrush(Qt::NoBrush);
        const qreal r = std::max<qreal>(0, radius - in);
        painter.drawRoundedRect(QRectF(rect()).adjusted(in, in, -in, -in), r, r);
    }
    // In these states the spinner or the child fills the button, so no label is drawn under it.
    if (isLoading_ || busy_ || text_.isEmpty()) {
        return;
    }
    painter.setFont(
        AppTheme::font(ThemeController::themeOf(this), {int(fontSize_), 500, kLineHeight}));
    painter.setPen(textColor_);
    const QRectF textRect = QRectF(rect()).adjusted(4, 0, -4, 0);
    const QString shown =
        painter.fontMetrics().elidedText(text_, Qt::ElideRight, int(textRect.width()));
    painter.drawText(textRect, Qt::AlignCenter, shown);
}

void CommonButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        update();
    }
    QAbstractButton::changeEvent(event);
}

void CommonButton::onClicked() {
    if (!canPress()) {
        return;
    }
    // Set before the action starts, so that an action which runs an event loop of its own, such as
    // a modal dialog, cannot be started again from there.
    busy_ = true;
    const quint64 run = ++run_;
    refresh();
    // The action may delete the button, so members are touched after it only while this pointer is
    // set.
    QPointer<CommonButton> self(this);
    try {
        if (action_) {
            // Runs a copy, because the action may set a new action or delete the button, and
            // either would destroy the function object while it executes.
            auto action = action_;
            action();
            if (self) {
                finish(run);
            }
        } else {
            auto deferred = deferred_;
            // `done` may come at once, much later, or after the button is gone. It carries its run
            // number so that finish() can tell it from a newer press.
            deferred([self, run] {
                if (self) {
                    self->finish(run);
                }
            });
        }
    } catch (...) {
        if (self) {
            // The button is released before the error is reported. If the action had already
            // called `done`, this does nothing.
            finish(run);
        }
        reportError(std::current_exception());
    }
}

void CommonButton::finish(quint64 run) {
    // Ignores a late or repeated end: a second `done` of run 1 finds either busy_ false or, if
    // another press is running, run_ at 2.
    if (run != run_ || !busy_) {
        return;
    }
    busy_ = false;
    refresh();
}

void CommonButton::refresh() {
    const bool loadingLook = isLoading_ || busy_;
    spinner_->setVisible(loadingLook);
    if (child_) {
        child_->setVisible(!loadingLook && text_.isEmpty());
    }
    // Overwrites the enabled state on every refresh, so a caller's own setEnabled() lasts only
    // until the next one. Blocking a press belongs in the action or the loading flag.
    setEnabled(canPress());
    setCursor(canPress() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}
