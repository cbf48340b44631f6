/*
 * Shows a form for a reminder's date, time, repeat rule and weekdays, laid out as a desktop side
 * panel or a mobile sheet. The setters store a value in a member and then call refresh(), which
 * pushes the whole state back into the controls and decides which of them are visible. Texts come
 * from retranslate(), which runs once at construction and again on a language change, each time
 * followed by refresh(). The cross, cancel and save buttons all close the route that holds the
 * sheet.
 */
#include "features/notes/presentation/widgets/reminder_setup_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_option.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/pickers/common_time_picker.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/route.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr QRgb kReminderRed = 0xFFEF4444;
constexpr qreal kReminderRadius = 16;

} // namespace

// Creates the controls with empty texts and wires them to the setters. Every control has to exist
// before the closing retranslate() and refresh(), because both use the pointers without checking
// them.
ReminderSetupSideSheet::ReminderSetupSideSheet(bool isMobile, QWidget* parent)
    : QWidget(parent), isMobile_(isMobile) {
    setObjectName(QStringLiteral("reminderSetupSheet"));
    // Lets whatever lies behind the sheet show through where paintEvent() fills nothing, such as
    // outside the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    if (!isMobile_) {
        setFixedWidth(kDesktopWidth);
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* header = new QHBoxLayout();
    title_ = new QLabel(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.2}));
    header->addWidget(title_, 1);
    close_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close_->setObjectName(QStringLiteral("reminderClose"));
    close_->setIconSize(20);
    close_->setThemeTinted(true);
    close_->setOnTap([this] { Route::closeRouteOf(this); });
    header->addWidget(close_);
    column->addLayout(header);

    dateField_ = new CommonDatePicker(QString(), this);
    dateField_->setObjectName(QStringLiteral("reminderDate"));
    dateField_->setAllowBackDate(true);
    dateField_->setOnChanged([this](QDate date) { setDate(date); });
    // Clearing stores an empty optional, so refresh() hides the repeat choice and the buttons
    // again.
    dateField_->setOnClear([this] { setDate(std::nullopt); });
    column->addWidget(dateField_);
    timeField_ = new CommonTimePicker(QString(), this);
    timeField_->setObjectName(QStringLiteral("reminderTime"));
    timeField_->setOnChanged([this](QTime time) { setTime(time); });
    timeField_->setOnClear([this] { setTime(std::nullopt); });
    column->addWidget(timeField_);

    repeatDropdown_ = new CommonSelectDropdown(this);
    repeatDropdown_->setObjectName(QStringLiteral("reminderRepeat"));
    repeatDropdown_->setOnChanged([this](const CommonSelectOption& option) {
        bool ok = false;
        const int index = option.id.toInt(&ok);
        const QList<RepeatType> values = RepeatType::values();
        // The option id is a position in RepeatType::values(), written by retranslate(): id "2"
        // picks the third value. A failed toInt() returns 0, so without the ok check a malformed
        // id would select the first value.
        if (ok && index >= 0 && index < values.size()) {
            setRepeat(values.at(index));
        }
    });
    column->addWidget(repeatDropdown_);

    days_ = new QWidget(this);
    days_->setObjectName(QStringLiteral("reminderWeekdays"));
    auto* dayColumn = new QVBoxLayout(days_);
    dayColumn->setContentsMargins(0, 0, 0, 0);
    dayColumn->setSpacing(4);
    // Labels and boxes are appended in day order, so one index from 0 to 6 addresses the same day
    // in dayLabels_, dayBoxes_ and weekdays_.
    for (int day = 0; day < 7; ++day) {
        auto* label = new QLabel();
        dayLabels_.append(label);
        auto* box = new CommonCheckBox(
            weekdays_.at(std::size_t(day)), [this, day] { toggleDay(day); }, label, days_);
        box->setObjectName(QStringLiteral("reminderDay%1").arg(day));
        dayBoxes_.append(box);
        dayColumn->addWidget(box);
    }
    column->addWidget(days_);
    // Takes up the spare height, which keeps the fields at the top and the buttons at the bottom.
    column->addStretch(1);

    // Both buttons share one parent widget so that refresh() can show or hide them with a single
    // call.
    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    cancel_ = new CommonOutlinedButton(QString(), buttons_);
    cancel_->setObjectName(QStringLiteral("reminderCancel"));
    cancel_->setBorderColor(QColor::fromRgba(kReminderRed));
    cancel_->setButtonHeight(45);
    cancel_->setOnPressed([this] { Route::closeRouteOf(this); });
    row->addWidget(cancel_, 1);
    save_ = new CommonButton(QString(), buttons_);
    save_->setObjectName(QStringLiteral("reminderSave"));
    save_->setButtonHeight(45);
    // Reminders are kept nowhere yet: saving only closes.
    save_->setOnPressed([this] { Route::closeRouteOf(this); });
    row->addWidget(save_, 1);
    column->addWidget(buttons_);

    // The repeat options are filled in here first, so that refresh() selects a value from a list
    // that already exists.
    retranslate();
    refresh();
}

ReminderSetupSideSheet::~ReminderSetupSideSheet() = default;

void ReminderSetupSideSheet::setDate(std::optional<QDate> date) {
    date_ = date;
    refresh();
}

void ReminderSetupSideSheet::setTime(std::optional<QTime> time) {
    time_ = time;
    refresh();
}

void ReminderSetupSideSheet::setRepeat(RepeatType repeat) {
    repeat_ = repeat;
    refresh();
}

// Flips the stored flag and lets refresh() update the box, so weekdays_ stays the source of the
// ticks. Indexes outside 0 to 6 are ignored; toggling 3 twice leaves that day as it was.
void ReminderSetupSideSheet::toggleDay(int index) {
    if (index < 0 || index >= 7) {
        return;
    }
    weekdays_[std::size_t(index)] = !weekdays_.at(std::size_t(index));
    refresh();
}

// Copies state one way, from the members to the controls. Hiding a control doesn't reset its
// member: if the time is cleared and set again, the earlier repeat rule and weekday ticks come
// back.
void ReminderSetupSideSheet::refresh() {
    dateField_->setValue(date_);
    timeField_->setValue(time_);
    // A date alone isn't enough: with a date but no time this is false, and the repeat dropdown
    // and the buttons stay hidden.
    const bool complete = date_.has_value() && time_.has_value();
    repeatDropdown_->setVisible(complete);
    // The current choice is handed over as its label, the same text that retranslate() puts into
    // the options, and not as the numeric id.
    repeatDropdown_->setValue(repeat_.label());
    days_->setVisible(repeat_ == RepeatType::customRepeat);
    for (int day = 0; day < 7; ++day) {
        dayBoxes_.at(day)->setValue(weekdays_.at(std::size_t(day)));
    }
    buttons_->setVisible(complete);
}

void ReminderSetupSideSheet::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QPainterPath path;
    path.addRoundedRect(box, kReminderRadius, kReminderRadius);
    // Rounded on the open side only: the top on mobile, the left on desktop.
    if (isMobile_) {
        path.addRect(box.adjusted(0, box.height() / 2, 0, 0));
    } else {
        // The rectangle spans the half of the box away from the open side and reaches into its two
        // corners. In a box 400 px wide it runs from x = 200 to x = 400.
        path.addRect(box.adjusted(box.width() / 2, 0, 0, 0));
    }
    painter.fillPath(path.simplified(), theme.colorScheme.surface);
}

void ReminderSetupSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // retranslate() has just replaced the repeat options, so the current choice has to be set
        // again by its label.
        refresh();
    }
    QWidget::changeEvent(event);
}

// Sets the texts of the title, hints, repeat options, weekdays and buttons, which the constructor
// leaves empty. It touches none of the chosen values, so it can run again at any time after
// construction.
void ReminderSetupSideSheet::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    const AppLocalizations& common = AppLocalizations::orEnglish(this);
    title_->setText(texts.nt_reminder_setup());
    dateField_->setHintText(texts.nt_set_date());
    timeField_->setHintText(texts.nt_set_time());
    QList<CommonSelectOption> options;
    const QList<RepeatType> values = RepeatType::values();
    for (int i = 0; i < values.size(); ++i) {
        // The id has to remain the index within values(), because the dropdown's callback turns it
        // back into a RepeatType that way.
        options.append(CommonSelectOption{QString::number(i), values.at(i).label()});
    }
    repeatDropdown_->setOptions(options);
    // Sunday comes first, which fixes the meaning of the indexes in weekdays_: 0 is Sunday and 6
    // is Saturday. Reordering the names alone would put them beside the wrong flags.
    const QStringList days{texts.nt_sunday(),    texts.nt_monday(),   texts.nt_tuesday(),
                           texts.nt_wednesday(), texts.nt_thursday(), texts.nt_friday(),
                           texts.nt_saturday()};
    for (int day = 0; day < 7; ++day) {
        dayLabels_.at(day)->setText(days.at(day));
    }
    cancel_->setText(common.cancel());
    save_->setText(common.save());
}
