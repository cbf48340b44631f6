#include "features/token_management/presentation/widgets/purchase_token_ledger_body.h"

#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/token_transaction_table.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/toast/app_toast.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

PurchaseTokenLedgerBody::PurchaseTokenLedgerBody(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("purchaseTokenLedgerBody"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body_);
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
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
    return pager_;
}

QWidget* PurchaseTokenLedgerBody::show(const TokenLedgerView& page) {
    const bool filtered = !container_.read(purchaseTokenListProvider).state().applied.isEmpty();
    const int first =
        page.currentPage * TokenLedgerView::pageSize - (TokenLedgerView::pageSize - 1);
    const bool hasRows = page.total > 0;
    if (shown_ && table_ && body_->content() == shown_) {
        // The same view, another page: no widget is rebuilt.
        table_->setRows(page.rows, first, filtered);
        pager_->setPagination(page.currentPage, page.totalPages, page.total,
                              TokenLedgerView::pageSize);
        pager_->setVisible(hasRows);
        divider_->setVisible(hasRows);
        return shown_;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea(holder);
    scroll->setObjectName(QStringLiteral("purchaseTokenLedgerScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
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
    scroll->setWidget(table_);
    column->addWidget(scroll, 1);
    divider_ = new QFrame(holder);
    divider_->setFixedHeight(1);
    divider_->setStyleSheet(
        QStringLiteral("background:%1;").arg(dataTableDividerColor(this).name(QColor::HexArgb)));
    column->addWidget(divider_);
    pager_ = new CommonPaginationBar(holder);
    pager_->setObjectName(QStringLiteral("purchaseTokenLedgerPagination"));
    pager_->setPagination(page.currentPage, page.totalPages, page.total, TokenLedgerView::pageSize);
    pager_->setOnPageChanged(
        [this](int chosen) { container_.read(purchaseTokenListProvider).selectPage(chosen); });
    column->addWidget(pager_);
    pager_->setVisible(hasRows);
    divider_->setVisible(hasRows);
    shown_ = holder;
    return holder;
}
