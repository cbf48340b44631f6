// The member import, on one core (taskset -c 14): reading a 5,000 × 20 member sheet (its header
// and 4,999 members, the most rows the reader keeps) on the
// worker (goal under 300 ms, the wait the caller sees) and building the warning table's rows
// for 5,000 cell errors (goal under 20 ms).
#include "dev_office.h"
#include "features/contact_book/data/services/member_import_sheet_reader.h"
#include "features/contact_book/domain/entities/member_import.h"

#include "framework/async/coro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Takes its values by copy, so sorting leaves the caller's run order alone. The list must not be
// empty. The runs here are odd in number, 5 and 9, so index 2 or 4 is the true middle.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the work once on the calling thread and returns wall-clock milliseconds, so a wait inside
// the work counts too.
template <class F> double timeMs(F&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Returns rows + 1 lines, the header first. For 4999 and 20 that is 5,000 lines, with "Note 6" to
// "Note 19" filling the header after its six named columns.
QList<QStringList> memberRows(int rows, int columns) {
    QList<QStringList> sheet;
    QStringList header{"Name", "Email", "Phone", "System Role", "Position", "Department"};
    for (int c = header.size(); c < columns; ++c) {
        header << QStringLiteral("Note %1").arg(c);
    }
    sheet << header;
    for (int r = 0; r < rows; ++r) {
        // The number is padded to seven digits, so row 42 gets the phone 09420000042 and each
        // phone has the same length.
        QStringList row{QStringLiteral("Member %1").arg(r),
                        QStringLiteral("member%1@shwepyitrading.example").arg(r),
                        QStringLiteral("0942%1").arg(r, 7, 10, QLatin1Char('0')),
                        QStringLiteral("staff"),
                        QStringLiteral("Clerk"),
                        QStringLiteral("Office %1").arg(r % 12)};
        for (int c = row.size(); c < columns; ++c) {
            row << QStringLiteral("value %1-%2").arg(r).arg(c);
        }
        sheet << row;
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("members.xlsx"));
    {
        // The inner block closes the file, and so flushes it, before the reader opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return 1;
        }
        file.write(devTextRowsXlsx(QStringLiteral("Members"), memberRows(4999, 20)));
    }
    std::vector<double> reads;
    int read = 0;
    MemberImportSheetReader reader;
    for (int run = 0; run < 5; ++run) {
        reads.push_back(timeMs([&] {
            const auto values = runTask(reader.read(path), 30000);
            // A read that gives no result is printed as -1 rows, which tells it apart from an
            // empty sheet.
            read = values ? int(values->size()) : -1;
        }));
    }
    std::printf(
        "member sheet read on the worker, %d rows × 20 columns: median %.1f ms (goal 300)\n", read,
        median(reads));

    MemberImportCheck check;
    for (int r = 0; r < 2500; ++r) {
        // Rows are numbered 2 to 2501. The sheet values below use the same r + 2 as their key, so
        // each one belongs to an existing check row.
        const int row = r + 2;
        check.rows.append({row, QStringLiteral("Member %1").arg(r),
                           QStringLiteral("member%1@shwepyitrading.example").arg(r),
                           QStringLiteral("Clerk"), QStringLiteral("Office")});
        check.errors.append({row, ContactImportField::email, QStringLiteral("invalid_email"),
                             QStringLiteral("member%1@").arg(r)});
        // The second error of the row, which makes 5,000 errors over 2,500 rows. It carries no
        // value of its own; the role text "chief" comes with the sheet values.
        check.errors.append(
            {row, ContactImportField::systemRole, QStringLiteral("invalid_role"), std::nullopt});
    }
    MemberSheetValues values;
    for (int r = 0; r < 2500; ++r) {
        values.insert(r + 2, {{ContactImportField::systemRole, QStringLiteral("chief")}});
    }
    check = check.withSheetValues(values);
    std::vector<double> builds;
    qsizetype lines = 0;
    for (int run = 0; run < 9; ++run) {
        builds.push_back(timeMs([&] { lines = check.invalidSheetRows().size(); }));
    }
    std::printf("warning rows for %d cell errors (%lld rows): median %.2f ms (goal 20)\n",
                int(check.errors.size()), static_cast<long long>(lines), median(builds));
    return 0;
}
