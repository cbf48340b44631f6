// The deposit wallet's two speed goals: a receipt PDF with Myanmar texts built (goal: under
// 150 ms), and a ledger page switch, a new page of 6 rows applied to the shown table and
// repainted (goal: under 4 ms).

#include "features/deposit/presentation/offered/deposit_transaction_table.h"
#include "features/deposit/presentation/pdf/deposit_receipt_pdf_builder.h"
#include "framework/async/coro.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Runs two separate benchmarks on the offscreen platform: building a receipt PDF from a fixed
// approved request, and swapping the rows of a live ledger table. Each does its first, more costly
// pass before the timed loop: one receipt is built and dropped, and the window is shown and its
// events handled. The main function sets up the application and the bundled fonts that both rely
// on.
void BM_ReceiptPdfMyanmar(benchmark::State& state) {
    static const AppLocalizationsMy my;
    DepositRequest request;
    request.id = QStringLiteral("dep-50");
    request.invoiceNo = QStringLiteral("INV-DEV-0050");
    request.amount = 500000;
    request.status = DepositRequestStatus::approved;
    request.bankName = QStringLiteral("KBZ Bank");
    request.transferDate = QDateTime(QDate(2026, 3, 2), QTime(10, 30));
    request.createdAt = request.transferDate;
    request.approvedAt = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
    request.transactionNo = QStringLiteral("KBZ-TXN-778812");
    const DepositReceiptTexts texts = DepositReceiptTexts::of(my.depositTexts());
    // Fonts are registered once per process, before the first receipt.
    runTask(DepositReceiptPdfBuilder::build(QStringLiteral("Shwe Pyi Trading"), texts, request),
            20000);
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto built = runTask(
            DepositReceiptPdfBuilder::build(QStringLiteral("Shwe Pyi Trading"), texts, request),
            20000);
        // An empty result means that the build did not deliver within 20 seconds or failed to run
        // to its end; the benchmark then stops with an error instead of reporting a time.
        if (!built) {
            state.SkipWithError("the receipt was not built");
            return;
        }
        bytes = built->size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}
// The count is fixed at 20 rather than chosen by the library from the running time.
BENCHMARK(BM_ReceiptPdfMyanmar)->Unit(benchmark::kMillisecond)->Iterations(20);

// Rows alternate between top-ups and expenses, with the sign of the amount following the type: on
// page 1 the first row is 25,000 and the second -37,500. Only top-ups get a source id; page * 10 +
// i keeps these apart between pages, as i stays below 10.
QList<DepositTransaction> ledgerPage(int page) {
    QList<DepositTransaction> rows;
    for (int i = 0; i < 6; ++i) {
        DepositTransaction row;
        row.id = QStringLiteral("txn-%1-%2").arg(page).arg(i);
        row.description =
            i % 2 ? QStringLiteral("AI tokens") : QStringLiteral("Bank transfer top-up");
        row.createdAt = QDateTime(QDate(2026, 3, 1 + i), QTime(9, 15));
        row.type = i % 2 ? DepositTransactionType::expense : DepositTransactionType::topUp;
        row.amount = (i % 2 ? -1 : 1) * 12500 * (page + i + 1);
        if (!(i % 2)) {
            row.sourceId = QStringLiteral("dep-%1").arg(page * 10 + i);
        }
        rows.append(row);
    }
    return rows;
}

void BM_LedgerPageSwitch(benchmark::State& state) {
    QWidget window;
    window.resize(1280, 800);
    auto* layout = new QVBoxLayout(&window);
    auto* table = new DepositTransactionTable(ledgerPage(1), 1, false, nullptr, nullptr,
                                              std::nullopt, &window);
    layout->addWidget(table);
    window.show();
    QApplication::processEvents();
    // Both pages are built ahead, so the loop does not time the making of rows.
    const QList<DepositTransaction> pages[] = {ledgerPage(1), ledgerPage(2)};
    int page = 0;
    for (auto _ : state) {
        // The table starts with the rows of page 1, at index 0, so the first pass moves to index 1
        // and each pass shows different rows.
        page = 1 - page;
        // The second argument follows the page: 1 for the first, as given to the constructor, and
        // 7 for the second.
        table->setEntries(pages[page], page * 6 + 1, false);
        // Paints before returning, so the paint is part of the measured time.
        table->repaint();
    }
    state.counters["table_kept"] = table->table() ? 1 : 0;
}
BENCHMARK(BM_LedgerPageSwitch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    // Fonts can be registered only once the application object exists, and must be there before a
    // benchmark lays out text.
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
