#pragma once

#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "features/event_calendar/domain/entities/event_calendar_enums.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "features/member/domain/entities/company_member.h"
#include "framework/state/notifier.h"
#include "shared/enums/event_type.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

class TimeSource;

// What copyWith changes; a field left unset keeps its value. The clear flags win over a value
// given for the same field.
struct CreateEventDraftChanges {
    std::optional<QString> title;
    std::optional<QString> location;
    std::optional<QString> description;
    std::optional<QDate> selectedDate;
    std::optional<QDate> endDate;
    std::optional<QTime> startTime;
    std::optional<QTime> endTime;
    std::optional<bool> isAllDay;
    std::optional<QColor> selectedColor;
    std::optional<QList<CompanyMember>> selectedMembers;
    std::optional<RepeatType> repeatType;
    std::optional<QList<WeekDay>> selectedCustomDays;
    std::optional<int> reminderMinutes;
    std::optional<EventType> eventType;
    bool clearEndDate = false;
    bool clearEndTime = false;
    // Forgets the rule the edited event came with.
    bool clearLoadedRule = false;
};

// Everything the create and edit sheet holds while it is open. Dates are local calendar days,
// times local times of day (minutes only).
struct CreateEventDraftState {
    static constexpr QRgb defaultColor = 0xFF2437E0;

    // Only loadFromDetail sets it; copyWith keeps it.
    std::optional<QString> editingId;
    QString title;
    QString location;
    // The agenda as plain text.
    QString description;
    QDate selectedDate;
    // None: the start date.
    std::optional<QDate> endDate;
    std::optional<QTime> startTime;
    std::optional<QTime> endTime;
    bool isAllDay = false;
    QColor selectedColor = QColor::fromRgba(defaultColor);
    QList<CompanyMember> selectedMembers;
    RepeatType repeatType = RepeatType::doesNotRepeat;
    // A set in the order the days were added: Monday to Friday, then the days ticked later.
    QList<WeekDay> selectedCustomDays = defaultCustomDays();
    int reminderMinutes = 5;
    EventType eventType = EventType::meeting;
    // The edited event's stored rule, sent back as it came (keys, interval, until) until the
    // repeat choice or the custom days change; none while creating.
    std::optional<QJsonObject> loadedRule;

    static QList<WeekDay> defaultCustomDays();

    CreateEventDraftState copyWith(const CreateEventDraftChanges& changes) const;

    bool isSaveEnabled() const;
    // "#RRGGBB".
    QString colorCode() const;
    // The end day (or the start day) lies after the start day; times play no part.
    bool spansMultipleDays() const;
    // The rule to store; none for no repetition or a draft over several days.
    std::optional<QJsonObject> recurrenceRule() const;
    // The start and end as local date-times; none without the time.
    std::optional<QDateTime> startDateTime() const;
    std::optional<QDateTime> endDateTime() const;
    // The draft as the preview draws it: empty, or one event "__draft__". `now` stands in for
    // a start time not chosen yet.
    QList<EventCalendarUiModel> draftEvents(const QDateTime& now) const;

    bool operator==(const CreateEventDraftState&) const = default;
};

// The draft's rules: every input is repaired, none refused.
class CreateEventDraftNotifier : public Notifier<CreateEventDraftState> {
public:
    static constexpr char logName[] = "CreateEventDraftNotifier";
    static constexpr char draftId[] = "__draft__";

    // Today (by `now`) with every other field at its default.
    static CreateEventDraftState initialState(const QDateTime& now);
    // The repeat choice a stored rule reads back as, and its custom days.
    static RepeatType parseRepeatType(const std::optional<QJsonObject>& rule);
    static QList<WeekDay> parseByDay(const std::optional<QJsonObject>& rule);
    // The draft an existing event edits, before the range rule.
    static CreateEventDraftState stateFromDetail(const EventCalendarDetail& detail);

    void setTitle(const QString& title);
    void setLocation(const QString& location);
    void setDescription(const QString& description);
    void setDate(const QDate& date);
    void setEndDate(const QDate& date);
    void setStartTime(const QTime& time);
    void setEndTime(const QTime& time);
    void toggleAllDay();
    void setRepeatType(RepeatType type);
    void toggleDay(WeekDay day);
    void setReminderMinutes(int minutes);
    void setColor(const QColor& color);
    void setEventType(EventType type);
    void setMembers(const QList<CompanyMember>& members);
    void removeMember(const CompanyMember& member);
    void loadFromDetail(const EventCalendarDetail& detail);

    // The preview of the draft at the container's now.
    QList<EventCalendarUiModel> draftEvents() const;

protected:
    CreateEventDraftState build(Ref& ref) override;

private:
    // A draft over several days does not repeat; the custom days stay.
    void clearRepeatForRange(CreateEventDraftState next);

    TimeSource* time_ = nullptr;
};
