#pragma once

#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "features/event_calendar/domain/entities/event_calendar_enums.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "shared/enums/event_type.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonCheckBox;
class CommonColorPicker;
class CommonSelectDropdown;
class CommonTextField;
class CommonTimePicker;
class CompanyMemberTypeAhead;
class EventColorDot;
class EventDateField;
class EventGuestChip;
class EventPreviewPanel;
class EventTypeRadioGroup;
class InkIconButton;
class ProviderContainer;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QuillEditorWithToolbar;
class RichTextController;
struct CreateEventDraftState;

// Opens the create sheet, or with `editDetail` the edit sheet, from the right: 65 % of the
// window on desktop sizes, the full width otherwise. `events` are the calendar's loaded
// events, for the preview. Completes when the sheet closes.
QCoro::Task<void> showCreateEventSheet(QWidget* context, ProviderContainer& container,
                                       QList<EventCalendarUiModel> events,
                                       std::optional<EventCalendarDetail> editDetail = {});

// The one form that creates and edits events. It keeps no copy of the draft: every input goes
// to createEventDraftProvider and the form follows the draft back. On desktop sizes the preview
// of the day (or days) stands beside the form, the draft drawn among the other events.
class CreateEventSideSheet : public QWidget {
    Q_OBJECT
public:
    CreateEventSideSheet(ProviderContainer& container, QList<EventCalendarUiModel> events,
                         std::optional<EventCalendarDetail> editDetail, bool desktop,
                         QWidget* parent = nullptr);
    ~CreateEventSideSheet() override;

    QLabel* heading() const { return heading_; }
    InkIconButton* closeButton() const { return close_; }
    EventTypeRadioGroup* typeRadios() const { return types_; }
    CommonTextField* titleField() const { return title_; }
    CompanyMemberTypeAhead* guestPicker() const { return guests_; }
    QLabel* guestCaption() const { return guestCaption_; }
    QList<EventGuestChip*> guestChips() const { return chips_; }
    EventDateField* startDateField() const { return startDate_; }
    // Only for the kind event.
    EventDateField* endDateField() const { return endDate_; }
    CommonTimePicker* startTimePicker() const { return startTime_; }
    CommonTimePicker* endTimePicker() const { return endTime_; }
    QLabel* timeZoneLabel() const { return zone_; }
    CommonCheckBox* allDayBox() const { return allDay_; }
    CommonSelectDropdown* repeatDropdown() const { return repeat_; }
    QWidget* customDaysBox() const { return customDays_; }
    CommonCheckBox* customDayBox(WeekDay day) const;
    CommonTextField* locationField() const { return location_; }
    QuillEditorWithToolbar* agendaEditor() const { return agenda_; }
    RichTextController* agendaController() const { return agendaText_; }
    CommonSelectDropdown* reminderDropdown() const { return reminder_; }
    EventColorDot* colorDot() const { return colorDot_; }
    CommonColorPicker* colorPicker() const { return colors_; }
    QPushButton* cancelButton() const { return cancel_; }
    CommonButton* saveButton() const { return save_; }
    // Null on narrow windows.
    EventPreviewPanel* preview() const { return preview_; }

    // The date pickers the date fields open (the start one is also the preview's date tap).
    QCoro::Task<void> pickStartDate();
    QCoro::Task<void> pickEndDate();
    // Checks the draft, then creates or updates; the toasts tell the outcome.
    QCoro::Task<void> onSave();

    // The label of a zone in the one-entry table; the name itself for any other zone.
    static QString timeZoneLabelOf(const QString& zone, const QString& myanmarLabel);
    // "<n> minutes before" in the interface language.
    static QString reminderLabel(int minutes, const QString& pattern);

private:
    QWidget* buildHeader();
    QWidget* buildForm();
    QWidget* buildFooter();
    QWidget* buildGuests();
    CompanyMemberTypeAhead* makeGuestPicker(const QStringList& ids, QWidget* parent);
    QWidget* buildDatesAndTimes();
    QWidget* buildRepeat();
    QWidget* buildLocation();
    QWidget* buildAgenda();
    QWidget* buildReminder();
    QWidget* buildColor();
    void buildTimesFor(EventType type);
    void seedAfterFirstFrame();
    void apply(const CreateEventDraftState& draft);
    void applyGuests(const CreateEventDraftState& draft);
    void applyFooter();
    void closeSheet();
    QList<EventCalendarUiModel> previewEvents(const CreateEventDraftState& draft) const;

    ProviderContainer& container_;
    QList<EventCalendarUiModel> events_;
    std::optional<EventCalendarDetail> editDetail_;
    bool desktop_;

    QLabel* heading_ = nullptr;
    InkIconButton* close_ = nullptr;
    EventTypeRadioGroup* types_ = nullptr;
    CommonTextField* title_ = nullptr;
    CompanyMemberTypeAhead* guests_ = nullptr;
    QLabel* guestCaption_ = nullptr;
    QWidget* chipsBox_ = nullptr;
    QList<EventGuestChip*> chips_;
    QList<QString> chipIds_;
    QStringList pickerIds_;
    QVBoxLayout* timesColumn_ = nullptr;
    QWidget* times_ = nullptr;
    std::optional<EventType> timesKind_;
    EventDateField* startDate_ = nullptr;
    EventDateField* endDate_ = nullptr;
    CommonTimePicker* startTime_ = nullptr;
    CommonTimePicker* endTime_ = nullptr;
    QLabel* zone_ = nullptr;
    CommonCheckBox* allDay_ = nullptr;
    CommonSelectDropdown* repeat_ = nullptr;
    std::optional<bool> repeatEnabled_;
    QWidget* customDays_ = nullptr;
    QList<CommonCheckBox*> dayBoxes_;
    CommonTextField* location_ = nullptr;
    RichTextController* agendaText_ = nullptr;
    QuillEditorWithToolbar* agenda_ = nullptr;
    CommonSelectDropdown* reminder_ = nullptr;
    EventColorDot* colorDot_ = nullptr;
    CommonColorPicker* colors_ = nullptr;
    QPushButton* cancel_ = nullptr;
    CommonButton* save_ = nullptr;
    EventPreviewPanel* preview_ = nullptr;
};
