/*
 * Paints one outlined button with two tap areas, a label part and an icon part, split at the
 * middle of a thin rule. The child widgets let mouse events through, so the button itself receives
 * them and partAt() tells which part is meant. hovered_ and pressed_ hold the parts under the
 * pointer and under a held press; paintEvent() washes them and run() calls the matching callback.
 * The label's callback also decides the colour: applyForeground() spreads that colour to the
 * children and has to run again when the callback, the colour or the theme changes.
 */
#include "common_widget/buttons/common_split_outlined_button.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int kCommonSplitOutlinedButtonHeight = 48;
constexpr qreal kBorder = 1.5;
constexpr qreal kCommonSplitOutlinedButtonRadius = 5;
// The inner edge of the outline: the outer radius 5 less the border of 1.5, so the wash meets the
// curve of the border without a gap.
constexpr qreal kClipRadius = 3.5;
constexpr int kPadding = 12;

// A one-line text elided at its end, in the palette's text colour.
class ElidedLabel : public QWidget {
public:
    ElidedLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setAccessibleName(text);
    }

    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text_))),
                     static_cast<int>(std::ceil(fm.height())));
    }
    // A minimum width of 0 lets a layout squeeze the text, which paintEvent() then elides to the
    // width that is left.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetricsF fm(font());
        p.drawText(rect(), Qt::AlignCenter, fm.elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
};

// The 16-wide slot holding the 1-thick, 24-high rule.
class RuleSlot : public QWidget {
public:
    explicit RuleSlot(QWidget* parent) : QWidget(parent) {
        setFixedWidth(16);
        // Lets a press on the rule reach the button, which counts it to one part or the other.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // In a slot 16 wide and 48 high the rule covers x 7.5 to 8.5 and y 12 to 36.
        const QRectF line(width() / 2.0 - 0.5, (height() - 24) / 2.0, 1, 24);
        p.fillRect(line, palette().color(QPalette::WindowText));
    }
};

} // namespace

// A null label or icon is replaced by an empty widget, so the other methods use both without a
// null check.
CommonSplitOutlinedButton::CommonSplitOutlinedButton(QWidget* label, QWidget* icon,
                                                     std::function<void()> onPressed,
                                                     std::function<void()> onIconPressed,
                                                     QWidget* parent)
    : QWidget(parent), label_(label ? label : new QWidget), icon_(icon ? icon : new QWidget),
      rule_(new RuleSlot(this)), onPressed_(std::move(onPressed)),
      onIconPressed_(std::move(onIconPressed)) {
    init();
}

CommonSplitOutlinedButton::CommonSplitOutlinedButton(const QString& label, QWidget* icon,
                                                     std::function<void()> onPressed,
                                                     std::function<void()> onIconPressed,
                                                     QWidget* parent)
    : CommonSplitOutlinedButton(new ElidedLabel(label, nullptr), icon, std::move(onPressed),
                                std::move(onIconPressed), parent) {
}

void CommonSplitOutlinedButton::init() {
    setFixedHeight(kCommonSplitOutlinedButtonHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without tracking, Qt sends moves only while a mouse button is held, and hovered_ would not
    // follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    keyboard_focus::track();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(0);
    // Presses on the label or icon must reach the button: partAt() works with the button's own
    // coordinates.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon_->setAttribute(Qt::WA_TransparentForMouseEvents);
    label_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{16, 500, 1.0}));
    label_->setSizePolicy(QSizePolicy::Ignored, label_->sizePolicy().verticalPolicy());
    // The label takes the width; ignored size policy lets it shrink and elide.
    row->addWidget(label_, 1);
    row->addWidget(rule_);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { applyForeground(); });
    applyForeground();
}

void CommonSplitOutlinedButton::setOnPressed(std::function<void()> onPressed) {
    onPressed_ = std::move(onPressed);
    // Not just a repaint: gaining or losing this callback switches the foreground between the
    // accent and the disabled colour.
    applyForeground();
}

void CommonSplitOutlinedButton::setOnIconPressed(std::function<void()> onIconPressed) {
    onIconPressed_ = std::move(onIconPressed);
    update();
}

void CommonSplitOutlinedButton::setColor(std::optional<QColor> color) {
    color_ = color;
    applyForeground();
}

// Only the label's callback counts here: without it the whole button, icon included, takes the
// disabled colour.
QColor CommonSplitOutlinedButton::foregroundColor() const {
    if (!onPressed_) {
        return ThemeController::themeOf(this).disabledColor;
    }
    return brandAccent(this, color_);
}

void CommonSplitOutlinedButton::applyForeground() {
    const QColor fg = foregroundColor();
    // Three roles are set because widgets differ in which one they draw their text with; the
    // elided label and the rule use WindowText.
    for (QWidget* w : {label_, icon_, rule_}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, fg);
        pal.setColor(QPalette::ButtonText, fg);
        pal.setColor(QPalette::Text, fg);
        w->setPalette(pal);
    }
    // An SVG widget is given its colour directly. The cast yields null for other kinds of widget,
    // which rely on the palette alone.
    if (auto* svg = qobject_cast<CommonSvg*>(icon_)) {
        svg->setColor(fg);
    }
    if (auto* svg = qobject_cast<CommonSvg*>(label_)) {
        svg->setColor(fg);
    }
    setCursor(onPressed_ || onIconPressed_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

// Runs up to the middle of the rule, so it depends on the layout having placed the rule. With the
// rule at x 148 to 163 the middle is 155: the label part covers 0 to 154, and the icon part starts
// at 155. The two neither overlap nor leave a gap.
QRect CommonSplitOutlinedButton::labelPartRect() const {
    return QRect(0, 0, rule_->geometry().center().x(), height());
}

QRect CommonSplitOutlinedButton::iconPartRect() const {
    const int x = rule_->geometry().center().x();
    return QRect(x, 0, width() - x, height());
}

// For a label 100 wide and an icon 24 wide this is 24 + 100 + 16 + 24 = 164. The minimum below
// leaves out the label, which can shrink to nothing, and comes to 64.
QSize CommonSplitOutlinedButton::sizeHint() const {
    const int w =
        kPadding * 2 + label_->sizeHint().width() + rule_->width() + icon_->sizeHint().width();
    return QSize(w, kCommonSplitOutlinedButtonHeight);
}

QSize CommonSplitOutlinedButton::minimumSizeHint() const {
    return QSize(kPadding * 2 + rule_->width() + icon_->sizeHint().width(),
                 kCommonSplitOutlinedButtonHeight);
}

// Inside the button there is no neutral ground: what is not the label part is the icon part, with
// the rule shared between them.
CommonSplitOutlinedButton::Part CommonSplitOutlinedButton::partAt(const QPoint& pos) const {
    if (!rect().contains(pos)) {
        return Part::none;
    }
    return labelPartRect().contains(pos) ? Part::label : Part::icon;
}

// A part without a callback is not active and gets no wash; Part::none is not active either.
bool CommonSplitOutlinedButton::partActive(Part part) const {
    return (part == Part::label && onPressed_) || (part == Part::icon && onIconPressed_);
}

void CommonSplitOutlinedButton::run(Part part) {
    if (part == Part::label && onPressed_) {
        onPressed_();
    } else if (part == Part::icon && onIconPressed_) {
        onIconPressed_();
    }
}

void CommonSplitOutlinedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fg = foregroundColor();
    const QRectF inner = QRectF(rect()).adjusted(kBorder, kBorder, -kBorder, -kBorder);
    QPainterPath clip;
    clip.addRoundedRect(inner, kClipRadius, kClipRadius);
    // A held press wins over hovering, so the part where the press began stays washed while the
    // pointer strays.
    const Part washed = pressed_ != Part::none ? pressed_ : hovered_;
    if (partActive(washed)) {
        QColor wash = fg;
        wash.setAlphaF(pressed_ != Part::none ? 0.12f : 0.08f);
        QPainterPath part;
        // The part is a plain rectangle; cutting it with the rounded clip keeps the corners inside
        // the outline and leaves a straight edge at the rule.
        part.addRect(washed == Part::label ? labelPartRect() : iconPartRect());
        p.fillPath(clip.intersected(part), wash);
    } else if (hasFocus()) {
        QColor wash = fg;
        wash.setAlphaF(0.1f);
        p.fillPath(clip, wash);
    }
    // A pen is centred on its path. Moving the path in by 0.75 puts the 1.5 stroke between 0 and
    // 1.5 from the edge, so the widget does not cut it off.
    const qreal half = kBorder / 2;
    p.setPen(QPen(fg, kBorder));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half),
                      kCommonSplitOutlinedButtonRadius, kCommonSplitOutlinedButtonRadius);
    if (onPressed_) {
        keyboard_focus::paintRing(p, this, QRectF(rect()), kCommonSplitOutlinedButtonRadius);
    }
}

void CommonSplitOutlinedButton::mouseMoveEvent(QMouseEvent* event) {
    const Part at = partAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another part, not on each move.
    if (at != hovered_) {
        hovered_ = at;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void CommonSplitOutlinedButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = partAt(event->position().toPoint());
        update();
    }
    event->accept();
}

void CommonSplitOutlinedButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The part is copied and cleared before its callback runs, so the callback finds the button
    // already released, and no member is used after it returns.
    const Part pressed = pressed_;
    pressed_ = Part::none;
    update();
    // A tap runs the part it began and ended in.
    if (pressed != Part::none && partAt(event->position().toPoint()) == pressed) {
        run(pressed);
    }
}

void CommonSplitOutlinedButton::leaveEvent(QEvent* event) {
    // pressed_ is left alone: a press dragged out and back into its part still counts as a tap.
    hovered_ = Part::none;
    update();
    QWidget::leaveEvent(event);
}

void CommonSplitOutlinedButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // The keys run the label's action when there is one, else the icon's. With neither set,
        // run() does nothing, yet the key is still used up.
        run(onPressed_ ? Part::label : Part::icon);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CommonSplitOutlinedButton::changeEvent(QEvent* event) {
    // The outline and washes are painted by hand, so a new palette needs a repaint.
    // applyForeground() sets palettes on the children only, not on the button itself.
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}
