// The template section at company scale: 1,000 templates painted as the list table and
// narrowed by creation day, and a 2,000-option audience multi-select filtered per keystroke
// and painted. Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_ticket_template_lists

#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/audience_multi_select_dropdown.h"

#include <QApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

// Measures filtering and painting separately for two kinds of large list. Templates feed the date
// filter and the table; audience options feed the text filter and the option list. The filters are
// plain function calls on data made beforehand, while the painting benchmarks set up their widget
// once and repeat just the drawing. The widgets and the pixmap need the QApplication that main
// creates first.
QList<TicketTemplate> thousandTemplates() {
    QList<TicketTemplate> rows;
    const QDateTime first(QDate(2025, 1, 1), QTime(8, 0), QTimeZone::utc());
    for (int i = 0; i < 1000; ++i) {
        TicketTemplate row;
        row.id = QString::number(i);
        row.name = QStringLiteral("Template %1").arg(i);
        // Nine-hour steps spread the rows from 1 January 2025, 08:00, to 10 January 2026, 23:00
        // UTC, two or three to a day.
        row.createdAt = first.addSecs(qint64(i) * 9 * 3600);
        row.audiences = {TicketTemplateAudience::members, TicketTemplateAudience::department};
        rows.append(row);
    }
    return rows;
}

void BM_DateNarrowingOfAThousandTemplates(benchmark::State& state) {
    const AsyncValue<QList<TicketTemplate>> rows =
        AsyncValue<QList<TicketTemplate>>::data(thousandTemplates());
    // Both ends lie inside the rows' span, so there are rows to drop before March and after
    // September as well as rows to keep.
    const TicketTemplateDateRange range{QDate(2025, 3, 1), QDate(2025, 9, 30)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ticket_template_list_rules::visibleRows(rows, range));
    }
}
BENCHMARK(BM_DateNarrowingOfAThousandTemplates)->Unit(benchmark::kMicrosecond);

void BM_PaintVisibleRowsOfAThousandTemplates(benchmark::State& state) {
    const QList<TicketTemplate> rows = thousandTemplates();
    // The cell callback holds a reference to rows, so rows must be declared before the table and
    // outlive it.
    ReusableTable table(
        {{QStringLiteral("Name"), 240, Qt::AlignLeft | Qt::AlignVCenter, true},
         {QStringLiteral("Template For"), 200},
         {QStringLiteral("Created"), 180}},
        [&rows](int index) {
            const TicketTemplate& row = rows.at(index);
            return QList<TableCell>{TableCell::ofText(row.name),
                                    TableCell::ofText(QStringLiteral("Persons")),
                                    TableCell::ofText(row.formattedCreatedAt())};
        },
        int(rows.size()));
    table.setRowHeight(50);
    table.resize(1100, 700);
    // repaint() does nothing on a hidden widget, hence show(). Handling the pending events gets
    // the first layout and paint out of the timed part.
    table.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // repaint() draws at once, where update() would just queue a paint. At 50 per row, a
        // height of 700 has room for at most 14 full rows of the 1,000.
        table.view()->viewport()->repaint();
    }
}
BENCHMARK(BM_PaintVisibleRowsOfAThousandTemplates)->Unit(benchmark::kMillisecond);

QList<AudienceOption> twoThousandOptions() {
    QList<AudienceOption> options;
    for (int i = 0; i < 2000; ++i) {
        // Odd options carry one of 37 branch names and even ones carry none, so both forms are
        // filtered and drawn.
        options.append({QString::number(i), QStringLiteral("Department %1").arg(i),
                        i % 2 ? std::optional<QString>(QStringLiteral("Branch %1").arg(i % 37))
                              : std::nullopt});
    }
    return options;
}

void BM_FilterTwoThousandOptionsPerKeystroke(benchmark::State& state) {
    const QList<AudienceOption> options = twoThousandOptions();
    const QStringList typed = {QStringLiteral("b"), QStringLiteral("br"), QStringLiteral("bra"),
                               QStringLiteral("branch 1"), QStringLiteral("DEPARTMENT 19")};
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(audience_selection::matching(options, typed.at(next)));
        // The index walks through the five texts and wraps from 4 to 0, so the figure is an
        // average over short and long queries.
        next = (next + 1) % int(typed.size());
    }
}
BENCHMARK(BM_FilterTwoThousandOptionsPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_PaintTwoThousandOptionList(benchmark::State& state) {
    AudienceOptionList list([](const QString&) {});
    list.setRows(twoThousandOptions(), {QStringLiteral("1"), QStringLiteral("5")});
    // The list gets its full content height, so the strip painted below is a small part of a tall
    // widget.
    list.resize(360, list.contentHeight());
    QPixmap target(360, AudienceMultiSelectDropdown::kMaxListHeight);
    for (auto _ : state) {
        // The menu's scroll area shows 260 points of the list: that is what gets painted.
        list.render(&target, QPoint(),
                    QRegion(0, 40000, 360, AudienceMultiSelectDropdown::kMaxListHeight));
    }
    // Read after the loop, this is the row count of the last paint. A number near 2,000 would mean
    // that painting is no longer limited to the strip.
    state.counters["rows painted"] = list.lastPaintedRows();
}
BENCHMARK(BM_PaintTwoThousandOptionList)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
