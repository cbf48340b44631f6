// The announcement search sheet's filter over 1,000 loaded announcements with rich bodies:
// one keystroke (the query one character longer, the readable text cached per item) under
// 3 ms. Measures the filter only; the sheet's redraw of its result cards is not in it.
// A plain program: it prints median, p99 and worst.

#include "features/announcement/presentation/widgets/announcement_search_sheet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kAnnouncements = 1000;

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(share * double(values.size()))));
}

CoreMemory announcementAt(int i, const QDateTime& base) {
    CoreMemory m;
    m.id = QString::number(1000 + i);
    m.type = QStringLiteral("announcement");
    m.status = i % 7 == 3 ? QStringLiteral("scheduled") : QStringLiteral("sent");
    m.title = QStringLiteral("Notice %1 for the branches").arg(i);
    QJsonArray ops;
    for (int p = 0; p < 6; ++p) {
        ops.append(QJsonObject{{"insert", QStringLiteral("Heading %1 of %2").arg(p).arg(i)},
                               {"attributes", QJsonObject{{"bold", true}}}});
        ops.append(QJsonObject{{"insert", QStringLiteral("\n")}});
        ops.append(QJsonObject{
            {"insert", QStringLiteral("Every branch keeps its stock sheet up to date before the "
                                      "end of the day; differences go to the warehouse lead "
                                      "with photographs of pallet %1.\n")
                           .arg(i * 10 + p)}});
    }
    m.content = QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
    m.createdAt = base.addSecs(qint64(i) * 3600);
    m.updatedAt = m.createdAt;
    return m;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
    QList<CoreMemory> items;
    for (int i = 0; i < kAnnouncements; ++i) {
        items.append(announcementAt(i, base));
    }
    AnnouncementSearchFilter filter;
    // The first keystroke reads every body once; the later ones use the cache.
    QElapsedTimer first;
    first.start();
    filter.filter(items, QStringLiteral("p"), std::nullopt);
    std::printf("first keystroke (every body read): %.2f ms\n", first.nsecsElapsed() / 1e6);
    const QString typed = QStringLiteral("pallet 4321");
    std::vector<double> ms;
    qsizetype found = 0;
    for (int round = 0; round < 50; ++round) {
        for (int length = 1; length <= typed.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            found += filter.filter(items, typed.left(length), std::nullopt).size();
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
    }
    const double p99 = percentile(ms, 0.99);
    std::printf("keystroke filter over %d announcements: %zu samples, median %.3f ms, p99 %.3f "
                "ms, worst %.3f ms (goal 3 ms: %s; %lld results in all)\n",
                kAnnouncements, ms.size(), percentile(ms, 0.5), p99,
                *std::max_element(ms.begin(), ms.end()), p99 < 3 ? "met at p99" : "MISSED at p99",
                static_cast<long long>(found));
    return 0;
}
