/*
 * Builds a time dialog with two ways of entry, a dial and two text fields, over one stored time in
 * hour_ (0–23) and minute_. Dial picks are written to that time at once through onDial, while
 * typed text stays in the fields until readFields checks it and takes it over. After a change
 * refresh copies the state to the title, segments and dial, and calls applyTheme, which colours
 * them by the current selection. The result leaves through the signals chosen and cancelled; the
 * dialog does not close itself.
 */
#include "common_widget/pickers/time_picker_dialog.h"

#include "common_widget/pickers/time_picker_dial.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The dialog's own labels stay English in every interface language.
constexpr auto kSelectTime = "Select time";
constexpr auto kEnterTime = "Enter time";
constexpr auto kTimePickerDialogCancel = "Cancel";
constexpr auto kTimePickerDialogOk = "OK";
constexpr auto kAm = "AM";
constexpr auto kPm = "PM";
constexpr auto kInvalid = "Enter a valid time";
constexpr auto kHour = "Hour";
constexpr auto kMinute = "Minute";
constexpr auto kToInput = "Switch to text input mode";
constexpr auto kToDial = "Switch to dial picker mode";

// Shared by the dial segments and the text fields, so the top row keeps its measures when the
// entry mode changes.
constexpr int kSegmentWidth = 96;
constexpr int kSegmentHeight = 72;

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Turns a stored 0–23 hour into the number shown. On the 12-hour clock 0 and 12 both give 12, and
// 13 gives 1; the half is lost here and shows only in the AM and PM buttons.
int shownHour(int hour, bool use24Hour) {
    if (use24Hour) {
        return hour;
    }
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

// HexArgb keeps the alpha in the name; without it the translucent tint of applyTheme would turn
// into the solid accent colour in the style sheets.
QString colorName(const QColor& color) {
    return color.name(QColor::HexArgb);
}

} // namespace

TimePickerDialog::TimePickerDialog(QTime initial, TimePickerEntryMode entryMode,
                                   const QString& helpText, bool use24HourFormat, QWidget* parent)
    : QWidget(parent), mode_(entryMode), helpText_(helpText), use24Hour_(use24HourFormat) {
    setObjectName(QStringLiteral("TimePickerDialog"));
    setAutoFillBackground(true);
    // Labels in English: the locale of the dialog, not of the interface.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // An invalid time starts the dialog at midnight, so hour_ and minute_ hold a real time from
    // the start.
    const QTime start = initial.isValid() ? initial : QTime(0, 0);
    hour_ = start.hour();
    minute_ = start.minute();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 12);
    layout->setSpacing(16);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("TimePickerTitle"));
    layout->addWidget(title_);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    segments_ = new QStackedWidget(this);

    // Created without a parent; the stacked widget takes ownership when the page is added below.
    auto* dialSegments = new QWidget;
    auto* dialRow = new QHBoxLayout(dialSegments);
    dialRow->setContentsMargins(0, 0, 0, 0);
    dialRow->setSpacing(4);
    hourSegment_ = new QPushButton(dialSegments);
    minuteSegment_ = new QPushButton(dialSegments);
    hourSegment_->setObjectName(QStringLiteral("TimePickerHourSegment"));
    minuteSegment_->setObjectName(QStringLiteral("TimePickerMinuteSegment"));
    auto* colon = new QLabel(QStringLiteral(":"), dialSegments);
    colon->setObjectName(QStringLiteral("TimePickerColon"));
    dialRow->addWidget(hourSegment_);
    dialRow->addWidget(colon);
    dialRow->addWidget(minuteSegment_);
    connect(hourSegment_, &QPushButton::clicked, this, [this] { selectHour(true); });
    connect(minuteSegment_, &QPushButton::clicked, this, [this] { selectHour(false); });

    auto* inputSegments = new QWidget;
    auto* inputGrid = new QHBoxLayout(inputSegments);
    inputGrid->setContentsMargins(0, 0, 0, 0);
    inputGrid->setSpacing(4);
    // Makes one input column and returns the edit together with its layout, since the caller keeps
    // the first and has to add the second to the grid. The validator belongs to the edit and goes
    // with it.
    auto field = [inputSegments](const char* caption, int top) {
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* edit = new QLineEdit(inputSegments);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(2);
        edit->setValidator(new QIntValidator(0, top, edit));
        edit->setFixedSize(kSegmentWidth, kSegmentHeight);
        column->addWidget(edit);
        auto* label = new QLabel(QString::fromLatin1(caption), inputSegments);
        // The caption under the field names it for screen readers.
        label->setBuddy(edit);
        edit->setAccessibleName(label->text());
        column->addWidget(label);
        return std::pair{edit, column};
    };
    // The validator lets 0 through on the 12-hour clock too; readFields is what refuses it there,
    // as it wants 1–12.
    auto [hourEdit, hourColumn] = field(kHour, use24Hour_ ? 23 : 12);
    auto [minuteEdit, minuteColumn] = field(kMinute, 59);
    hourField_ = hourEdit;
    minuteField_ = minuteEdit;
    hourField_->setObjectName(QStringLiteral("TimePickerHourField"));
    minuteField_->setObjectName(QStringLiteral("TimePickerMinuteField"));
    inputGrid->addLayout(hourColumn);
    auto* inputColon = new QLabel(QStringLiteral(":"), inputSegments);
    inputColon->setObjectName(QStringLiteral("TimePickerColon"));
    // The columns are taller than the fields because of the captions, so the colon is kept at the
    // top rather than centred on the whole column.
    inputGrid->addWidget(inputColon, 0, Qt::AlignTop);
    inputGrid->addLayout(minuteColumn);
    // With a validator set, Qt emits returnPressed only when that field's own text is acceptable.
    // The other field may still be empty, so confirm checks both again.
    connect(hourField_, &QLineEdit::returnPressed, this, &TimePickerDialog::confirm);
    connect(minuteField_, &QLineEdit::returnPressed, this, &TimePickerDialog::confirm);

    // The order matters: refresh selects page 0 for the dial and page 1 for the text fields.
    segments_->addWidget(dialSegments);
    segments_->addWidget(inputSegments);
    top->addWidget(segments_);

    // On the 24-hour clock am_ and pm_ stay null, so code that uses them has to check first, as
    // applyTheme does.
    if (!use24Hour_) {
        auto* halves = new QVBoxLayout;
        halves->setSpacing(0);
        am_ = new QPushButton(QString::fromLatin1(kAm), this);
        pm_ = new QPushButton(QString::fromLatin1(kPm), this);
        for (QPushButton* button : {am_, pm_}) {
            // Two halves of 36 with no spacing add up to the 72 of a segment beside them.
            button->setFixedSize(52, kSegmentHeight / 2);
            button->setCursor(Qt::PointingHandCursor);
            halves->addWidget(button);
        }
        connect(am_, &QPushButton::clicked, this, [this] { setPm(false); });
        connect(pm_, &QPushButton::clicked, this, [this] { setPm(true); });
        top->addLayout(halves);
    }
    top->addStretch();
    layout->addLayout(top);

    dial_ = new TimePickerDial(this);
    dial_->setUse24Hour(use24Hour_);
    connect(dial_, &TimePickerDial::valuePicked, this, &TimePickerDialog::onDial);
    layout->addWidget(dial_, 0, Qt::AlignHCenter);

    error_ = new QLabel(QString::fromLatin1(kInvalid), this);
    error_->setObjectName(QStringLiteral("TimePickerError"));
    error_->hide();
    layout->addWidget(error_);

    auto* buttons = new QHBoxLayout;
    modeButton_ = new QPushButton(this);
    modeButton_->setObjectName(QStringLiteral("TimePickerModeButton"));
    modeButton_->setFlat(true);
    modeButton_->setFixedSize(40, 40);
    connect(modeButton_, &QPushButton::clicked, this, [this] {
        setEntryMode(mode_ == TimePickerEntryMode::dial ? TimePickerEntryMode::input
                                                        : TimePickerEntryMode::dial);
    });
    cancel_ = new QPushButton(QString::fromLatin1(kTimePickerDialogCancel), this);
    confirm_ = new QPushButton(QString::fromLatin1(kTimePickerDialogOk), this);
    for (QPushButton* button : {cancel_, confirm_, modeButton_}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumHeight(40); // padded tap targets
    }
    confirm_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &TimePickerDialog::cancelled);
    connect(confirm_, &QPushButton::clicked, this, &TimePickerDialog::confirm);
    buttons->addWidget(modeButton_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);

    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &TimePickerDialog::applyTheme);
    // Comes last because it runs refresh and applyTheme, which use the widgets made above. The
    // mode is unchanged at this point, so the typed fields are not read, only filled in if the
    // dialog starts in input mode.
    setEntryMode(mode_);
}

void TimePickerDialog::setEntryMode(TimePickerEntryMode mode) {
    if (mode_ == TimePickerEntryMode::input && mode == TimePickerEntryMode::dial) {
        // Keep what was typed when it is a time.
        if (!readFields()) {
            return;
        }
    }
    mode_ = mode;
    error_->hide();
    if (mode_ == TimePickerEntryMode::input) {
        // The fields are filled from the stored time, 15:05 giving 3 and 05 on the 12-hour clock.
        // Calling this again while already in input mode therefore replaces what was typed.
        hourField_->setText(QString::number(shownHour(hour_, use24Hour_)));
        minuteField_->setText(twoDigits(minute_));
    }
    refresh();
    if (mode_ == TimePickerEntryMode::input) {
        // Done after refresh, which brings the page with this field to the front; selecting all
        // lets the first digit typed replace the old hour.
        hourField_->setFocus();
        hourField_->selectAll();
    }
}

void TimePickerDialog::selectHour(bool hour) {
    selectingHour_ = hour;
    refresh();
}

void TimePickerDialog::setPm(bool pm) {
    if (mode_ == TimePickerEntryMode::input) {
        // Takes over a typed hour before the half changes: 9 AM stored, 7 typed and PM clicked
        // gives 7, then 19. If the text is no valid time, the error shows and the stored hour
        // changes half instead; the next reading then uses the new half.
        readFields();
    }
    if (pm != isPm()) {
        // Moves by half a day in either direction: 9 becomes 21, and 21 becomes 33 % 24 = 9. The
        // check above makes a click on the current half leave the hour alone.
        hour_ = (hour_ + 12) % 24;
    }
    refresh();
}

// The dial reports hours as 0–23 on both faces, so the value is stored without conversion. Values
// from a drag arrive with finished false and keep the dial on the hours; only the final one moves
// on. Finishing the minutes does not confirm the dialog.
void TimePickerDialog::onDial(int value, bool finished) {
    if (selectingHour_) {
        hour_ = value;
        if (finished) {
            selectingHour_ = false; // on to the minutes, as the clock face does
        }
    } else {
        minute_ = value;
    }
    refresh();
}

bool TimePickerDialog::readFields() {
    bool hourOk = false;
    bool minuteOk = false;
    // Empty text fails to convert and leaves hourOk false, so a blank field counts as invalid
    // rather than as 0.
    const int hour = hourField_->text().trimmed().toInt(&hourOk);
    const int minute = minuteField_->text().trimmed().toInt(&minuteOk);
    const bool valid = hourOk && minuteOk && minute >= 0 && minute <= 59 &&
                       (use24Hour_ ? hour >= 0 && hour <= 23 : hour >= 1 && hour <= 12);
    // Returns before anything is stored, so a bad minute does not leave a new hour paired with the
    // old minute.
    if (!valid) {
        error_->show();
        return false;
    }
    error_->hide();
    // isPm still looks at the old hour_ here, which is how the chosen half is kept. 12 becomes 0
    // in the AM half and 12 in the PM half; 7 becomes 7 or 19.
    hour_ = use24Hour_ ? hour : (hour % 12) + (isPm() ? 12 : 0);
    minute_ = minute;
    return true;
}

void TimePickerDialog::confirm() {
    // In dial mode the stored time is already current, so only typed text needs reading; when that
    // fails nothing is emitted and the dialog stays as it is.
    if (mode_ == TimePickerEntryMode::input && !readFields()) {
        return;
    }
    emit chosen(time());
}

// Brings the widgets in line with the state and has to run after each change of hour_, minute_,
// mode_ or selectingHour_. The text fields are left out on purpose of keeping typed text, for
// instance when AM or PM is clicked.
void TimePickerDialog::refresh() {
    const bool dialMode = mode_ == TimePickerEntryMode::dial;
    // A given help text replaces the title in both modes.
    title_->setText(!helpText_.isEmpty()
                        ? helpText_
                        : QString::fromLatin1(dialMode ? kSelectTime : kEnterTime));
    segments_->setCurrentIndex(dialMode ? 0 : 1);
    dial_->setVisible(dialMode);
    hourSegment_->setText(use24Hour_ ? twoDigits(hour_)
                                     : QString::number(shownHour(hour_, use24Hour_)));
    minuteSegment_->setText(twoDigits(minute_));
    dial_->setMode(selectingHour_ ? TimePickerDial::Mode::hours : TimePickerDial::Mode::minutes);
    // The dial holds one number for both uses, so mode and value are set together; setValue is
    // silent and does not lead back into onDial.
    dial_->setValue(selectingHour_ ? hour_ : minute_);
    modeButton_->setToolTip(QString::fromLatin1(dialMode ? kToInput : kToDial));
    // The button has only an icon, so the tooltip text also serves as its name for screen readers.
    modeButton_->setAccessibleName(modeButton_->toolTip());
    applyTheme();
    // Hiding the dial leaves its space free in the layout, so the dialog is fitted to its contents
    // again.
    adjustSize();
}

// Runs on a theme change and at the end of each refresh, because the colours also depend on the
// selected segment, the half and the entry mode. It reads state and changes none of the time.
void TimePickerDialog::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brand = theme.colors.accent;
    QColor tint = brand;
    tint.setAlphaF(theme.isDark() ? 0.24 : 0.12);
    const QColor idle = theme.colorScheme.surfaceContainerHighest();
    const QColor onSurface = theme.colorScheme.onSurface;

    // Starts from the current palette so that only these two roles change; the window role is what
    // the automatic background fill paints with.
    QPalette own = palette();
    own.setColor(QPalette::Window, theme.colorScheme.surface);
    own.setColor(QPalette::WindowText, onSurface);
    setPalette(own);

    const QString segment = QStringLiteral(
        "QPushButton{background:%1;color:%2;border:none;border-radius:8px;font-size:40px;}");
    const QString half =
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;font-size:14px;"
                       "padding:0;min-width:0;min-height:0;}");
    const auto looks = [&](bool selected) {
        return std::pair{colorName(selected ? tint : idle),
                         colorName(selected ? brand : onSurface)};
    };
    for (auto [button, selected] :
         {std::pair{hourSegment_, selectingHour_}, std::pair{minuteSegment_, !selectingHour_}}) {
        const auto [bg, fg] = looks(selected);
        button->setFixedSize(kSegmentWidth, kSegmentHeight);
        button->setStyleSheet(segment.arg(bg, fg));
    }
    if (am_ && pm_) {
        for (auto [button, selected] : {std::pair{am_, !isPm()}, std::pair{pm_, isPm()}}) {
            const auto [bg, fg] = looks(selected);
            button->setStyleSheet(half.arg(selected ? bg : QStringLiteral("transparent"), fg,
                                           colorName(theme.colorScheme.outline())));
        }
    }
    const QString field = QStringLiteral(
        "QLineEdit{background:%1;color:%2;border:2px solid %3;border-radius:8px;font-size:40px;}");
    hourField_->setStyleSheet(field.arg(colorName(tint), colorName(brand), colorName(brand)));
    // The transparent border takes the same 2 px as the visible one on the hour field, so both
    // texts have equal room.
    minuteField_->setStyleSheet(
        field.arg(colorName(idle), colorName(onSurface), QStringLiteral("transparent")));
    // Each of the two pages has a colon label, and the shared object name finds both without a
    // member for either.
    for (QLabel* colon : findChildren<QLabel*>(QStringLiteral("TimePickerColon"))) {
        colon->setStyleSheet(QStringLiteral("font-size:40px;color:%1;").arg(colorName(onSurface)));
    }
    title_->setStyleSheet(QStringLiteral("font-size:12px;font-weight:500;color:%1;")
                              .arg(colorName(theme.colorScheme.onSurfaceVariant())));
    error_->setStyleSheet(QStringLiteral("color:%1;").arg(colorName(theme.colorScheme.error)));
    const QString text = QStringLiteral("QPushButton{color:%1;font-weight:500;padding:0 12px;}")
                             .arg(colorName(brand));
    cancel_->setStyleSheet(text);
    confirm_->setStyleSheet(text);
    const bool dialMode = mode_ == TimePickerEntryMode::dial;
    // The icon stands for the mode a click leads to, a pencil while the dial is shown. Its colour
    // is part of the rendered image, so it is made anew when the theme changes.
    modeButton_->setIcon(QIcon(SvgPixmap::render(
        QString::fromLatin1(dialMode ? "assets/icons/lucide/pencil.svg"
                                     : "assets/svgs/clock_outline.svg"),
        QSize(22, 22), devicePixelRatioF(), theme.colorScheme.onSurfaceVariant())));
    modeButton_->setIconSize(QSize(22, 22));
}
