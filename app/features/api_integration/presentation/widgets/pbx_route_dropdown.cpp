/*
 * Shows a bordered trigger with the current option's label and opens a menu of all options below
 * it. The caller feeds in options and a value; refresh then updates the trigger, and buildMenu
 * creates rows from the same two fields. A click on a row goes through choose, which closes the
 * menu and reports the value through onChanged_ but leaves value_ alone, so the shown choice moves
 * only when setValue is called. The chevron's angle lives in turn_, written by the animation and
 * read by the chevron as it paints.
 */
#include "features/api_integration/presentation/widgets/pbx_route_dropdown.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The bordered trigger; a button to screen readers and the keyboard.
class PbxDropdownTrigger final : public QAbstractButton {
public:
    PbxDropdownTrigger() {
        setObjectName(QStringLiteral("pbxDropdownTrigger"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(PbxRouteDropdown::kTriggerHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // Prefers 160 px but lets a layout squeeze it to 60; the height is the same in both hints.
    QSize sizeHint() const override { return {160, PbxRouteDropdown::kTriggerHeight}; }
    QSize minimumSizeHint() const override { return {60, PbxRouteDropdown::kTriggerHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(QPen(hasFocus() ? brandAccent(this) : theme.dividerColor, 1));
        painter.setBrush(theme.colorScheme.surface);
        // The half-pixel inset centres the 1 px pen on whole pixels: at width 100 the outline runs
        // from 0.5 to 99.5 and its stroke covers 0 to 100, so no edge is clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// One line of text, cut with an ellipsis when it does not fit.
class PbxElidedLabel final : public QLabel {
public:
    // A plain QLabel without word wrap asks for the full width of its text; 20 px allows it to
    // shrink and elide.
    QSize minimumSizeHint() const override { return {20, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        // Cut to the current width at each paint, so text() keeps the full string and a wider
        // label shows more of it.
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

// The chevron, turned by the dropdown's animation.
class PbxChevron final : public QWidget {
public:
    // Keeps a pointer to the dropdown's turn_ rather than a copy, so that field must outlive the
    // chevron's painting and each change needs an update() to become visible.
    explicit PbxChevron(const qreal* turn) : turn_(turn) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With the origin moved to the centre, the icon spins in place: a turn of 0.5 gives 90
        // degrees, 1 gives 180.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(180 * *turn_);
        CommonSvg::paint(painter, QRectF(-7, -7, 14, 14),
                         QStringLiteral("assets/svgs/chevron_down_icon.svg"),
                         ThemeController::themeOf(this).colorScheme.onSurface);
    }

private:
    const qreal* turn_;
};

// One row of the menu.
class PbxMenuRow final : public QAbstractButton {
public:
    PbxMenuRow(const QString& label, bool selected) : selected_(selected) {
        setText(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(PbxRouteDropdown::kRowHeight);
        // Checkable so that assistive tools can read the selected state. A click flips the checked
        // flag, which is why painting goes by selected_ instead.
        setCheckable(true);
        setChecked(selected);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const AppThemeData& theme = ThemeController::themeOf(this);
        QColor wash = brandAccent(this);
        // Selection wins over hover and focus: a selected row under the mouse stays at 0.14,
        // another row gets 0.07, and an idle one is transparent.
        wash.setAlphaF(selected_ ? 0.14 : underMouse() || hasFocus() ? 0.07 : 0.0);
        painter.fillRect(rect(), wash);
        const QFont font = AppTheme::font(theme, AppTextStyle{12, selected_ ? 600 : 400, 1.2});
        painter.setFont(font);
        painter.setPen(theme.colorScheme.onSurface);
        const QRect textRect = rect().adjusted(10, 0, -10, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(text(), Qt::ElideRight, textRect.width()));
    }
    void enterEvent(QEnterEvent* event) override {
        // The wash depends on underMouse(), so entering and leaving must each trigger a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    bool selected_;
};

// The menu's bordered panel.
class PbxMenuPanel final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeData& theme = ThemeController::themeOf(this);
        painter.setPen(QPen(theme.dividerColor, 1));
        painter.setBrush(theme.colorScheme.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

PbxRouteDropdown::PbxRouteDropdown(QWidget* trailing, QWidget* parent)
    : QWidget(parent), dropdown_(new AnchoredDropdown), trigger_(new PbxDropdownTrigger),
      small_(new QLabel), selected_(new PbxElidedLabel), chevron_(new PbxChevron(&turn_)),
      turning_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pbxRouteDropdown"));
    auto* row = new QHBoxLayout(trigger_);
    row->setContentsMargins(10, 0, 0, 0);
    row->setSpacing(0);
    auto* speaker = new CommonSvg(QStringLiteral("assets/svgs/call_speaker_icon.svg"), 14, 14,
                                  brandAccent(this));
    row->addWidget(speaker);
    row->addSpacing(6);
    applyTextStyle(small_, AppTextStyle{10, 400, 1.2});
    applyTextColor(small_, AppTextColorRole::mutedText);
    small_->hide();
    row->addWidget(small_);
    applyTextStyle(selected_, AppTextStyle{12, 400, 1.2});
    // Ignoring the text's own width and taking the stretch gives this label whatever room is left,
    // so a long option is elided instead of widening the trigger.
    selected_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    selected_->setMinimumWidth(20);
    row->addWidget(selected_, 1);
    row->addWidget(chevron_);
    row->addSpacing(4);
    if (trailing) {
        row->addWidget(trailing);
        row->addSpacing(7);
    } else {
        row->addSpacing(6);
    }
    // Mouse events pass through these children to the trigger, which makes the whole surface
    // clickable. The trailing widget is left out and keeps its own mouse input.
    for (QWidget* passive : {static_cast<QWidget*>(speaker), static_cast<QWidget*>(small_),
                             static_cast<QWidget*>(selected_), chevron_}) {
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    dropdown_->setTrigger(trigger_);
    dropdown_->setMenuWidth(AnchoredDropdownWidth::fixed(kMenuWidth));
    dropdown_->setOffset(QPointF(0, kMenuOffset));
    dropdown_->setMenuBuilder([this](std::function<void()> close) { return buildMenu(close); });
    connect(static_cast<QAbstractButton*>(trigger_), &QAbstractButton::clicked, dropdown_,
            &AnchoredDropdown::toggle);
    turning_->setDuration(kChevronMs);
    connect(turning_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        turn_ = value.toReal();
        chevron_->update();
    });
    connect(dropdown_, &AnchoredDropdown::openChanged, this, [this](bool open) {
        // Restarts from the current angle, so a menu closed halfway does not make the chevron
        // jump: at turn_ 0.4 it runs from 0.4 back to 0.
        turning_->stop();
        turning_->setStartValue(turn_);
        turning_->setEndValue(open ? 1.0 : 0.0);
        turning_->start();
    });
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(dropdown_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PbxRouteDropdown::setSmallLabel(const QString& label) {
    small_->setText(label);
    small_->setVisible(!label.isEmpty());
    // 6 px after the small label, when there is one.
    small_->setContentsMargins(0, 0, label.isEmpty() ? 0 : 6, 0);
}

void PbxRouteDropdown::setOptions(QList<Option> options) {
    if (options != options_) {
        options_ = std::move(options);
        refresh();
    }
}

// A value that matches no option yet is kept, so setValue and setOptions may come in either order.
// Neither calls onChanged_.
void PbxRouteDropdown::setValue(const std::optional<QString>& value) {
    if (value != value_) {
        value_ = value;
        refresh();
    }
}

// The first option with an equal value wins. Without a match the first option's label stands in,
// so options A and B with value C show A while value_ stays C; an empty list gives an empty
// string.
QString PbxRouteDropdown::shownLabel() const {
    for (const Option& option : options_) {
        if (option.value == value_) {
            return option.label;
        }
    }
    return options_.isEmpty() ? QString() : options_.first().label;
}

void PbxRouteDropdown::choose(int index) {
    if (index < 0 || index >= options_.size()) {
        return;
    }
    // Copied before the menu closes and the callback runs, since the callback may replace options_
    // through setOptions.
    const std::optional<QString> chosen = options_.at(index).value;
    dropdown_->close();
    if (onChanged_) {
        onChanged_(chosen);
    }
}

void PbxRouteDropdown::refresh() {
    const QString label = shownLabel();
    selected_->setText(label);
    static_cast<QAbstractButton*>(trigger_)->setText(label);
    // The small label is read out first: "To" with the option "Sales" becomes "To Sales".
    trigger_->setAccessibleName(small_->text().isEmpty() ? label : small_->text() + " " + label);
}

QWidget* PbxRouteDropdown::buildMenu(std::function<void()> close) {
    // Not needed, because choose() closes the dropdown itself.
    Q_UNUSED(close);
    auto* panel = new PbxMenuPanel;
    panel->setObjectName(QStringLiteral("pbxRouteMenu"));
    auto* column = new QVBoxLayout(panel);
    // The 1 px at the sides keeps the rows' wash off the panel's border.
    column->setContentsMargins(1, 4, 1, 4);
    column->setSpacing(0);
    int selected = -1;
    for (int i = 0; i < options_.size(); ++i) {
        // Follows the rule of shownLabel, first match or else row 0, so the highlighted row agrees
        // with the trigger. Duplicate values still mark a single row.
        if (selected < 0 && options_.at(i).value == value_) {
            selected = i;
        }
    }
    if (selected < 0 && !options_.isEmpty()) {
        selected = 0;
    }
    for (int i = 0; i < options_.size(); ++i) {
        auto* row = new PbxMenuRow(options_.at(i).label, i == selected);
        row->setObjectName(QStringLiteral("pbxRouteMenuRow%1").arg(i));
        connect(row, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        column->addWidget(row);
    }
    return panel;
}
