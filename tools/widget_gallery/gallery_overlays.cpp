/*
 * Builds three gallery pages: tooltips and pop-overs, confirm and info dialogs, and date and time
 * pickers. Widgets that normally need a hover, a click or a running task are put into that state
 * by code, so each page shows it without input. Dialogs are added to layouts as plain child
 * widgets, not run as modal windows. The tooltip page alone uses fixed coordinates, because its
 * pop-overs depend on how near they are to an edge.
 */
#include "gallery_section.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_info_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/overlays/common_rich_tooltip.h"
#include "common_widget/overlays/common_tooltip.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/pickers/common_time_picker.h"
#include "common_widget/pickers/time_picker_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// The size matches the 110 by 32 geometry that tooltipPage gives the tooltips around these chips.
QLabel* chip(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(110, 32);
    label->setStyleSheet(QStringLiteral("border:1px solid #979DD6;border-radius:5px;"));
    return label;
}

// Opens its pop-overs once it is on screen, so a still of the page shows them.
class PopoverPage : public QWidget {
public:
    // Filled by the page's builder before the page is shown. A QPointer turns null when its
    // pop-over is deleted, so the list may hold entries that are gone.
    QList<QPointer<HoverPopover>> popovers;

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // A zero timer runs after control is back in the event loop, when the show has finished
        // and the targets have their place on screen. Passing this as context drops the call if
        // the page is deleted first. It runs on every show event, so the cards open again when the
        // page comes back.
        QTimer::singleShot(0, this, [this] {
            // as_const keeps the loop from detaching the list, which a range loop over a non-const
            // QList may do.
            for (const QPointer<HoverPopover>& popover : std::as_const(popovers)) {
                if (popover) {
                    popover->showCard();
                }
            }
        });
    }
};

QWidget* tooltipPage() {
    auto* page = new PopoverPage;
    // The children have no layout, so the coordinates below are measured against this size; change
    // them together.
    page->setFixedSize(1000, 700);
    auto* note = caption(QStringLiteral(
        "CommonTooltip near the right edge (flips below at the top) and CommonRichTooltip near "
        "the bottom edge (opens above); both keep 8 inside the window."));
    note->setWordWrap(true);
    note->setParent(page);
    note->setGeometry(20, 20, 700, 50);

    auto* topRight =
        new CommonTooltip(QStringLiteral("Download this file to your computer"),
                          chip(QStringLiteral("Download")), TooltipDirection::up, page);
    // The target ends at 980 of 1000, so a card centred on it would run over the right edge. With
    // only 12 above it, the upward card has no room and must flip below.
    topRight->setGeometry(870, 12, 110, 32);

    auto* members = new QWidget;
    auto* list = new QVBoxLayout(members);
    list->setContentsMargins(0, 0, 0, 0);
    for (const char* name : {"Aung Aung", "Su Su Hlaing", "Kyaw Zin", "Thiri Win", "May Thu"}) {
        list->addWidget(new QLabel(QString::fromUtf8(name)));
    }
    // Hover is off and tapping is on, so after the page has opened the card, it is worked by
    // clicks.
    HoverPopoverOptions options;
    options.maxWidth = 216;
    options.maxHeight = 120;
    options.tapToToggle = true;
    options.showOnHover = false;
    auto* seen = new CommonRichTooltip(members, chip(QStringLiteral("Seen by 5")), options, page);
    // The target ends at 672 of 700, which leaves 28 below it, too little for the card, so it
    // opens above.
    seen->setGeometry(60, 640, 110, 32);

    auto* idle = new CommonTooltip(QStringLiteral("Not shown"), chip(QStringLiteral("Idle target")),
                                   TooltipDirection::up, page);
    idle->setGeometry(440, 330, 110, 32);
    // The idle tooltip is left out on purpose, so its card stays closed next to the two open ones.
    page->popovers = {topRight, seen};
    return page;
}

QWidget* dialogsPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);

    auto* confirmColumn = new QVBoxLayout;
    confirmColumn->addWidget(caption(QStringLiteral("Confirm dialog (destructive)")));
    CommonConfirmDialogOptions confirm;
    confirm.title = QStringLiteral("Delete this note?");
    confirm.message = QStringLiteral("The note and its attachments will be removed for everyone.");
    confirm.confirmText = QStringLiteral("Delete");
    // The value is read as alpha, red, green, blue: FF is fully opaque, then EF, 44, 44 give the
    // red. Without the leading FF the colour would be transparent.
    confirm.confirmBgColor = QColor::fromRgba(0xFFEF4444);
    auto* confirmDialog = new CommonConfirmDialog(confirm);
    confirmColumn->addWidget(confirmDialog);
    confirmColumn->addStretch();
    row->addLayout(confirmColumn);

    auto* infoColumn = new QVBoxLayout;
    infoColumn->addWidget(caption(QStringLiteral("Info dialog (Ok running) and refusal")));
    CommonInfoDialogOptions sent;
    sent.title = QStringLiteral("Invitations sent");
    sent.message = QStringLiteral("3 people will get an e-mail with a link to join.");
    // The callback does nothing but must be set, since a dialog without onOk has its "Ok"
    // disabled.
    sent.onOk = [](CommonInfoDialog*) {};
    sent.onCancel = [](CommonInfoDialog*) {};
    auto* sentDialog = new CommonInfoDialog(sent);
    // No task is running; the state is set by hand and nothing on this page ends it.
    sentDialog->okButton()->setIsLoading(true);
    infoColumn->addWidget(sentDialog);
    CommonInfoDialogOptions sorry;
    sorry.title = QStringLiteral("Sorry!");
    sorry.message = QStringLiteral("You cannot start a chat with this member.");
    sorry.isSuccess = false;
    infoColumn->addWidget(new CommonInfoDialog(sorry)); // no onOk: "Ok" disabled
    infoColumn->addStretch();
    row->addLayout(infoColumn);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(caption(QStringLiteral("CommonOutlinedButton")));
    // Makes buttons of one size and border. With action false no press callback is set, which is
    // what makes the "Disabled" sample disabled.
    auto outlined = [](const QString& text, bool action) {
        auto* b = new CommonOutlinedButton(text);
        b->setButtonWidth(120);
        b->setButtonHeight(40);
        b->setBorderWidth(1.5);
        if (action) {
            b->setOnPressed([] {});
        }
        return b;
    };
    buttons->addWidget(outlined(QStringLiteral("Cancel"), true));
    buttons->addWidget(outlined(QStringLiteral("Disabled"), false));
    // Has a press callback, so what sets it apart from "Cancel" is the loading state alone.
    auto* loading = outlined(QStringLiteral("Loading"), true);
    loading->setIsLoading(true);
    buttons->addWidget(loading);
    auto* green = outlined(QStringLiteral("Custom"), true);
    green->setBorderColor(QColor::fromRgba(0xFF10B981));
    buttons->addWidget(green);
    buttons->addStretch();
    row->addLayout(buttons);
    return page;
}

QWidget* pickersPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(10);
    fields->addWidget(caption(QStringLiteral("CommonDatePicker")));
    // Each picker comes twice: without a value, to show its hint, and with one. The values 5 March
    // and 9:05 have single digits, which shows how the fields write them.
    auto* emptyDate = new CommonDatePicker(QStringLiteral("Select date"));
    emptyDate->setFieldWidth(260);
    fields->addWidget(emptyDate);
    auto* date = new CommonDatePicker(QStringLiteral("Select date"));
    date->setFieldWidth(260);
    date->setValue(QDate(2024, 3, 5));
    fields->addWidget(date);
    fields->addWidget(caption(QStringLiteral("CommonTimePicker")));
    auto* emptyTime = new CommonTimePicker(QStringLiteral("Select time"));
    emptyTime->setFixedWidth(260);
    fields->addWidget(emptyTime);
    auto* time = new CommonTimePicker(QStringLiteral("Select time"));
    time->setFixedWidth(260);
    time->setValue(QTime(9, 5));
    fields->addWidget(time);
    fields->addStretch();
    row->addLayout(fields);

    auto* dialColumn = new QVBoxLayout;
    dialColumn->addWidget(caption(QStringLiteral("Time picker: dial, 12-hour, on the minutes")));
    auto* minutes = new TimePickerDialog(QTime(7, 20), TimePickerEntryMode::dial, QString(), false);
    // The dialog is given only a time, so a click from code moves the dial on to the minutes, here
    // 20.
    minutes->minuteSegment()->click();
    dialColumn->addWidget(minutes);
    dialColumn->addStretch();
    row->addLayout(dialColumn);

    auto* inputColumn = new QVBoxLayout;
    inputColumn->addWidget(caption(QStringLiteral("Time picker: input, 12-hour")));
    // QTime counts in 24 hours and the last argument picks the display: false shows 19:45 as 7:45
    // PM, while true keeps 14:30 below as it is.
    inputColumn->addWidget(new TimePickerDialog(QTime(19, 45), TimePickerEntryMode::input,
                                                QStringLiteral("Reminder time"), false));
    inputColumn->addWidget(caption(QStringLiteral("Time picker: input, 24-hour")));
    inputColumn->addWidget(
        new TimePickerDialog(QTime(14, 30), TimePickerEntryMode::input, QString(), true));
    inputColumn->addStretch();
    row->addLayout(inputColumn);
    return page;
}

} // namespace

QList<GallerySection> overlaysGallerySections() {
    // The entries hold the page functions, so no dialog or picker exists until its page is asked
    // for.
    return {
        {QStringLiteral("overlays_tooltips"), QStringLiteral("Tooltips and pop-overs"),
         tooltipPage},
        {QStringLiteral("overlays_dialogs"), QStringLiteral("Confirm and info dialogs"),
         dialogsPage},
        {QStringLiteral("overlays_pickers"), QStringLiteral("Date and time pickers"), pickersPage},
    };
}
