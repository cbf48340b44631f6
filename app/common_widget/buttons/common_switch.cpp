/*
 * Draws an on/off switch with an optional label and reports the user's wish to change it. The
 * track child turns a click or key into `toggle()`, which passes the opposite value to the
 * callback but leaves `value_` alone, so the picture changes only once `setValue` is called. The
 * track holds no state of its own: it reads value, scale and size mode from its owner while
 * painting or sizing. Apart from `setScale`, the setters end in `refresh()`, which brings size,
 * focus, cursor, label and painting in line and needs both children to exist.
 */
#include "common_widget/buttons/common_switch.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/brand_accent.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr qreal kTrackWidth = 52;
constexpr qreal kTrackHeight = 32;
// Leaves 4 at each side of the 52 × 32 track and 8 above and below it: (60 - 52) / 2 and (48 - 32)
// / 2.
constexpr QSize kPaddedSize(60, 48);
constexpr QRgb kDefaultLabelColor = 0xFF757575;

} // namespace

// The painted switch: a rounded track with its thumb.
class CommonSwitchTrack : public QWidget {
public:
    explicit CommonSwitchTrack(CommonSwitch* owner) : QWidget(owner), owner_(owner) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        keyboard_focus::track();
    }

    QSize sizeHint() const override {
        return owner_->shrinkWrap_ ? QSize(kTrackWidth, kTrackHeight) : kPaddedSize;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        const auto& scheme = theme.colorScheme;
        const QPointF centre = QRectF(rect()).center();
        // The origin moves to the centre before scaling, so the track grows or shrinks in place
        // and the thumb's y is simply 0.
        p.translate(centre);
        p.scale(owner_->scale_, owner_->scale_);
        const QRectF track(-kTrackWidth / 2, -kTrackHeight / 2, kTrackWidth, kTrackHeight);
        const bool on = owner_->value_;
        const bool enabled = owner_->isInteractive();
        if (!enabled) {
            p.setOpacity(0.38);
        }
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
        if (on) {
            p.fillPath(trackPath, brandAccent(this));
        } else {
            p.fillPath(trackPath, scheme.surfaceContainerHighest());
            p.setPen(QPen(scheme.outline(), 2));
            p.drawPath(trackPath);
            p.setPen(Qt::NoPen);
        }
        // Hover and focus ring around the thumb.
        const qreal thumbX =
            on ? track.right() - kTrackHeight / 2 : track.left() + kTrackHeight / 2;
        // The track spans -26 to 26, so the thumb sits at 26 - 16 = 10 when on and at -10 when
        // off. When the track is both hovered and focused, the hover strength is used.
        if (enabled && (underMouse() || hasFocus())) {
            QColor wash = on ? brandAccent(this) : scheme.onSurface;
            wash.setAlphaF(underMouse() ? 0.08f : 0.1f);
            p.setPen(Qt::NoPen);
            p.setBrush(wash);
            p.drawEllipse(QPointF(thumbX, 0), 20, 20);
        }
        const qreal radius = on ? 12 : 8;
        p.setPen(Qt::NoPen);
        p.setBrush(on ? QColor(Qt::white) : scheme.outline());
        p.drawEllipse(QPointF(thumbX, 0), radius, radius);
        if (enabled) {
            keyboard_focus::paintRing(p, this, track, kTrackHeight / 2);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // Toggles on release, and only inside the track widget, so dragging off before letting go
        // cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            owner_->toggle();
            return;
        }
        QWidget::mouseReleaseEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        // Consumed so the press does not reach what lies under the switch.
        event->accept();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            // Returning without the base call keeps the key from going on to the parent.
            owner_->toggle();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    CommonSwitch* owner_;
};

CommonSwitch::CommonSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)),
      labelColor_(QColor::fromRgba(kDefaultLabelColor)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    track_ = new CommonSwitchTrack(this);
    label_ = new QLabel(this);
    row->addWidget(track_, 0, Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { refresh(); });
    refresh();
}

void CommonSwitch::setValue(bool value) {
    // Setting the same value again costs no refresh. The callback isn't run from here, so a caller
    // may call this inside `onChanged` without a loop.
    if (value_ != value) {
        value_ = value;
        refresh();
    }
}

void CommonSwitch::setOnChanged(std::function<void(bool)> onChanged) {
    onChanged_ = std::move(onChanged);
    refresh();
}

void CommonSwitch::setScale(qreal scale) {
    // Zero, a negative number or NaN falls back to 1. A repaint is enough because `sizeHint()`
    // ignores the scale.
    scale_ = scale > 0 ? scale : 1;
    track_->update();
}

void CommonSwitch::setShrinkWrap(bool shrinkWrap) {
    shrinkWrap_ = shrinkWrap;
    refresh();
}

void CommonSwitch::setOnLabel(const QString& label) {
    onLabel_ = label;
    refresh();
}

void CommonSwitch::setOffLabel(const QString& label) {
    offLabel_ = label;
    refresh();
}

void CommonSwitch::setLabelStyle(const AppTextStyle& style, const QColor& color) {
    labelStyle_ = style;
    labelColor_ = color;
    refresh();
}

// Either label stands in for the other when only one is given.
QString CommonSwitch::shownLabel() const {
    if (value_) {
        return onLabel_.isEmpty() ? offLabel_ : onLabel_;
    }
    return offLabel_.isEmpty() ? onLabel_ : offLabel_;
}

void CommonSwitch::toggle() {
    if (onChanged_) {
        onChanged_(!value_);
    }
}

void CommonSwitch::refresh() {
    // Must follow a change of `shrinkWrap_`, which the hint reads: the fixed size doesn't follow
    // the hint by itself.
    track_->setFixedSize(track_->sizeHint());
    track_->setFocusPolicy(isInteractive() ? Qt::StrongFocus : Qt::NoFocus);
    track_->setCursor(isInteractive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QString text = shownLabel();
    label_->setText(text);
    // An empty label is hidden so that it takes no room in the row.
    label_->setVisible(!text.isEmpty());
    const AppTextStyle style = labelStyle_.value_or(AppTextStyle{14, 500, 1.0});
    label_->setFont(AppTheme::font(ThemeController::themeOf(this), style));
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, labelColor_);
    label_->setPalette(pal);
    track_->update();
    updateGeometry();
}
