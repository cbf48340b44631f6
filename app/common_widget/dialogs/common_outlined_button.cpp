/*
 * Paints an outlined button by hand and shows a text, a child widget or a spinner in it. Setters
 * that affect enabling, label colour or the inner widgets go through refresh, which brings the
 * enabled state, visibility and placement into line; the rest just repaint or ask for a new
 * layout. Clicks reach the stored action unless the button is loading.
 */
#include "common_widget/dialogs/common_outlined_button.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kCommonOutlinedButtonSpinnerSize = 35;
constexpr qreal kCommonOutlinedButtonSpinnerStroke = 3;

// Walks clockwise from just after the top left corner. Each corner is a quadratic curve with the
// rectangle's own corner as control point. For a 100 × 40 box at the origin with radius 8, the
// path starts at (8, 0), runs to (92, 0) and curves to (100, 8). A radius of 0 gives a sharp
// corner.
QPainterPath outlinedPath(const QRectF& r, const CornerRadii& radii) {
    QPainterPath path;
    path.moveTo(r.left() + radii.topLeft, r.top());
    path.lineTo(r.right() - radii.topRight, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radii.topRight);
    path.lineTo(r.right(), r.bottom() - radii.bottomRight);
    path.quadTo(r.right(), r.bottom(), r.right() - radii.bottomRight, r.bottom());
    path.lineTo(r.left() + radii.bottomLeft, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - radii.bottomLeft);
    path.lineTo(r.left(), r.top() + radii.topLeft);
    path.quadTo(r.left(), r.top(), r.left() + radii.topLeft, r.top());
    path.closeSubpath();
    return path;
}

} // namespace

CommonOutlinedButton::CommonOutlinedButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("CommonOutlinedButton"));
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Loading does not disable the button, so clicks still arrive and have to be dropped here.
        if (!isLoading_ && action_) {
            // Copied: the action may replace itself or delete the button.
            const Action action = action_;
            action();
        }
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &CommonOutlinedButton::refresh);
    refresh();
}

void CommonOutlinedButton::setOnPressed(Action action) {
    action_ = std::move(action);
    refresh();
}

void CommonOutlinedButton::clearOnPressed() {
    setOnPressed({});
}

void CommonOutlinedButton::setIsLoading(bool loading) {
    if (isLoading_ == loading) {
        return;
    }
    isLoading_ = loading;
    refresh();
}

void CommonOutlinedButton::setBorderColor(std::optional<QColor> color) {
    borderColor_ = std::move(color);
    refresh();
}

void CommonOutlinedButton::setLoadingColor(std::optional<QColor> color) {
    loadingColor_ = std::move(color);
    refresh();
}

void CommonOutlinedButton::setBackgroundColor(std::optional<QColor> color) {
    backgroundColor_ = std::move(color);
    update();
}

void CommonOutlinedButton::setBorderWidth(qreal width) {
    // Negative widths become 0, for which paintEvent draws no outline.
    borderWidth_ = std::max<qreal>(0, width);
    update();
}

void CommonOutlinedButton::setBorderRadius(const CornerRadii& radii) {
    radii_ = radii;
    update();
}

void CommonOutlinedButton::setButtonWidth(std::optional<qreal> width) {
    width_ = width;
    updateGeometry();
}

void CommonOutlinedButton::setButtonHeight(qreal height) {
    height_ = std::max<qreal>(0, height);
    updateGeometry();
}

void CommonOutlinedButton::setChild(QWidget* child) {
    // Setting the same widget again must stop here, or the delete below would destroy the widget
    // about to be stored.
    if (child_ == child) {
        return;
    }
    delete child_;
    child_ = child;
    if (child_) {
        child_->setParent(this);
        // Mouse events pass through to the button, so a press on the child still counts as a
        // click.
        child_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    refresh();
    updateGeometry();
}

QColor CommonOutlinedButton::labelColor() const {
    return brandAccent(this, borderColor_);
}

QColor CommonOutlinedButton::outlineColor() const {
    // Depends on the action alone, so a loading button keeps its normal outline colour.
    return hasAction() ? labelColor() : ThemeController::themeOf(this).disabledColor;
}

QFont CommonOutlinedButton::labelFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, 500, 1.4});
}

QSize CommonOutlinedButton::sizeHint() const {
    int width = 0;
    if (width_) {
        width = static_cast<int>(std::lround(*width_));
    } else if (child_) {
        width = child_->sizeHint().width() + 2 * static_cast<int>(std::ceil(borderWidth_));
    } else {
        width = QFontMetrics(labelFont()).horizontalAdvance(text()) + 16;
    }
    return {width, static_cast<int>(std::lround(height_))};
}

QSize CommonOutlinedButton::minimumSizeHint() const {
    // Without an explicit width the minimum is 0, so a layout may squeeze the button below its
    // label width; an explicit width is held.
    return width_ ? sizeHint() : QSize(0, sizeHint().height());
}

void CommonOutlinedButton::refresh() {
    setEnabled(hasAction());
    // The spinner is created the first time loading starts and afterwards just shown or hidden.
    if (isLoading_ && !spinner_) {
        spinner_ = new AppLoadingIndicator(kCommonOutlinedButtonSpinnerSize,
                                           kCommonOutlinedButtonSpinnerStroke, QColor(), this);
        spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (spinner_) {
        // Set on each refresh, so a spinner without its own colour follows changes of the border
        // colour and theme.
        spinner_->setColor(loadingColor_.value_or(labelColor()));
        spinner_->setVisible(isLoading_);
    }
    if (child_) {
        child_->setVisible(!isLoading_);
    }
    // A new spinner or child needs placing even though the button's size has not changed. The null
    // event marks this direct call, and the base class handler is skipped for it.
    resizeEvent(nullptr);
    update();
}

void CommonOutlinedButton::resizeEvent(QResizeEvent* event) {
    if (event) {
        QAbstractButton::resizeEvent(event);
    }
    if (spinner_) {
        QRect box(QPoint(0, 0), spinner_->sizeHint());
        box.moveCenter(rect().center());
        spinner_->setGeometry(box);
    }
    if (child_) {
        // Rounded up so that the child does not cover a fractional outline: a width of 1.5 leaves
        // 2 pixels on each side.
        const int inset = static_cast<int>(std::ceil(borderWidth_));
        child_->setGeometry(rect().adjusted(inset, inset, -inset, -inset));
    }
}

void CommonOutlinedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = borderWidth_ / 2;
    // The pen is centred on the path, so half its width would fall outside the widget. A width of
    // 1.5 moves the path in by 0.75 and the whole stroke stays visible.
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    const QPainterPath path = outlinedPath(box, radii_);
    if (backgroundColor_) {
        painter.fillPath(path, *backgroundColor_);
    }
    if (borderWidth_ > 0) {
        painter.setPen(QPen(outlineColor(), borderWidth_));
        painter.drawPath(path);
    }
    // The spinner or the child takes the place of the text, while background and outline are still
    // painted.
    if (isLoading_ || child_) {
        return;
    }
    painter.setFont(labelFont());
    painter.setPen(hasAction() ? labelColor() : ThemeController::themeOf(this).disabledColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void CommonOutlinedButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
}
