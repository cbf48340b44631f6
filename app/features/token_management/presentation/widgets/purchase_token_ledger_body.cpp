/*
 * Shows the current page of the token ledger and keeps its widgets alive from one page to the
 * next. Each value of pagedTokenLedgerProvider goes to the AsyncValueWidget, which calls show()
 * for the content. A page chosen in the pagination bar is written to purchaseTokenListProvider,
 * and the table changes only when the paged provider delivers another view.
 */
#include "features/token_management/presentation/widgets/purchase_token_ledger_body.h"

#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/offered/payment_ledger_frame.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/token_transaction_table.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/toast/app_toast.h"

#include <QVBoxLayout>

PurchaseTokenLedgerBody::PurchaseTokenLedgerBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("purchaseTokenLedgerBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    // Retry invalidates the transactions themselves, not the paged view that is listened to below.
    body_->setOnRetry([this] { container_.invalidate(tokenTransactionsProvider); });
    container_.listen(
        pagedTokenLedgerProvider, this,
        [this](const AsyncValue<TokenLedgerView>& value) {
            body_->setValue<TokenLedgerView>(
                value, [this](const TokenLedgerView& page) { return show(page); });
        },
        true);
}

TokenTransactionTable* PurchaseTokenLedgerBody::table() const {
    return table_;
}

CommonPaginationBar* PurchaseTokenLedgerBody::paginationBar() const {
    return frame_.pager;
}

QWidget* PurchaseTokenLedgerBody::show(const TokenLedgerView& page) {
    // Taken from the applied filter, not the draft, so typing in the filter bar without searching
    // does not change what the table is told.
    const bool filtered = !container_.read(purchaseTokenListProvider).state().applied.isEmpty();
    // One-based number of the first row on the page: page 1 gives 1, and page 2 gives pageSize +
    // 1.
    const int first =
        page.currentPage * TokenLedgerView::pageSize - (TokenLedgerView::pageSize - 1);
    // Reuse needs all three checks. The QPointers turn null once their widgets are deleted, and
    // the comparison with content() makes sure the frame is still what the view displays;
    // otherwise a new table and frame are built.
    if (shown_ && table_ && body_->content() == shown_) {
        // The same view, another page: no widget is rebuilt.
        table_->setRows(page.rows, first, filtered);
        frame_.setPage(page.currentPage, page.totalPages, page.total, TokenLedgerView::pageSize);
        return shown_;
    }
    // Both row actions ignore their transaction and show a notice. The text is looked up at the
    // moment of the click, so it follows the language then in use.
    table_ = new TokenTransactionTable(
        page.rows, first, filtered,
        [this](const TokenTransaction&) {
            AppToast::show(AppLocalizations::orEnglish(this)
                               .tokenManagementTexts()
                               .token_download_receipt_coming_soon());
        },
        [this](const TokenTransaction&) {
            AppToast::show(AppLocalizations::orEnglish(this)
                               .tokenManagementTexts()
                               .token_view_detail_coming_soon());
        });
    frame_ =
        paymentLedgerFrame(table_, this, QStringLiteral("purchaseTokenLedgerScroll"),
                           QStringLiteral("purchaseTokenLedgerPagination"), [this](int chosen) {
                               container_.read(purchaseTokenListProvider).selectPage(chosen);
                           });
    frame_.setPage(page.currentPage, page.totalPages, page.total, TokenLedgerView::pageSize);
    // Remember the holder, not the table, because the holder is what is returned as content and
    // compared on the next call.
    shown_ = frame_.holder;
    return shown_;
}
