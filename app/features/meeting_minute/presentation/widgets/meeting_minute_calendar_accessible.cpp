#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "utils/format/util_date_time_parser.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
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
