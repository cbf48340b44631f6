/*
 * Shows one page of deposit transactions and carries out the row actions. Each value of the
 * transactions provider goes through the async view to show(), which updates the table and pager
 * already on screen or builds new ones. A page picked in the pager goes to the list state rather
 * than changing the view directly, and comes back as a new provider value.
 */
#include "features/deposit/presentation/widgets/deposit_ledger_body.h"

#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/offered/deposit_transaction_table.h"
#include "features/deposit/presentation/offered/payment_ledger_frame.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/deposit_request_detail_sheet.h"
#include "features/deposit/presentation/widgets/deposit_transaction_detail_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"

#include <QCoroTask>
#include <QVBoxLayout>

DepositLedgerBody::DepositLedgerBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("depositLedgerBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    // Skipping the loading view leaves the old page in place while the next one is fetched, which
    // is what lets show() reuse its widgets.
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    body_->setOnRetry([this] { container_.invalidate(depositTransactionsProvider); });
    container_.listen(
        depositTransactionsProvider, this,
        [this](const AsyncValue<PaginatedDepositTransactions>& value) {
            body_->setValue<PaginatedDepositTransactions>(
                value, [this](const PaginatedDepositTransactions& page) { return show(page); });
        },
        true);
    container_.listen(depositReceiptDownloadProvider, this,
                      [this](const DepositReceiptDownloadState& state) {
                          // The download state can change before the first page has built a table,
                          // or after the table was destroyed.
                          if (table_) {
                              table_->setDownloadingId(state.downloadingId);
                          }
                      });
}

DepositTransactionTable* DepositLedgerBody::table() const {
    return table_;
}

CommonPaginationBar* DepositLedgerBody::paginationBar() const {
    return frame_.pager;
}

QWidget* DepositLedgerBody::show(const PaginatedDepositTransactions& page) {
    const DepositListState& list = container_.read(depositListProvider).state();
    const bool filtered = !list.applied.isEmpty();
    // Without a page size in the metadata, the number of items received stands in for it.
    const int perPage = page.meta.perPage > 0 ? int(page.meta.perPage) : int(page.items.size());
    // Number of the page's first row, counted from 1: page 3 with 20 per page gives (3 - 1) * 20 +
    // 1 = 41. A page number below 1 counts as page 1.
    const int first = int(std::max<qint64>(page.meta.currentPage, 1) - 1) * perPage + 1;
    // Reuse needs the old view both alive and still displayed. The guarded pointers turn null once
    // it is destroyed, and the content differs when another view, such as an error, took its
    // place.
    if (shown_ && table_ && body_->content() == shown_) {
        // The same view, another page: no widget is rebuilt.
        table_->setEntries(page.items, first, filtered);
        frame_.setPage(int(page.meta.currentPage), int(page.meta.lastPage), int(page.meta.total),
                       int(page.meta.perPage));
        return shown_;
    }
    // A new table is given the current download id, because the listener reports only to a table
    // that already exists.
    table_ = new DepositTransactionTable(
        page.items, first, filtered, [this](const DepositTransaction& entry) { download(entry); },
        [this](const DepositTransaction& entry) { viewDetail(entry); },
        container_.read(depositReceiptDownloadProvider).state().downloadingId);
    frame_ = paymentLedgerFrame(table_, this, QStringLiteral("depositLedgerScroll"),
                                QStringLiteral("depositLedgerPagination"), [this](int chosen) {
                                    container_.read(depositListProvider).selectPage(chosen);
                                });
    frame_.setPage(int(page.meta.currentPage), int(page.meta.lastPage), int(page.meta.total),
                   int(page.meta.perPage));
    shown_ = frame_.holder;
    return shown_;
}

void DepositLedgerBody::download(const DepositTransaction& entry) {
    // An entry without a source id has no request whose receipt could be fetched.
    if (!entry.sourceId) {
        return;
    }
    QCoro::Task<void> saving =
        container_.read(depositReceiptDownloadProvider)
            .download(DepositReceiptTexts::of(AppLocalizations::orEnglish(this).depositTexts()),
                      *entry.sourceId);
    // A QCoro task starts at once and runs on after its handle is destroyed, so the download does
    // not depend on this local variable.
    Q_UNUSED(saving);
}

// With a source id the sheet loads the request by that id; without one it shows what the entry
// itself holds.
void DepositLedgerBody::viewDetail(const DepositTransaction& entry) {
    if (entry.sourceId) {
        QCoro::Task<void> shown =
            DepositRequestDetailSheet::open(this, container_, *entry.sourceId);
        Q_UNUSED(shown);
        return;
    }
    QCoro::Task<void> shown = DepositTransactionDetailSheet::open(this, entry);
    Q_UNUSED(shown);
}
