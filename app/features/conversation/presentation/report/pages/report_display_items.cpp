#include "features/conversation/presentation/report/pages/report_display_items.h"

namespace {

// The local day of moments given in order: a conversion to local time costs microseconds,
// so the UTC span of the last local day found is kept and moments inside it reuse the day.
class ReportLocalDays {
public:
    QDate dayOf(const QDateTime& moment) {
        const qint64 at = moment.toMSecsSinceEpoch();
        if (day_.isValid() && at >= startMs_ && at < endMs_) {
            return day_;
        }
        day_ = localDayOf(moment);
        // Local midnights as Qt resolves them, so a day of a clock change is exact too.
        startMs_ = QDateTime(day_, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
        endMs_ = QDateTime(day_.addDays(1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
        if (!(at >= startMs_ && at < endMs_)) {
            // A midnight that does not exist locally: no span to trust.
            startMs_ = endMs_ = at;
        }
        return day_;
    }

private:
    QDate day_;
    qint64 startMs_ = 0;
    qint64 endMs_ = 0;
};

} // namespace

QList<ChatDisplayItem> buildReportDisplayItems(const MessageList& messages) {
    QList<ChatDisplayItem> items;
    items.reserve(messages.size() + messages.size() / 8 + 1);
    ReportLocalDays days;
    std::optional<QDate> currentDay;
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const MessageList::Item& item = messages.itemAt(i);
        const QDate day = days.dayOf(item->createdAt);
        if (!currentDay || *currentDay != day) {
            items.append(ChatDateItem{day});
            currentDay = day;
        }
        items.append(ChatMessageItem{item});
    }
    return items;
}
