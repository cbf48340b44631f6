/*
 * Holds the draft behind an event form: an immutable-style state value and the notifier whose
 * setters replace it through copyWith and setState. A draft starts empty on today's local date or
 * is filled from a stored event, and the setters then keep dates, times and repetition consistent
 * with one another. The state turns its fields into what other code consumes: start and end
 * date-times, a recurrence rule as JSON, and a preview event for the calendar. A rule loaded from
 * a stored event is kept beside the repeat choice and takes precedence over it, so edits to the
 * repetition must clear it.
 */
#include "features/event_calendar/presentation/providers/create_event_draft_notifier.h"

#include "framework/async/time_source.h"
#include "shared/theme/app_colors.h"

#include <QJsonArray>
#include <QSet>

namespace {

// Minutes since midnight, so 09:30 gives 570; the setters compare start and end on this scale.
int minutesOf(const QTime& time) {
    return time.hour() * 60 + time.minute();
}

// Drops seconds and milliseconds, so 09:30:45 becomes 09:30 and stored times agree with the
// minute-based comparisons.
QTime wholeMinutes(const QTime& time) {
    return QTime(time.hour(), time.minute());
}

} // namespace

QList<WeekDay> CreateEventDraftState::defaultCustomDays() {
    return {WeekDay::monday, WeekDay::tuesday, WeekDay::wednesday, WeekDay::thursday,
            WeekDay::friday};
}

// Starts from a full copy, so fields the change set does not carry, such as editingId, survive. An
// unset change keeps the old value. Because unset means "keep", emptying endDate, endTime or
// loadedRule takes its own clear flag, and that flag wins over a value given in the same call.
CreateEventDraftState CreateEventDraftState::copyWith(const CreateEventDraftChanges& c) const {
    CreateEventDraftState next = *this;
    next.title = c.title.value_or(title);
    next.location = c.location.value_or(location);
    next.description = c.description.value_or(description);
    next.selectedDate = c.selectedDate.value_or(selectedDate);
    next.endDate = c.clearEndDate ? std::nullopt : (c.endDate ? c.endDate : endDate);
    next.startTime = c.startTime ? c.startTime : startTime;
    next.endTime = c.clearEndTime ? std::nullopt : (c.endTime ? c.endTime : endTime);
    next.isAllDay = c.isAllDay.value_or(isAllDay);
    next.selectedColor = c.selectedColor.value_or(selectedColor);
    next.selectedMembers = c.selectedMembers.value_or(selectedMembers);
    next.repeatType = c.repeatType.value_or(repeatType);
    next.selectedCustomDays = c.selectedCustomDays.value_or(selectedCustomDays);
    next.reminderMinutes = c.reminderMinutes.value_or(reminderMinutes);
    next.eventType = c.eventType.value_or(eventType);
    next.loadedRule = c.clearLoadedRule ? std::nullopt : loadedRule;
    // Own copies: a draft never shares its lists with the one it came from.
    next.selectedMembers.detach();
    next.selectedCustomDays.detach();
    return next;
}

// Both times are required for all-day drafts too, so a setter that clears the end time also
// disables saving.
bool CreateEventDraftState::isSaveEnabled() const {
    return !title.isEmpty() && startTime.has_value() && endTime.has_value();
}

QString CreateEventDraftState::colorCode() const {
    return AppColors::toHexString(selectedColor);
}

// A missing end date counts as the start date, and an end date equal to the start is still a
// single day.
bool CreateEventDraftState::spansMultipleDays() const {
    return endDate.value_or(selectedDate) > selectedDate;
}

// The order of the checks matters: a multi-day range suppresses any rule, then a loaded rule goes
// back whole, and the repeat choice is consulted last. Returning the loaded rule untouched
// preserves parts the form cannot express: a weekly rule with interval 2 stays at 2, while one
// built here has interval 1.
std::optional<QJsonObject> CreateEventDraftState::recurrenceRule() const {
    if (spansMultipleDays()) {
        return std::nullopt;
    }
    if (loadedRule) {
        return loadedRule;
    }
    const auto rule = [](const char* freq) {
        return QJsonObject{{QStringLiteral("freq"), QString::fromLatin1(freq)},
                           {QStringLiteral("interval"), 1}};
    };
    switch (repeatType) {
    case RepeatType::doesNotRepeat:
        return std::nullopt;
    case RepeatType::daily:
        return rule("daily");
    case RepeatType::weekly:
        return rule("weekly");
    case RepeatType::monthly:
        return rule("monthly");
    case RepeatType::yearly:
        return rule("yearly");
    // Custom repetition is a weekly rule plus by_day, listing the codes in the order of
    // selectedCustomDays.
    case RepeatType::customRepeat: {
        QJsonArray codes;
        for (const WeekDay day : selectedCustomDays) {
            codes.append(day.code());
        }
        QJsonObject custom = rule("weekly");
        custom.insert(QStringLiteral("by_day"), codes);
        return custom;
    }
    }
    return std::nullopt;
}

std::optional<QDateTime> CreateEventDraftState::startDateTime() const {
    if (!startTime) {
        return std::nullopt;
    }
    return QDateTime(selectedDate, *startTime);
}

// Without an end date the event ends on the selected day.
std::optional<QDateTime> CreateEventDraftState::endDateTime() const {
    if (!endTime) {
        return std::nullopt;
    }
    return QDateTime(endDate.value_or(selectedDate), *endTime);
}

// Returns at most one preview event. Picking just a date, colour or members yields none; a text
// field or a time must be set first.
QList<EventCalendarUiModel> CreateEventDraftState::draftEvents(const QDateTime& now) const {
    if (title.isEmpty() && location.isEmpty() && description.isEmpty() && !startTime && !endTime) {
        return {};
    }
    // A missing start falls back to the current local clock time on the selected date, not to the
    // current date.
    const QTime localNow = now.toLocalTime().time();
    const QDateTime start = startDateTime().value_or(
        QDateTime(selectedDate, QTime(localNow.hour(), localNow.minute())));
    QDateTime end = endDateTime().value_or(start.addSecs(30 * 60));
    // Keeps the preview at a positive length. With no start set, an end of 09:00 and a clock at
    // 14:20, the end would precede the start, so the preview runs 14:20 to 14:50.
    if (end <= start) {
        end = start.addSecs(30 * 60);
    }
    EventCalendarUiModel event;
    event.id = QString::fromLatin1(CreateEventDraftNotifier::draftId);
    event.title = title.isEmpty() ? QStringLiteral("...") : title;
    event.start = start;
    event.end = end;
    event.color = selectedColor;
    event.isAllDay = isAllDay;
    if (!location.isEmpty()) {
        event.location = location;
    }
    if (!description.isEmpty()) {
        event.description = description;
    }
    return {event};
}

CreateEventDraftState CreateEventDraftNotifier::initialState(const QDateTime& now) {
    CreateEventDraftState state;
    state.selectedDate = now.toLocalTime().date();
    return state;
}

// Keeps a non-owning pointer to the time source for draftEvents(), so the source must outlive its
// use here.
CreateEventDraftState CreateEventDraftNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    return initialState(time_->now());
}

// A non-empty by_day array decides before freq is read, so a monthly rule with by_day also shows
// as custom. Text matching is case-sensitive, and an unknown freq shows as not repeating.
RepeatType CreateEventDraftNotifier::parseRepeatType(const std::optional<QJsonObject>& rule) {
    if (!rule) {
        return RepeatType::doesNotRepeat;
    }
    const QJsonValue byDay = rule->value(QLatin1String("by_day"));
    if (byDay.isArray() && !byDay.toArray().isEmpty()) {
        return RepeatType::customRepeat;
    }
    // A freq that is no text is no rule this form can show.
    const QJsonValue freq = rule->value(QLatin1String("freq"));
    if (!freq.isString()) {
        return RepeatType::doesNotRepeat;
    }
    const QString text = freq.toString();
    if (text == QLatin1String("daily")) {
        return RepeatType::daily;
    }
    if (text == QLatin1String("weekly")) {
        return RepeatType::weekly;
    }
    if (text == QLatin1String("monthly")) {
        return RepeatType::monthly;
    }
    if (text == QLatin1String("yearly")) {
        return RepeatType::yearly;
    }
    return RepeatType::doesNotRepeat;
}

// Collecting the codes in a set removes duplicates, and walking WeekDay::values() gives the result
// that order whatever the rule's order was. Unknown codes are dropped; if nothing usable remains,
// the Monday to Friday default is returned.
QList<WeekDay> CreateEventDraftNotifier::parseByDay(const std::optional<QJsonObject>& rule) {
    if (!rule) {
        return CreateEventDraftState::defaultCustomDays();
    }
    const QJsonValue byDay = rule->value(QLatin1String("by_day"));
    if (!byDay.isArray()) {
        return CreateEventDraftState::defaultCustomDays();
    }
    QSet<QString> codes;
    for (const QJsonValue& code : byDay.toArray()) {
        if (code.isString()) {
            codes.insert(code.toString());
        }
    }
    QList<WeekDay> days;
    for (const WeekDay day : WeekDay::values()) {
        if (codes.contains(day.code())) {
            days.append(day);
        }
    }
    return days.isEmpty() ? CreateEventDraftState::defaultCustomDays() : days;
}

CreateEventDraftState CreateEventDraftNotifier::stateFromDetail(const EventCalendarDetail& detail) {
    // Conversion to local time comes before splitting into date and time, since an instant near
    // midnight can fall on another day locally.
    const QDateTime start = detail.startsAt.toLocalTime();
    const QDateTime end = detail.endsAt.toLocalTime();
    CreateEventDraftState state;
    state.editingId = detail.id;
    state.title = detail.title;
    state.location = detail.location.value_or(QString());
    state.description = detail.description;
    state.selectedDate = start.date();
    state.endDate = end.date();
    state.startTime = wholeMinutes(start.time());
    state.endTime = wholeMinutes(end.time());
    state.isAllDay = detail.isAllDay;
    state.selectedColor =
        AppColors::parseHexColor(detail.colorCode.value_or(QString()),
                                 QColor::fromRgba(CreateEventDraftState::defaultColor));
    for (const EventInvitee& invitee : detail.invitees) {
        CompanyMember member;
        member.id = invitee.userId;
        member.name = invitee.name;
        member.profile = invitee.profile;
        // The active and isBot values are filled in here, not taken from the invitee.
        member.active = true;
        member.isBot = false;
        state.selectedMembers.append(member);
    }
    // The draft holds one reminder: the first in the list, or 5 minutes when there is none.
    state.reminderMinutes = detail.reminders.isEmpty() ? 5 : detail.reminders.first().offsetMinutes;
    state.eventType = EventType::fromApiCode(detail.type.value_or(QString()));
    state.repeatType = parseRepeatType(detail.recurrenceRule);
    state.selectedCustomDays = parseByDay(detail.recurrenceRule);
    // Only a rule the form shows as repeating goes back as it came.
    if (state.repeatType != RepeatType::doesNotRepeat) {
        state.loadedRule = detail.recurrenceRule;
    }
    return state;
}

// Commits a state whose range may have changed. A multi-day draft loses both its repeat choice and
// its loaded rule, and narrowing the range later does not bring them back.
void CreateEventDraftNotifier::clearRepeatForRange(CreateEventDraftState next) {
    if (next.spansMultipleDays() && next.repeatType != RepeatType::doesNotRepeat) {
        next = next.copyWith({.repeatType = RepeatType::doesNotRepeat, .clearLoadedRule = true});
    }
    setState(std::move(next));
}

void CreateEventDraftNotifier::setTitle(const QString& title) {
    setState(state().copyWith({.title = title}));
}

void CreateEventDraftNotifier::setLocation(const QString& location) {
    setState(state().copyWith({.location = location}));
}

void CreateEventDraftNotifier::setDescription(const QString& description) {
    setState(state().copyWith({.description = description}));
}

// The end date never falls before the new start. With an end on the 12th, moving the start to the
// 14th moves the end to the 14th, while moving it to the 10th leaves the 12th and widens the
// range. An unset end becomes the start date.
void CreateEventDraftNotifier::setDate(const QDate& date) {
    const std::optional<QDate>& end = state().endDate;
    const QDate keptEnd = end && *end >= date ? *end : date;
    clearRepeatForRange(state().copyWith({.selectedDate = date, .endDate = keptEnd}));
}

// An end earlier than the selected date is raised to that date.
void CreateEventDraftNotifier::setEndDate(const QDate& date) {
    const QDate start = state().selectedDate;
    clearRepeatForRange(state().copyWith({.endDate = date < start ? start : date}));
}

void CreateEventDraftNotifier::setStartTime(const QTime& time) {
    const QTime start = wholeMinutes(time);
    const CreateEventDraftState& now = state();
    // On a single day the end must be strictly later, so a start of 10:00 clears an end of 10:00
    // or earlier. Across several days the clock times may be in any order.
    const bool clearEnd =
        !now.spansMultipleDays() && now.endTime && minutesOf(start) >= minutesOf(*now.endTime);
    setState(now.copyWith({.startTime = start, .clearEndTime = clearEnd}));
}

void CreateEventDraftNotifier::setEndTime(const QTime& time) {
    const QTime end = wholeMinutes(time);
    const CreateEventDraftState& now = state();
    // The mirror of the check in setStartTime. With a start of 10:00 on one day, picking 09:30 or
    // 10:00 empties the end time instead of keeping the previous one. Without a start, any end is
    // accepted and setStartTime checks it later.
    const bool keep =
        now.spansMultipleDays() || !now.startTime || minutesOf(*now.startTime) < minutesOf(end);
    if (keep) {
        setState(now.copyWith({.endTime = end}));
    } else {
        setState(now.copyWith({.clearEndTime = true}));
    }
}

void CreateEventDraftNotifier::toggleAllDay() {
    setState(state().copyWith({.isAllDay = !state().isAllDay}));
}

// The loaded rule must go, because recurrenceRule() would return it ahead of the new choice.
void CreateEventDraftNotifier::setRepeatType(RepeatType type) {
    setState(state().copyWith({.repeatType = type, .clearLoadedRule = true}));
}

// A newly chosen day goes to the end of the list, so by_day follows the order of selection. The
// loaded rule is cleared so that the changed days take effect.
void CreateEventDraftNotifier::toggleDay(WeekDay day) {
    QList<WeekDay> days = state().selectedCustomDays;
    if (days.contains(day)) {
        days.removeAll(day);
    } else {
        days.append(day);
    }
    setState(state().copyWith({.selectedCustomDays = days, .clearLoadedRule = true}));
}

void CreateEventDraftNotifier::setReminderMinutes(int minutes) {
    setState(state().copyWith({.reminderMinutes = minutes}));
}

void CreateEventDraftNotifier::setColor(const QColor& color) {
    setState(state().copyWith({.selectedColor = color}));
}

// Types other than event lose their end date and so shrink to the selected day; the times stay as
// they are.
void CreateEventDraftNotifier::setEventType(EventType type) {
    setState(state().copyWith({.eventType = type, .clearEndDate = type != EventType::event}));
}

void CreateEventDraftNotifier::setMembers(const QList<CompanyMember>& members) {
    setState(state().copyWith({.selectedMembers = members}));
}

void CreateEventDraftNotifier::removeMember(const CompanyMember& member) {
    QList<CompanyMember> members = state().selectedMembers;
    // The very entry the caller holds when it points into the list, else the first equal one.
    qsizetype index = -1;
    // Addresses are compared against the state's own list, which the caller's reference may point
    // into; the index found also fits the local copy, which has the same order.
    for (qsizetype i = 0; i < state().selectedMembers.size(); ++i) {
        if (&state().selectedMembers[i] == &member) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        index = members.indexOf(member);
    }
    if (index < 0) {
        return;
    }
    // The removal works on the copy, and the argument is not read after this point, since it may
    // refer to an entry of the list that setState replaces.
    members.removeAt(index);
    setState(state().copyWith({.selectedMembers = members}));
}

// Replaces the whole draft, including unsaved input. A multi-day event has its repetition removed
// before the state is first published.
void CreateEventDraftNotifier::loadFromDetail(const EventCalendarDetail& detail) {
    clearRepeatForRange(stateFromDetail(detail));
}

// Before build() has supplied a time source, the system clock is used.
QList<EventCalendarUiModel> CreateEventDraftNotifier::draftEvents() const {
    return state().draftEvents(time_ ? time_->now() : QDateTime::currentDateTime());
}
