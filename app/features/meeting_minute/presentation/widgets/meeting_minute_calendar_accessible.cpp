/*
 * Tells Qt's accessibility layer how to describe widgets whose looks say more than their class
 * does. One factory is registered with QAccessible; Qt hands it a class name and an object, and it
 * answers with a page-tab interface for a detail tab pill, a named-by-date button for a day cell,
 * or null so that the search goes on. The interfaces keep no state of their own: name, state and
 * actions are read from the live widget at the time of the query. Minutes painted by a calendar
 * view take another path, where shownItem turns a minute into the generic painted item.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"

#include "features/meeting_minute/presentation/widgets/meeting_minute_mini_calendar.h"

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "utils/format/util_date_time_parser.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QLocale>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace {

// A button that stands for one page of a strip: a page tab, selected while its page shows.
class PageTabButtonAccessible final : public QAccessibleWidget {
public:
    explicit PageTabButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
    // The accessible name wins over the visible text, so a pill can be read out differently from
    // what it shows; other kinds of text come from the base class.
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            const QString name = button()->accessibleName();
            return name.isEmpty() ? button()->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = isCurrent();
        // The base class may report the button as checkable. Both flags are cleared so that a
        // reader announces a selected tab and not also a ticked box.
        state.checkable = false;
        state.checked = false;
        return state;
    }
    QStringList actionNames() const override {
        return button()->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
        // Enabled is tested again here because the button can be disabled between listing the
        // actions and running one.
        if (name == pressAction() && button()->isEnabled()) {
            button()->click();
        }
    }

private:
    bool isCurrent() const { return button()->isChecked(); }
};

// A day of the mini calendar: named by its whole date, not its bare number.
class DayCellAccessible final : public QAccessibleWidget {
public:
    explicit DayCellAccessible(DayCell* cell) : QAccessibleWidget(cell, QAccessible::Button) {}

    DayCell* cell() const { return static_cast<DayCell*>(widget()); }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            // A cell without a valid date gets an empty name. The date is spelled out in the
            // cell's own locale.
            return cell()->date().isValid()
                       ? cell()->locale().toString(cell()->date(), QLocale::LongFormat)
                       : QString();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.selectable = true;
        state.selected = cell()->look() == DayCell::Look::selected;
        return state;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            cell()->click();
        }
    }
};

QAccessibleInterface* meetingMinuteTabsFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    // Qt asks with the most derived class name first and then climbs to the base classes, so a
    // button subclass without an interface of its own arrives here as QAbstractButton. The object
    // name prefix keeps other buttons out.
    if (className == QLatin1String("QAbstractButton") &&
        object->objectName().startsWith(QLatin1String("detailTabPill"))) {
        return new PageTabButtonAccessible(static_cast<QAbstractButton*>(object));
    }
    if (className == QLatin1String("DayCell")) {
        return new DayCellAccessible(static_cast<DayCell*>(object));
    }
    return nullptr;
}

} // namespace

// On false, `item` is left as it was, so the caller must test the result before reading it. The
// box is filled by shownMinute itself.
bool CalendarPaintedMinutes::shownItem(int slot, PaintedCalendarItem* item, QRect* box) const {
    const MeetingMinute* shown = shownMinute(slot, box);
    if (!shown) {
        return false;
    }
    item->name = shown->title;
    item->description = UtilDateTimeParser::formatDateShortAmPm(shown->meetingAt);
    return true;
}

void installCalendarMinutesAccessible() {
    installPaintedCalendarItemsAccessible();
}

void installMeetingMinuteTabsAccessible() {
    // The static's initialiser runs once per process, on the first call, which is what makes
    // repeated calls harmless.
    static const bool installed = [] {
        QAccessible::installFactory(meetingMinuteTabsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
