/*
 * Joins a painted trigger and an anchored menu into a select field. The field holds the options,
 * the value and the border settings; the trigger reads them from it at paint time, so the setters
 * for what it shows only store and repaint. A press or key on the trigger opens the dropdown,
 * which builds a new menu, and its openChanged signal turns the chevron. A choice closes the menu
 * and goes to the caller's callback, and the shown value changes only when the caller sets it.
 */
#include "common_widget/dropdowns/common_select_dropdown.h"

#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/dropdowns/popup_accessible.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr qreal kTriggerHeight = 40;
constexpr qreal kCommonSelectDropdownRadius = 5;
constexpr qreal kPaddingX = 12;
constexpr qreal kChevron = 18;
constexpr QRgb kLightBorder = 0xFF1D2AA6;

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

} // namespace

CommonSelectLeading CommonSelectLeading::svg(const QString& iconPath, QSizeF size,
                                             const QColor& color) {
    // Path and colour are captured by value, so the picture can be copied along with its option
    // and painted long after this call.
    return {size, [iconPath, color](QPainter& p, const QRectF& r) {
                CommonSvg::paint(p, r, iconPath, color);
            }};
}

CommonSelectLeading CommonSelectLeading::dot(const QColor& color, qreal diameter) {
    return {QSizeF(diameter, diameter), [color](QPainter& p, const QRectF& r) {
                // Pen, brush and render hint are restored, so the dot leaves no trace in the
                // caller's painter.
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(Qt::NoPen);
                p.setBrush(color);
                p.drawEllipse(r);
                p.restore();
            }};
}

CommonSelectDropdown::CommonSelectDropdown(QWidget* parent)
    : QWidget(parent), dropdown_(new AnchoredDropdown(this)),
      trigger_(new CommonSelectTrigger(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dropdown_);
    dropdown_->setTrigger(trigger_);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::matchTrigger());
    dropdown_->setOffset({0, 4});
    // Near the bottom of the window the menu opens upward instead of being cut off.
    dropdown_->setAutoFlip(true);
    dropdown_->setMenuBuilder([this](std::function<void()> close) {
        return new CommonSelectMenu(this, std::move(close));
    });
    // The trigger follows the dropdown's signal instead of its own clicks, so it also turns back
    // when Escape or a press outside closes the menu.
    connect(dropdown_, &AnchoredDropdown::openChanged, trigger_, &CommonSelectTrigger::setOpen);
    setFocusProxy(trigger_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

CommonSelectDropdown::~CommonSelectDropdown() = default;

void CommonSelectDropdown::setHint(const QString& hint) {
    hint_ = hint;
    trigger_->update();
}

void CommonSelectDropdown::setOptions(const QList<CommonSelectOption>& options) {
    options_ = options;
    // The trigger shows the leading picture of the selected option, so new options can change it
    // even when the value stays the same.
    trigger_->update();
    refreshMenu();
}

void CommonSelectDropdown::setOnChanged(std::function<void(const CommonSelectOption&)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void CommonSelectDropdown::setValue(const QString& value) {
    value_ = value;
    trigger_->update();
    refreshMenu();
}

void CommonSelectDropdown::setFieldWidth(std::optional<qreal> width) {
    if (width) {
        setFixedWidth(int(std::lround(*width)));
    } else {
        // Undoes both limits that setFixedWidth() set, so the field can stretch with its layout
        // again.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void CommonSelectDropdown::setIsLoading(bool loading) {
    loading_ = loading;
    // Only the menu is refreshed, because the trigger paints nothing that depends on loading.
    refreshMenu();
}

void CommonSelectDropdown::setSearchHint(std::optional<QString> hint) {
    searchHint_ = std::move(hint);
}

void CommonSelectDropdown::setBorderColor(const QColor& color) {
    borderColor_ = color;
    trigger_->update();
}

void CommonSelectDropdown::setBorderWidth(qreal width) {
    borderWidth_ = width;
    trigger_->update();
}

void CommonSelectDropdown::setOpenBorderWidth(std::optional<qreal> width) {
    openBorderWidth_ = width;
    trigger_->update();
}

CommonSelectMenu* CommonSelectDropdown::menu() const {
    // The menu sits inside the dropdown's box, which is null while closed, so the search also
    // gives null then.
    QWidget* box = dropdown_->menuBox();
    return box ? box->findChild<CommonSelectMenu*>() : nullptr;
}

QString CommonSelectDropdown::shownText() const {
    // A value of blanks alone counts as empty here and in textColor(), so the hint is never
    // painted in the colour of a chosen value.
    return value_.trimmed().isEmpty() ? hint_ : value_;
}

QList<CommonSelectOption> CommonSelectDropdown::visibleOptions(const QString& query) const {
    // A blank query keeps the whole list. Otherwise the text may stand anywhere in the label: " Ap
    // " finds both "Apple" and "Grape".
    const QString q = query.trimmed().toLower();
    if (q.isEmpty()) {
        return options_;
    }
    QList<CommonSelectOption> out;
    for (const CommonSelectOption& option : options_) {
        if (option.label.toLower().contains(q)) {
            out.append(option);
        }
    }
    return out;
}

CommonSelectLeading CommonSelectDropdown::selectedLeading() const {
    if (value_.isEmpty()) {
        return {};
    }
    for (const CommonSelectOption& option : options_) {
        // An exact comparison, unlike the search: a value that differs in case or spaces is still
        // shown as text but gets no picture.
        if (option.label == value_) {
            return option.leading;
        }
    }
    return {};
}

void CommonSelectDropdown::choose(const CommonSelectOption& option) {
    // Copied first: closing destroys the menu that holds the row.
    const CommonSelectOption chosen = option;
    // Closed before the callback runs, so menu() is already null there, and a setValue() or
    // setOptions() from the caller does not rebuild a menu on its way out.
    dropdown_->close();
    if (onChanged_) {
        onChanged_(chosen);
    }
}

void CommonSelectDropdown::refreshMenu() {
    // With no open menu there is nothing to do, since the next opening builds its menu anew.
    if (CommonSelectMenu* open = menu()) {
        open->refresh();
    }
}

void CommonSelectDropdown::changeEvent(QEvent* event) {
    // Qt also sends this when a parent is disabled, so the menu does not stay open over a form
    // that was switched off.
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            dropdown_->close();
        }
        trigger_->update();
    }
    QWidget::changeEvent(event);
}

CommonSelectTrigger::CommonSelectTrigger(CommonSelectDropdown* owner)
    : QWidget(owner), owner_(owner), turnAnimation_(new QVariantAnimation(this)) {
    popup_accessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(int(kTriggerHeight));
    turnAnimation_->setDuration(150);
    connect(turnAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        turn_ = v.toReal();
        update();
    });
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { update(); });
}

void CommonSelectTrigger::setChevronTurn(qreal turn) {
    // A running animation would overwrite the given turn at its next step.
    turnAnimation_->stop();
    turn_ = turn;
    update();
}

void CommonSelectTrigger::setOpen(bool open) {
    open_ = open;
    turnAnimation_->stop();
    // Starts from the current turn, not from an end position, so a quick reopen does not jump:
    // closing stopped at 0.2 goes from 0.2 back up to 0.5.
    turnAnimation_->setStartValue(turn_);
    turnAnimation_->setEndValue(open ? 0.5 : 0.0);
    turnAnimation_->start();
    update();
}

QColor CommonSelectTrigger::textColor() const {
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    // Disabled comes before the test for an empty value, so a disabled field is equally faint with
    // a value or with the hint.
    if (!owner_->isEnabled()) {
        return withAlpha(scheme.onSurface, 0.38);
    }
    return owner_->value_.trimmed().isEmpty() ? scheme.onSurfaceVariant() : scheme.onSurface;
}

qreal CommonSelectTrigger::effectiveBorderWidth() const {
    // Without a width of its own for the open state, the border keeps its normal width.
    return open_ ? owner_->openBorderWidth_.value_or(owner_->borderWidth_) : owner_->borderWidth_;
}

QColor CommonSelectTrigger::effectiveBorderColor() const {
    // A default-constructed QColor is invalid and means that the caller chose none; the theme then
    // decides.
    if (owner_->borderColor_.isValid()) {
        return owner_->borderColor_;
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.isDark() ? theme.colorScheme.outline() : QColor::fromRgba(kLightBorder);
}

QSize CommonSelectTrigger::sizeHint() const {
    return {200, int(kTriggerHeight)};
}

void CommonSelectTrigger::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal bw = effectiveBorderWidth();
    // The pen is centred on the path, so half its width would fall outside the widget and be cut
    // off. A border of 0.6 moves each side in by 0.3.
    const QRectF r = QRectF(rect()).adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    path.addRoundedRect(r, kCommonSelectDropdownRadius, kCommonSelectDropdownRadius);
    p.fillPath(path, theme.colorScheme.surface);
    if (owner_->isEnabled() && (hovered_ || hasFocus())) {
        // Focus wins over hover: a field with both gets the fainter 0.05 tint.
        p.fillPath(path, withAlpha(appColors(this).brandText, hasFocus() ? 0.05 : 0.08));
    }
    if (bw > 0) {
        p.setPen(QPen(effectiveBorderColor(), bw));
        p.drawPath(path);
    }
    qreal x = kPaddingX;
    const CommonSelectLeading leading = owner_->selectedLeading();
    if (!leading.isNull()) {
        const QRectF lr(x, (height() - leading.size.height()) / 2, leading.size.width(),
                        leading.size.height());
        leading.paint(p, lr);
        // The text starts after the picture and a space of 8: with a 16-wide picture at 12 that is
        // 36, without one it stays at 12.
        x += leading.size.width() + 8;
    }
    const qreal chevronLeft = width() - kPaddingX - kChevron;
    const QFont font = AppTheme::font(theme, AppTextStyle{14, 400, 1.0});
    p.setFont(font);
    p.setPen(textColor());
    // Ends 4 before the chevron. A 200-wide trigger has its chevron at 170, so text from 12 gets
    // 154; a field too narrow for text gets 0 instead of a negative width.
    const QRectF textRect(x, 0, std::max<qreal>(0, chevronLeft - 4 - x), height());
    const QString text =
        QFontMetricsF(font).elidedText(owner_->shownText(), Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const QColor chevronColor = owner_->isEnabled() ? appColors(this).brandText
                                                    : withAlpha(theme.colorScheme.onSurface, 0.38);
    const QRectF cr(chevronLeft, (height() - kChevron) / 2, kChevron, kChevron);
    p.save();
    // Moves the origin to the chevron's centre and back, so it turns in place. A turn of 0.5 is
    // 180 degrees, which points it up.
    p.translate(cr.center());
    p.rotate(turn_ * 360);
    p.translate(-cr.center());
    CommonSvg::paint(p, cr, QStringLiteral("assets/svgs/chevron_down_icon.svg"), chevronColor);
    p.restore();
}

void CommonSelectTrigger::mousePressEvent(QMouseEvent* event) {
    if (owner_->isEnabled() && event->button() == Qt::LeftButton) {
        // Can close as well as open, because the menu host does not dismiss on presses inside the
        // trigger.
        owner_->dropdown_->toggle();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CommonSelectTrigger::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (owner_->isEnabled() && (key == Qt::Key_Space || key == Qt::Key_Return ||
                                key == Qt::Key_Enter || key == Qt::Key_Down)) {
        // Keys only open; with the menu already open this call does nothing, so a repeated key
        // does not make it flicker.
        owner_->dropdown_->open();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CommonSelectTrigger::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void CommonSelectTrigger::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}
