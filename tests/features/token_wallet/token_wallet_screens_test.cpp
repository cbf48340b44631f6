/*
 * Walks through the purchase token page and the pages that follow it, checking texts, layout,
 * painting and keyboard access. The page tests cover the balance, ledger, filter and settings
 * entry; the flow tests go from checkout to QR code, waiting and result. Tests act on the widgets
 * or on the providers' notifiers, call settle() or advance() so that queued work runs, and then
 * look at the top route through topName() and top<T>(). The last test measures the result page's
 * spacing for the wallet and for deposits side by side.
 */
#include "token_wallet_screens_fixture.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_data_table.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/table_rows_model.h"
#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/settings/presentation/pages/settings_hub_routes.h"
#include "features/settings/presentation/pages/settings_mixin.h"
#include "features/token_management/presentation/pages/purchase_token_checkout_page.h"
#include "features/token_management/presentation/pages/purchase_token_qr_page.h"
#include "features/token_management/presentation/pages/purchase_token_result_page.h"
#include "features/token_management/presentation/pages/purchase_token_waiting_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/widgets/purchase_token_filter_bar.h"
#include "features/token_management/presentation/widgets/purchase_token_ledger_body.h"
#include "features/token_management/presentation/widgets/token_amount_preset_grid.h"
#include "features/token_management/presentation/widgets/token_balance_card.h"
#include "features/token_management/presentation/widgets/token_flow_top_bar.h"
#include "features/token_management/presentation/widgets/token_payment_method_picker.h"
#include "features/token_management/presentation/widgets/token_purchase_summary_card.h"
#include "features/token_management/presentation/widgets/token_qr_card.h"
#include "features/token_management/presentation/widgets/token_transaction_table.h"
#include "utils/qr/qr_encoder.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QStringList rowIds(const TokenTransactionTable* table) {
    QStringList ids;
    for (const TokenTransaction& row : table->rows()) {
        ids << row.id;
    }
    return ids;
}

// Whether each module of `matrix` is drawn dark where `image` shows the code at `code`, with
// the card's quiet zone of two modules.
int modulesDrawnWrong(const QImage& image, const QRect& code, const QrMatrix& matrix) {
    // The quiet zone adds two modules on both sides, so a code of 21 modules is 25 wide. In a 250
    // px square a module is then 10 px.
    const qreal module = qreal(code.width()) / (matrix.size + 4);
    int wrong = 0;
    for (int y = 0; y < matrix.size; ++y) {
        for (int x = 0; x < matrix.size; ++x) {
            // Samples the middle of the module, away from its edges: the 2.5 is two quiet modules
            // plus half of one. At 10 px a module, module (0, 0) is read 25 px in from the corner.
            // The image's pixels must match the coordinates of `code` one to one.
            const QPoint centre(int(code.left() + (x + 2.5) * module),
                                int(code.top() + (y + 2.5) * module));
            const bool dark = qGray(image.pixel(centre)) < 128;
            // A mismatch in either direction counts as 1, so 0 means that the whole matrix was
            // drawn as encoded.
            wrong += dark != matrix.isDark(x, y);
        }
    }
    return wrong;
}

using TokenWalletPageTest = TokenWalletScreensTest;

TEST_F(TokenWalletPageTest, FirstViewShowsTheBalanceTheCompanyAndTheFirstLedgerPage) {
    // The clock has not moved yet, so the balance is still loading and the card shows no figure.
    EXPECT_TRUE(page->balanceCard()->balanceText().isEmpty());
    advance(300);
    EXPECT_EQ(page->heading()->text(), "Purchase Token");
    EXPECT_EQ(page->balanceCard()->balanceText(), "10,000,000");
    // The label can shorten what it paints, so the full text is compared, whatever the card's
    // width.
    EXPECT_EQ(static_cast<ElidedLabel*>(page->balanceCard()->companyLabel())->fullText(),
              "Acme Trading");
    EXPECT_EQ(page->balanceCard()->purchaseButton()->accessibleName(), "Purchase Token");
    TokenTransactionTable* table = page->ledger()->table();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isTable());
    EXPECT_EQ(rowIds(table),
              (QStringList{"txn-001", "txn-002", "txn-003", "txn-004", "txn-005", "txn-006"}));
    EXPECT_EQ(table->firstNumber(), 1);
    // The table's model holds just the current page, 6 of the 9 ledger rows.
    EXPECT_EQ(table->table()->view()->rows()->rowCount(), 6);
    EXPECT_EQ(page->ledger()->paginationBar()->currentPage(), 1);
    EXPECT_TRUE(page->ledger()->paginationBar()->isVisibleTo(page));

    // Page 2 numbers on from 7 and replaces the rows in place.
    container->read(purchaseTokenListProvider).selectPage(2);
    settle();
    // The same table object must still be there, as the pointer taken before the page change is
    // used again below.
    EXPECT_EQ(page->ledger()->table(), table);
    EXPECT_EQ(rowIds(table), (QStringList{"txn-007", "txn-008", "txn-009"}));
    EXPECT_EQ(table->firstNumber(), 7);
}

TEST_F(TokenWalletPageTest, AmountsAndPillsReadByType) {
    advance(300);
    const TokenTransactionTable* table = page->ledger()->table();
    ASSERT_NE(table, nullptr);
    // Row 0 is txn-001, an expense, and row 2 is txn-003, a top-up. The sign in front of the
    // amount comes from the type.
    const TokenTransaction& expense = table->rows().at(0);
    const TokenTransaction& topUp = table->rows().at(2);
    EXPECT_EQ(formatTokenAmount(page, expense), "-48,000 Tk");
    EXPECT_EQ(formatTokenAmount(page, topUp), "+12,000 Tk");
    TokenTypePill expensePill(TokenTransactionType::expense);
    TokenTypePill topUpPill(TokenTransactionType::topUp);
    EXPECT_EQ(expensePill.label(), "Expense");
    // The colours are written as alpha, red, green, blue; the leading FF makes them opaque.
    EXPECT_EQ(expensePill.textColor(), QColor::fromRgba(0xFFEF4444));
    EXPECT_EQ(topUpPill.label(), "Top up");
    EXPECT_EQ(topUpPill.background(), QColor::fromRgba(0xFFDEF5ED));
}

TEST_F(TokenWalletPageTest, TabsFilterAndEmptyTexts) {
    advance(300);
    // Page 2, then a tab: back to page 1 of that tab.
    container->read(purchaseTokenListProvider).selectPage(2);
    // Tab 2 is the expense tab. Its five rows fit on one page of six, so staying on page 2 would
    // show nothing.
    page->tabs()->setIndex(2);
    settle();
    EXPECT_EQ(container->read(purchaseTokenListProvider).state().page, 1);
    EXPECT_EQ(rowIds(page->ledger()->table()),
              (QStringList{"txn-001", "txn-002", "txn-004", "txn-006", "txn-008"}));

    // A query shows "Search"; searching applies it.
    PurchaseTokenFilterBar* filter = page->filterBar();
    QTest::keyClicks(filter->searchField()->lineEdit(), QStringLiteral("  no such row "));
    settle();
    ASSERT_NE(filter->searchButton(), nullptr);
    EXPECT_EQ(filter->resetButton(), nullptr);
    filter->searchButton()->click();
    settle();
    // With no match the table stays in place and carries the message itself, while the pagination
    // bar is hidden.
    ASSERT_NE(page->ledger()->table()->emptyLabel(), nullptr);
    EXPECT_EQ(page->ledger()->table()->emptyLabel()->text(), "No transactions match your filter");
    EXPECT_FALSE(page->ledger()->paginationBar()->isVisibleTo(page));

    // Cleared text with a filter in force: the reset control, which empties the field and the
    // filter and keeps the tab.
    filter->searchField()->lineEdit()->selectAll();
    // The text was selected first, so one Backspace empties the whole field.
    QTest::keyClick(filter->searchField()->lineEdit(), Qt::Key_Backspace);
    settle();
    // Empty text leaves nothing to search for, but the applied filter still holds, so the reset
    // control takes the search button's place.
    EXPECT_EQ(filter->searchButton(), nullptr);
    ASSERT_NE(filter->resetButton(), nullptr);
    filter->resetButton()->click();
    settle();
    EXPECT_TRUE(filter->searchField()->text().isEmpty());
    EXPECT_TRUE(container->read(purchaseTokenListProvider).state().applied.isEmpty());
    EXPECT_EQ(container->read(purchaseTokenListProvider).state().tab,
              TokenTransactionType::expense);
    // All five expenses are back: the query is gone and the tab still filters.
    EXPECT_EQ(page->ledger()->table()->rows().size(), 5);

    // A start day after the end day empties the end day field.
    filter->endField()->setDate(QDate(2025, 10, 1));
    // The end day goes into the field and into the state alike, so that both hold 1 October before
    // the later start day clears it.
    container->read(purchaseTokenListProvider).editEndDate(QDate(2025, 10, 1));
    container->read(purchaseTokenListProvider).editStartDate(QDate(2025, 11, 1));
    settle();
    EXPECT_EQ(filter->startField()->date(), QDate(2025, 11, 1));
    EXPECT_EQ(filter->endField()->date(), std::nullopt);
    // The start day also becomes the earliest day the end field accepts, which keeps the range in
    // order.
    EXPECT_EQ(filter->endField()->earliest(), QDate(2025, 11, 1));
}

TEST_F(TokenWalletPageTest, RowActionsOnlyTellTheyAreComing) {
    advance(300);
    page->ledger()->resize(1200, 600);
    CommonDataTable* table = page->ledger()->table()->table();
    ASSERT_NE(table, nullptr);
    TableRowsModel* rows = table->view()->rows();
    // The icon actions sit in the last column, found by count so that added columns do not break
    // the lookup.
    const TableCell* trailing = rows->cell(0, rows->columnCount() - 1);
    ASSERT_NE(trailing, nullptr);
    const QList<TableIconAction> actions = trailing->actions;
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].tooltip, "Download Receipt");
    EXPECT_EQ(actions[1].tooltip, "View Detail");
    // The callbacks are called directly, so the test does not depend on where the icons are
    // painted.
    actions[0].onTap();
    actions[1].onTap();
    EXPECT_EQ(toasts.texts(),
              (QStringList{"Download Receipt coming soon", "View Detail coming soon"}));
    // Neither action may open a page; a toast is their whole effect.
    EXPECT_EQ(topName(), "settings/purchase_token");
}

TEST_F(TokenWalletPageTest, MobileSizeShowsCardsAndAPushedPageHasItsAppBarAndWiderMargin) {
    advance(300);
    // At 600 px the ledger changes from a table to cards, still with the six rows of a page.
    navigator->resize(600, 800);
    settle();
    const TokenTransactionTable* table = page->ledger()->table();
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->isTable());
    ASSERT_NE(table->cards(), nullptr);
    EXPECT_EQ(
        table->cards()->findChildren<QFrame*>(QStringLiteral("depositTransactionCard")).size(), 6);

    // The instruction under the wrapped title gets the height its lines need.
    auto* qr = new PurchaseTokenQrPage(*container, 5000000, TokenPurchaseChannel::mmqr);
    TokenFlowRoutes::push(page, qr, QString::fromLatin1(TokenFlowRoutes::qr));
    settle();
    auto* title = qr->findChild<PaymentFlowTitle*>(QStringLiteral("qrTitle"));
    auto* text = qr->findChild<QLabel*>(QStringLiteral("qrInstruction"));
    // A wrapped label's height depends on its width. A label given the height of one line would
    // cut off the rest of the instruction.
    EXPECT_EQ(text->height(), text->heightForWidth(text->width()));
    // Taller than one line of its font, which proves that the text really wraps at this width and
    // that the check above means something.
    EXPECT_GT(text->height(), text->fontMetrics().height());
    EXPECT_GE(text->y(), title->geometry().bottom());

    // Built with false, as a page pushed on its own; the fixture's page is built with true, as one
    // embedded in the settings. The two differ in their margins, 24 against 16.
    PurchaseTokenPage pushed(*container, false);
    EXPECT_FALSE(pushed.isEmbedded());
    auto* body = pushed.findChild<QWidget*>(QStringLiteral("purchaseTokenBody"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layout()->contentsMargins(), QMargins(24, 24, 24, 24));
    EXPECT_EQ(
        page->findChild<QWidget*>(QStringLiteral("purchaseTokenBody"))->layout()->contentsMargins(),
        QMargins(16, 16, 16, 16));
}

TEST_F(TokenWalletPageTest, TheHubMapsItsIdToThePageButListsNoRowForIt) {
    const AppLocalizations& texts = scope->localizations();
    // No parent is passed in, so the test holds the returned widget in a unique_ptr.
    std::unique_ptr<QWidget> embedded(
        settingsCategoryBody(*container, QStringLiteral("purchase_token"), texts));
    auto* shown = qobject_cast<PurchaseTokenPage*>(embedded.get());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isEmbedded());
    std::unique_ptr<QWidget> pushed(settingsCategoryPage(
        *container, QStringLiteral("purchase_token"), QStringLiteral("Purchase Token")));
    ASSERT_NE(qobject_cast<PurchaseTokenPage*>(pushed.get()), nullptr);
    EXPECT_FALSE(static_cast<PurchaseTokenPage*>(pushed.get())->isEmbedded());
    // Runs with and without company ownership, so that the missing row does not depend on who is
    // looking.
    for (const bool owner : {false, true}) {
        SettingsHubInputs inputs;
        inputs.texts = &texts;
        inputs.ownsCompany = owner;
        inputs.permissions = {"view_subscription", "manage_wazo_config"};
        QStringList ids;
        for (const SettingsCategoryItem& item : SettingsPageMixin::categoriesFor(inputs)) {
            ids << item.id;
        }
        // The check for a row that must be listed shows that the list was really built; an empty
        // list would pass the next check for the wrong reason.
        EXPECT_TRUE(ids.contains("token_usage"));
        EXPECT_FALSE(ids.contains("purchase_token"));
    }
}

using TokenWalletFlowTest = TokenWalletScreensTest;

TEST_F(TokenWalletFlowTest, ThroughCheckoutQrAndWaitingToSuccessAfterExactlyFourSeconds) {
    advance(300);
    page->balanceCard()->purchaseButton()->click();
    settle();
    ASSERT_EQ(topName(), TokenFlowRoutes::checkout);
    auto* checkout = top<PurchaseTokenCheckoutPage>();
    ASSERT_NE(checkout, nullptr);
    // The 1280 px window is wide enough for two columns, with the summary at its fixed width.
    EXPECT_TRUE(checkout->showsTwoColumns());
    EXPECT_EQ(checkout->summary()->width(), PurchaseTokenCheckoutPage::summaryWidth);
    CommonButton* confirm = checkout->summary()->confirmButton();
    EXPECT_EQ(confirm->text(), "Confirm Purchase");
    // Confirming takes an amount and a wallet. It stays blocked here with neither, stays blocked
    // after the amount alone, and opens once both are chosen.
    EXPECT_FALSE(confirm->canPress());
    EXPECT_EQ(checkout->summary()->totalText()->text(), "-");

    // Chip 2 is the 50,000 preset, and card 0 below is KBZPay.
    checkout->amountGrid()->chips().at(2)->click();
    settle();
    EXPECT_EQ(checkout->summary()->totalText()->text(), "50,000 Ks");
    EXPECT_FALSE(confirm->canPress());
    checkout->walletPicker()->cards().at(0)->click();
    settle();
    EXPECT_EQ(checkout->summary()->bankLine()->valueText()->text(), "KBZPay");
    ASSERT_TRUE(confirm->canPress());
    confirm->click();
    settle();

    ASSERT_EQ(topName(), TokenFlowRoutes::qr);
    auto* qr = top<PurchaseTokenQrPage>();
    ASSERT_NE(qr, nullptr);
    // The QR page carries the amount and channel chosen at checkout, and the payload checked below
    // is built from the same pair.
    EXPECT_EQ(qr->key(), (TokenPurchaseKey{50000, TokenPurchaseChannel::kbzPay}));
    EXPECT_EQ(qr->findChild<PaymentFlowTitle*>(QStringLiteral("qrTitle"))->text(),
              "Scan to Purchase with KBZPay");
    EXPECT_EQ(qr->findChild<QLabel*>(QStringLiteral("qrInstruction"))->text(),
              "Open the KBZPay app on your phone, tap Scan, and point at the code below.");
    ASSERT_NE(qr->card(), nullptr);
    EXPECT_EQ(qr->card()->payload(), "velmora-mock-checkout:kbzPay:50000");
    qr->paidButton()->click();
    settle();

    ASSERT_EQ(topName(), TokenFlowRoutes::waiting);
    ASSERT_NE(top<PurchaseTokenWaitingPage>(), nullptr);
    // One millisecond short of the 4 s, the waiting page must still be on top.
    advance(3999);
    EXPECT_EQ(topName(), TokenFlowRoutes::waiting);
    advance(1);
    ASSERT_EQ(topName(), TokenFlowRoutes::result);
    // The waiting page has given way to the result, and the receipt repeats the purchase's key
    // next to the outcome.
    auto* result = top<PurchaseTokenResultPage>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->receipt(), (TokenPurchaseReceipt{TokenPurchaseOutcome::success, 50000,
                                                       TokenPurchaseChannel::kbzPay}));
    EXPECT_EQ(result->title()->text(), "Purchase Successful!");
    EXPECT_EQ(result->message()->text(), "You have successfully purchased 50,000 Ks from KBZPay.");
    EXPECT_EQ(result->secondaryButton()->text(), "Download Receipt");
    // On a successful receipt the second button only shows a toast; on a failed one the same
    // button is the retry.
    result->secondaryButton()->click();
    settle();
    EXPECT_EQ(toasts.texts(), QStringList{"Download Receipt coming soon"});
    EXPECT_EQ(topName(), TokenFlowRoutes::result);

    // Stack under the result: page, checkout, QR. "Go back" reloads balance and ledger.
    result->goBackButton()->click();
    settle();
    EXPECT_EQ(topName(), "settings/purchase_token");
    // Nothing left to pop means that checkout and QR page went too, not just the result.
    EXPECT_FALSE(navigator->canPop());
    EXPECT_TRUE(container->read(tokenBalanceProvider).state().isLoading());
    EXPECT_TRUE(container->read(tokenTransactionsProvider).state().isLoading());
    // The reload keeps the old rows on screen, then shows the same fixed data.
    EXPECT_EQ(page->balanceCard()->balanceText(), "10,000,000");
    // The balance is the same after the reload because the fixed data does not credit purchases.
    advance(300);
    EXPECT_EQ(page->balanceCard()->balanceText(), "10,000,000");
    EXPECT_EQ(page->ledger()->table()->rows().size(), 6);
}

TEST_F(TokenWalletFlowTest, CountdownExpiresHidesIHavePaidAndRefreshRenewsIt) {
    auto* qr = new PurchaseTokenQrPage(*container, 30000, TokenPurchaseChannel::mmqr);
    TokenFlowRoutes::push(page, qr, QString::fromLatin1(TokenFlowRoutes::qr));
    settle();
    EXPECT_EQ(qr->findChild<PaymentFlowTitle*>(QStringLiteral("qrTitle"))->text(),
              "Scan to Purchase with MMQR");
    EXPECT_EQ(qr->findChild<QLabel*>(QStringLiteral("qrInstruction"))->text(),
              "Open the Payment app on your phone, tap Scan, and point at the code below.");
    TokenQrCard* card = qr->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->countdownLabel()->text(), "1:00");
    EXPECT_TRUE(qr->paidButton()->isEnabled());
    EXPECT_FALSE(card->refreshButton()->isVisibleTo(card));
    // The countdown starts at 60 s and follows the virtual clock: 0:59 after 1 s, 0:01 after 59 s,
    // expired after 60 s.
    advance(1000);
    EXPECT_EQ(card->countdownLabel()->text(), "0:59");
    advance(58000);
    EXPECT_EQ(card->countdownLabel()->text(), "0:01");
    EXPECT_TRUE(qr->paidButton()->isEnabled());
    advance(1000);
    // The provider's own label ends at 0:00, and the card shows "Expired" in its place.
    EXPECT_EQ(container->read(tokenQrProvider).state().label(), "0:00");
    EXPECT_TRUE(card->isExpired());
    EXPECT_EQ(card->countdownLabel()->text(), "Expired");
    EXPECT_TRUE(card->refreshButton()->isVisibleTo(card));
    EXPECT_EQ(card->refreshButton()->accessibleName(), "Refresh");
    EXPECT_FALSE(qr->paidButton()->isEnabled());
    // Called directly, past the disabled button: the page itself has to refuse an expired code and
    // stay where it is.
    qr->confirmPaid();
    settle();
    EXPECT_EQ(topName(), TokenFlowRoutes::qr);

    card->refreshButton()->click();
    settle();
    // Refreshing renews the card in place, so `card` stays valid for the checks below. The payload
    // is the same, as amount and channel have not changed.
    EXPECT_EQ(qr->card(), card);
    EXPECT_EQ(card->payload(), "velmora-mock-checkout:mmqr:30000");
    EXPECT_EQ(card->countdownLabel()->text(), "1:00");
    EXPECT_FALSE(card->refreshButton()->isVisibleTo(card));
    EXPECT_TRUE(qr->paidButton()->isEnabled());
}

TEST_F(TokenWalletFlowTest, TheCodeIsPaintedFromTheEncodersModulesAndGreysOnceExpired) {
    auto* qr = new PurchaseTokenQrPage(*container, 50000, TokenPurchaseChannel::mmqr);
    TokenFlowRoutes::push(page, qr, QString::fromLatin1(TokenFlowRoutes::qr));
    settle();
    TokenQrCard* card = qr->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->codeSize(), TokenQrCard::maxCode);
    // Encoding the same text gives the same modules, so a matrix made here can be held against the
    // one the card painted.
    const std::optional<QrMatrix> matrix = QrEncoder::encode(card->payload());
    ASSERT_TRUE(matrix.has_value());
    const QImage shown = card->grab().toImage();
    EXPECT_EQ(modulesDrawnWrong(shown, card->codeRect(), *matrix), 0);

    advance(60000);
    ASSERT_TRUE(card->isExpired());
    // grab() paints child widgets too, so a visible refresh button would get into the sampled
    // picture.
    card->refreshButton()->hide();
    const QImage grey = card->grab().toImage();
    // Starts at white and falls to the darkest dark module found. A single module left black would
    // pull it to about 0 and fail the check.
    int darkest = 255;
    for (int y = 0; y < matrix->size; ++y) {
        for (int x = 0; x < matrix->size; ++x) {
            if (matrix->isDark(x, y)) {
                const qreal module = qreal(card->codeRect().width()) / (matrix->size + 4);
                const QPoint centre(int(card->codeRect().left() + (x + 2.5) * module),
                                    int(card->codeRect().top() + (y + 2.5) * module));
                darkest = std::min(darkest, qGray(grey.pixel(centre)));
            }
        }
    }
    // Grey at 55 % over white: no module is near black any more.
    EXPECT_GT(darkest, 150);

    // A narrow card shrinks the code with its width.
    card->resize(200, card->heightForWidth(200));
    // The padding is taken off on both sides and the bracket allowance once; the rest of the 200
    // px is left for the code.
    EXPECT_EQ(card->codeSize(), 200 - 2 * TokenQrCard::padding - TokenQrCard::bracket);
}

TEST_F(TokenWalletFlowTest, LeavingTheWaitBeforeFourSecondsAndAFailedReceipt) {
    auto* qr = new PurchaseTokenQrPage(*container, 10000, TokenPurchaseChannel::kbzPay);
    TokenFlowRoutes::push(page, qr, QString::fromLatin1(TokenFlowRoutes::qr));
    settle();
    qr->confirmPaid();
    settle();
    advance(2000);
    ASSERT_EQ(topName(), TokenFlowRoutes::waiting);
    // Leaves after 2 s, halfway through the purchase's wait.
    top<PurchaseTokenWaitingPage>()->topBar()->goBack();
    settle();
    EXPECT_EQ(topName(), TokenFlowRoutes::qr);
    // Goes past the moment the abandoned wait would have ended. A wait that lived on would have
    // opened the result page here.
    advance(4000);
    EXPECT_EQ(topName(), TokenFlowRoutes::qr);
    // A new wait takes its own 4 s.
    qr->confirmPaid();
    settle();
    // The new wait uses the same amount and channel as the abandoned one. An entry kept from
    // before would already be over 4 s old and finish at once, so lasting 3999 ms shows that it
    // started afresh.
    advance(3999);
    EXPECT_EQ(topName(), TokenFlowRoutes::waiting);
    advance(1);
    EXPECT_EQ(topName(), TokenFlowRoutes::result);

    // A failure: red title, the failure text, "Payment Retry" back to the QR page.
    auto* failed = new PurchaseTokenResultPage(
        *container,
        TokenPurchaseReceipt{TokenPurchaseOutcome::failed, 10000, TokenPurchaseChannel::mmqr});
    // Pushed on top of the successful result that the second wait has just opened.
    TokenFlowRoutes::push(qr, failed, QString::fromLatin1(TokenFlowRoutes::result));
    settle();
    EXPECT_EQ(failed->title()->text(), "Purchase Failed!");
    EXPECT_EQ(failed->message()->text(),
              "MMQR couldn't process your purchase of 10,000 Ks. Please try again.");
    EXPECT_EQ(failed->secondaryButton()->text(), "Payment Retry");
    failed->secondaryButton()->click();
    settle();
    // Closing the failed page uncovers the successful result under it. Both routes have the same
    // name, so the page is compared as well; `failed` may be deleted by now and serves as an
    // address only.
    EXPECT_EQ(topName(), TokenFlowRoutes::result);
    EXPECT_NE(top<PurchaseTokenResultPage>(), failed);
}

TEST_F(TokenWalletFlowTest, WalletCardsAndPresetsAreReachedAndChosenByKeyboard) {
    page->openCheckout();
    settle();
    auto* checkout = top<PurchaseTokenCheckoutPage>();
    ASSERT_NE(checkout, nullptr);
    QList<QWidget*> tabStops;
    // The focus chain is a ring that starts and ends at the page. It runs through the whole
    // window, so widgets of other pages and hidden ones are filtered out.
    for (QWidget* at = checkout->nextInFocusChain(); at != checkout; at = at->nextInFocusChain()) {
        // TabFocus is one bit of the policy, so it is tested with a mask; StrongFocus contains it
        // as well.
        if ((at->focusPolicy() & Qt::TabFocus) && at->isVisibleTo(checkout) &&
            checkout->isAncestorOf(at)) {
            tabStops << at;
        }
    }
    const QList<QAbstractButton*> chips = checkout->amountGrid()->chips();
    ASSERT_EQ(chips.size(), 11);
    for (QAbstractButton* chip : chips) {
        EXPECT_TRUE(tabStops.contains(chip)) << chip->text().toStdString();
        // A control reached by keyboard also needs a name that a screen reader can speak.
        EXPECT_FALSE(chip->accessibleName().isEmpty());
    }
    const QList<QAbstractButton*> cards = checkout->walletPicker()->cards();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->accessibleName(), "KBZPay");
    EXPECT_EQ(cards[1]->accessibleName(), "MMQR");
    for (QAbstractButton* card : cards) {
        EXPECT_TRUE(tabStops.contains(card));
        // The card's widget is larger than its visible body by the badge overlap, which leaves
        // room for the badge to stick out inside the widget.
        EXPECT_EQ(
            card->size(),
            QSize(TokenPaymentMethodPicker::cardWidth + TokenPaymentMethodPicker::badgeOverlap,
                  TokenPaymentMethodPicker::cardHeight + TokenPaymentMethodPicker::badgeOverlap));
    }
    // Tab order follows the reading order: the amounts come before the wallets.
    EXPECT_LT(tabStops.indexOf(chips.last()), tabStops.indexOf(cards[0]));

    // Chip 6 is the 1,000,000 preset and card 1 is MMQR. One is pressed with Space and the other
    // with Return, as both keys have to work.
    QTest::keyClick(chips[6], Qt::Key_Space);
    QTest::keyClick(cards[1], Qt::Key_Return);
    settle();
    const PurchaseTokenCheckoutState& state =
        container->read(purchaseTokenCheckoutProvider).state();
    EXPECT_EQ(state.selectedPreset, 1000000);
    EXPECT_EQ(state.channel, TokenPurchaseChannel::mmqr);
    EXPECT_TRUE(chips[6]->isChecked());
    EXPECT_TRUE(cards[1]->isChecked());
    // The chosen card again changes nothing; it stays chosen.
    QTest::keyClick(cards[1], Qt::Key_Space);
    settle();
    // A plain toggle button would switch off when pressed again; a chosen wallet has to stay
    // chosen in the state and on the card.
    EXPECT_EQ(container->read(purchaseTokenCheckoutProvider).state().channel,
              TokenPurchaseChannel::mmqr);
    EXPECT_TRUE(cards[1]->isChecked());
    // Typing unmarks the chip; the summary follows.
    QTest::keyClicks(checkout->amountGrid()->customField()->lineEdit(), QStringLiteral("2500"));
    settle();
    EXPECT_FALSE(chips[6]->isChecked());
    // The typed amount takes over from the preset, so the total is 2,500 and no longer 1,000,000.
    EXPECT_EQ(checkout->summary()->totalText()->text(), "2,500 Ks");
}

TEST_F(TokenWalletFlowTest, TheTopBarsBackAndEscapeLeaveAFlowPage) {
    // Keyboard focus needs an active window, and setFocus() below would not take full effect
    // without one.
    navigator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
    page->openCheckout();
    settle();
    auto* checkout = top<PurchaseTokenCheckoutPage>();
    ASSERT_NE(checkout, nullptr);
    QWidget* back = checkout->topBar()->backControl();
    EXPECT_TRUE(back->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(back->accessibleName(), "Back");
    // Nothing is chosen yet, so this must not open anything. A QR page opened here would lie under
    // the second one, and the single step back below would land on it instead of on checkout.
    checkout->confirm();
    container->read(purchaseTokenCheckoutProvider).selectPreset(10000);
    container->read(purchaseTokenCheckoutProvider).selectChannel(TokenPurchaseChannel::mmqr);
    checkout->confirm();
    settle();
    ASSERT_EQ(topName(), TokenFlowRoutes::qr);
    // Enter on the focused chevron, then Escape: back to the ledger, one page each.
    QWidget* qrBack = top<PurchaseTokenQrPage>()->topBar()->backControl();
    qrBack->setFocus();
    QTest::keyClick(qrBack, Qt::Key_Return);
    settle();
    ASSERT_EQ(topName(), TokenFlowRoutes::checkout);
    // Escape is sent to a focused chip and not to the page, so it has to work from a control
    // inside the page.
    checkout->amountGrid()->chips().first()->setFocus();
    QTest::keyClick(checkout->amountGrid()->chips().first(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(topName(), "settings/purchase_token");
}

TEST_F(TokenWalletFlowTest, MyanmarTextsOfTheFlow) {
    // The locale changes while the page is already on screen, so its heading has to be written
    // anew; the pages opened later start out in the new language.
    scope->setLocale(AppLocale::myanmar());
    settle();
    EXPECT_EQ(page->heading()->text(), "တိုကင် ဝယ်ယူရန်");
    page->openCheckout();
    settle();
    auto* checkout = top<PurchaseTokenCheckoutPage>();
    ASSERT_NE(checkout, nullptr);
    EXPECT_EQ(checkout->summary()->confirmButton()->text(), "ဝယ်ယူမှု အတည်ပြုရန်");
    EXPECT_EQ(checkout->walletPicker()->titleLabel()->text(), "ဖြည့်သွင်းမည့် နည်းလမ်း");
    auto* qr = new PurchaseTokenQrPage(*container, 10000, TokenPurchaseChannel::kbzPay);
    TokenFlowRoutes::push(checkout, qr, QString::fromLatin1(TokenFlowRoutes::qr));
    settle();
    EXPECT_EQ(qr->paidButton()->text(), "ငွေပေးချေပြီးပါပြီ");
    // Runs the countdown out, since the expired text is set at that moment and needs its own
    // translation.
    advance(60000);
    EXPECT_EQ(qr->card()->countdownLabel()->text(), "သက်တမ်းကုန်သွားပါပြီ");
}

} // namespace

TEST_F(TokenWalletFlowTest, TheResultColumnKeepsItsGapsTheWalletsWiderThanTheDeposits) {
    // The distances in pixels between neighbours in the result column, and the font size of the
    // message.
    struct Gaps {
        int artToTitle, titleToText, textToActions, buttonsApart, textPx;
    };
    PaymentResultContent deposit;
    deposit.success = true;
    deposit.words = [](const QWidget*) {
        return PaymentResultTexts{"Add Deposit", "Deposit Successful!", "Deposited.", {},
                                  "Go back",     "Download Receipt"};
    };
    // The buttons are measured and not pressed, so their callbacks do nothing.
    deposit.onGoBack = [](QWidget*) {};
    deposit.onSecondary = [](QWidget*) {};
    // Holds a function for each page, not the page itself, so a page is built when its turn comes.
    // The wallet's result page converts to DepositResultPage, which lets one loop measure both.
    const struct {
        const char* what;
        std::function<DepositResultPage*()> make;
        Gaps gaps;
    } cases[] = {
        {"token wallet",
         [&] {
             return new PurchaseTokenResultPage(
                 *container, TokenPurchaseReceipt{TokenPurchaseOutcome::success, 10000,
                                                  TokenPurchaseChannel::kbzPay});
         },
         {24, 12, 28, 16, 13}},
        {"deposit", [&] { return new DepositResultPage(deposit); }, {14, 14, 26, 12, 15}},
    };
    for (const auto& c : cases) {
        // Adds the case's name to any failure inside the loop.
        SCOPED_TRACE(c.what);
        DepositResultPage* result = c.make();
        TokenFlowRoutes::push(page, result, QString::fromLatin1(TokenFlowRoutes::result));
        settle();
        ASSERT_EQ(top<DepositResultPage>(), result);
        const QWidget* title = result->title();
        const QWidget* art = nullptr;
        // The art has no accessor here, so it is found by position: an SVG beside the title, in
        // the same parent, that starts above it.
        for (auto* svg : title->parentWidget()->findChildren<CommonSvg*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            art = svg->y() < title->y() ? svg : art;
        }
        ASSERT_NE(art, nullptr);
        // geometry() is relative to the parent, so these rectangles can be subtracted from one
        // another only within one parent's layout.
        const QRect message = result->message()->geometry();
        const QRect goBack = result->goBackButton()->geometry();
        const QRect secondary = result->secondaryButton()->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1. Art from 0 to
        // 99 with a title at 124 gives 124 - 99 - 1 = 24.
        EXPECT_EQ(title->y() - art->geometry().bottom() - 1, c.gaps.artToTitle);
        EXPECT_EQ(message.top() - title->geometry().bottom() - 1, c.gaps.titleToText);
        EXPECT_EQ(goBack.top() - message.bottom() - 1, c.gaps.textToActions);
        // right() is likewise the last column inside, so the same 1 comes off.
        EXPECT_EQ(secondary.left() - goBack.right() - 1, c.gaps.buttonsApart);
        EXPECT_EQ(result->message()->font().pixelSize(), c.gaps.textPx);
        // Takes the measured page away, so that the next one opens over the same page as this one
        // did.
        navigator->pop();
        settle();
    }
}
