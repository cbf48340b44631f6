#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"

#include "features/meeting_minute/presentation/widgets/meeting_minute_mini_calendar.h"

#include "common_widget/accessibility/painted_item_accessible.h"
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

// One minute on screen: a button named by its title.
class PaintedMinuteAccessible final : public ActionablePaintedItemAccessible {
public:
    PaintedMinuteAccessible(QWidget* host, CalendarPaintedMinutes* view, int slot)
        : ActionablePaintedItemAccessible(host), host_(host), view_(view), slot_(slot) {}

    bool isValid() const override { return minute(nullptr) != nullptr; }
    QString text(QAccessible::Text kind) const override {
        const MeetingMinute* shown = minute(nullptr);
        if (!shown) {
            return {};
        }
        if (kind == QAccessible::Name) {
            return shown->title.simplified();
        }
        return kind == QAccessible::Description
                   ? UtilDateTimeParser::formatDateShortAmPm(shown->meetingAt)
                   : QString();
    }
    QRect rect() const override {
        QRect box;
        return minute(&box) ? onScreen(box, view_->paintedOn()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !host_ || !host_->isVisible();
        return state;
    }

private:
    void press() override { view_->openShownMinute(slot_); }
    const MeetingMinute* minute(QRect* box) const {
        QRect unused;
        return host_ ? view_->shownMinute(slot_, box ? box : &unused) : nullptr;
    }

    QPointer<QWidget> host_;
    CalendarPaintedMinutes* view_;
    int slot_;
};

class PaintedMinutesAccessible final : public PaintedItemsAccessible {
public:
    PaintedMinutesAccessible(QWidget* host, CalendarPaintedMinutes* view)
        : PaintedItemsAccessible(host, QAccessible::List), view_(view) {}

    int childCount() const override { return view_->shownMinuteCount(); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new PaintedMinuteAccessible(widget(), view_, slot);
    }

private:
    CalendarPaintedMinutes* view_;
};

// A button that stands for one page of a strip: a page tab, selected while its page shows.
class PageTabButtonAccessible final : public QAccessibleWidget {
public:
    explicit PageTabButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::PageTab) {}

    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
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
        state.checkable = false;
        state.checked = false;
        return state;
    }
    QStringList actionNames() const override {
        return button()->isEnabled() ? QStringList{pressAction()} : QStringList();
    }
    void doAction(const QString& name) override {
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
    if (className == QLatin1String("QAbstractButton") &&
        object->objectName().startsWith(QLatin1String("detailTabPill"))) {
        return new PageTabButtonAccessible(static_cast<QAbstractButton*>(object));
    }
    if (className == QLatin1String("DayCell")) {
        return new DayCellAccessible(static_cast<DayCell*>(object));
    }
    return nullptr;
}

QAccessibleInterface* paintedMinutesFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    auto* view = dynamic_cast<CalendarPaintedMinutes*>(object);
    return view ? new PaintedMinutesAccessible(static_cast<QWidget*>(object), view) : nullptr;
}

} // namespace

void installCalendarMinutesAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(paintedMinutesFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void installMeetingMinuteTabsAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(meetingMinuteTabsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
