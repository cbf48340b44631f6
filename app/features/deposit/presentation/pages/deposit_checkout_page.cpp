/*
 * Hosts the top-up form and turns changes of the checkout state into navigation and dialogs. The
 * form widgets are created once and moved between a one-column and a two-column sheet as the
 * window size crosses the desktop limit. Submitting goes out through the checkout provider, and
 * its outcome comes back through the state listener, which opens the waiting page or the error
 * dialog.
 */
#include "features/deposit/presentation/pages/deposit_checkout_page.h"

#include "features/deposit/presentation/offered/deposit_amount_preset_grid.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"
#include "features/deposit/presentation/offered/deposit_summary_card.h"
#include "features/deposit/presentation/offered/deposit_waiting_page.h"
#include "features/deposit/presentation/offered/payment_checkout_sheet.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/deposit_bank_picker.h"
#include "features/deposit/presentation/widgets/deposit_slip_panel.h"
#include "features/deposit/presentation/widgets/payment_error_dialog.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

DepositCheckoutPage::DepositCheckoutPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      topBar_(new DepositFlowTopBar(
          AppLocalizations::orEnglish(this).depositTexts().deposit_add_deposit(), this)),
      scroll_(new QScrollArea(this)), grid_(new DepositAmountPresetGrid(container)),
      banks_(new DepositBankPicker(container)), slip_(new DepositSlipPanel(container)),
      summary_(new DepositSummaryCard(
          container,
          [this] {
              // A QCoro task starts at once and runs on after its Task object is gone, so the
              // handler can drop it. The outcome arrives through react().
              QCoro::Task<void> filing =
                  container_.read(depositCheckoutProvider).submitBankTransfer();
              Q_UNUSED(filing);
          },
          [this] { goBack(); })) {
    setObjectName(QStringLiteral("depositCheckoutPage"));
    QVBoxLayout* column = framePaymentFlowPage(this, topBar_);
    setUpPaymentCheckoutScroll(scroll_);
    column->addWidget(scroll_, 1);
    container_.listenWithPrevious(
        depositCheckoutProvider, this,
        [this](const DepositCheckoutState& previous, const DepositCheckoutState& next) {
            react(previous, next);
        },
        false, container_.read(depositCheckoutProvider).state());
    // Builds the first sheet, which also gives the parentless form widgets their owner.
    arrange();
}

void DepositCheckoutPage::arrange() {
    const bool wide = ScreenSizeUtil::isDesktopSize(this);
    // Resizing calls this often, so the sheet is rebuilt only when the column mode flips.
    // arranged_ is needed for the first call: twoColumns_ starts false, and a narrow window would
    // otherwise look already arranged and get no sheet.
    if (arranged_ && wide == twoColumns_) {
        return;
    }
    arranged_ = true;
    twoColumns_ = wide;
    sheet_ =
        placePaymentCheckoutSheet(scroll_, wide, {grid_, banks_, slip_}, summary_, summaryWidth);
}

void DepositCheckoutPage::react(const DepositCheckoutState& previous,
                                const DepositCheckoutState& next) {
    const std::optional<QString> before =
        previous.submitted ? std::optional(previous.submitted->id) : std::nullopt;
    // Opens the waiting page once per id: going from none to "17" pushes it, and a later state
    // that still holds "17" does not. An empty id is ignored.
    if (next.submitted && !next.submitted->id.isEmpty() && before != next.submitted->id) {
        const QString id = next.submitted->id;
        DepositFlowRoutes::push(this, new DepositWaitingPage(container_, id),
                                QString::fromLatin1(DepositFlowRoutes::waiting));
    }
    // Compared with the previous error, so other state changes do not open a second dialog. An
    // equal error is shown again only if the state held none, or another one, in between, hence
    // the callback that asks the provider to clear it.
    if (next.submitError && previous.submitError != next.submitError) {
        QCoro::Task<void> telling = showPaymentErrorDialog(this, *next.submitError, [this] {
            container_.read(depositCheckoutProvider).clearSubmitError();
        });
        Q_UNUSED(telling);
    }
}

void DepositCheckoutPage::goBack() {
    Navigator* navigator = Navigator::of(this);
    // Does nothing when there is no navigator or no page to return to.
    if (navigator && navigator->canPop()) {
        navigator->pop();
    }
}

void DepositCheckoutPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}
