/*
 * Shows a centred illustration, title and text under a top bar, over a decorative backdrop. The
 * words come from a function, so other flows can reuse the look. The constructor that takes a
 * container also listens to a request's settlement and, on the first receipt, replaces the page
 * with the result page. rebuild() creates the body for the current size class, and resizeEvent()
 * calls it again when that class changes.
 */
#include "features/deposit/presentation/offered/deposit_waiting_page.h"

#include "common_widget/common_svg.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"
#include "features/deposit/presentation/offered/deposit_result_page.h"
#include "features/deposit/presentation/offered/payment_flow_background_blobs.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

DepositWaitingPage::DepositWaitingPage(PaymentWaitingWords words, QWidget* parent)
    : DepositWaitingPage(std::move(words), PaymentFlowSpacing{16, 16}, parent) {
}

// The other constructors end up here. words_ is declared before topBar_ and so initialised first,
// which the top bar's label depends on.
DepositWaitingPage::DepositWaitingPage(PaymentWaitingWords words, PaymentFlowSpacing spacing,
                                       QWidget* parent)
    : QWidget(parent), words_(std::move(words)), spacing_(spacing),
      topBar_(new DepositFlowTopBar(words_(this).topBar, this)),
      backdrop_(new PaymentFlowBackgroundBlobs(this)) {
    setObjectName(QStringLiteral("depositWaitingPage"));
    // Has to come before rebuild(), which adds the body to the page's vertical layout.
    framePaymentFlowPage(this, topBar_);
    rebuild();
    backdrop_->lower();
}

DepositWaitingPage::DepositWaitingPage(ProviderContainer& container, QString requestId,
                                       QWidget* parent)
    : DepositWaitingPage(
          [](const QWidget* context) {
              const DepositTexts& texts = AppLocalizations::orEnglish(context).depositTexts();
              return PaymentWaitingTexts{texts.deposit_add_deposit(), texts.deposit_waiting_title(),
                                         texts.deposit_waiting_text()};
          },
          parent) {
    requestId_ = std::move(requestId);
    // The listener and the deferred call keep this plain pointer, so the container must outlive
    // the page.
    ProviderContainer* owner = &container;
    // Watching the settlement keeps the request's poll alive; the first receipt moves on.
    container.listenWithPrevious(
        depositRequestSettlementProvider(requestId_), this,
        [this, owner](const AsyncValue<std::optional<DepositReceipt>>& previous,
                      const AsyncValue<std::optional<DepositReceipt>>& next) {
            // Only the step from no receipt to a receipt counts. Loading, errors and a settled
            // value that is still empty leave the page waiting, and a repeated receipt is ignored.
            const bool had = previous.hasValue() && previous.value().has_value();
            if (leaving_ || had || !next.hasValue() || !next.value().has_value()) {
                return;
            }
            // Set before the deferred call runs, so another notification in the meantime can't
            // push a second result page.
            leaving_ = true;
            // Copied because next is only a reference for the length of this notification.
            const DepositReceipt receipt = *next.value();
            // Not inside the container's notification: the replacement deletes this page.
            QTimer::singleShot(0, this, [this, owner, receipt] {
                // The page is the timer's context, so the call is dropped if the page is destroyed
                // first.
                DepositFlowRoutes::pushReplacement(this, new DepositResultPage(*owner, receipt));
            });
        },
        true);
}

void DepositWaitingPage::rebuild() {
    const PaymentWaitingTexts texts = words_(this);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Remembered so that resizeEvent() can tell when the layout no longer fits the size class.
    desktop_ = desktop;
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The old body lives on until the event loop deletes it, so it is hidden to keep it from
    // showing behind the new one.
    if (body_) {
        body_->hide();
        body_->deleteLater();
    }
    body_ = new QWidget(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
    auto* centre = new QVBoxLayout(body_);
    centre->setContentsMargins(24, 24, 24, 24);
    centre->setSpacing(0);
    // This stretch and the one after the text share the spare height equally, which centres the
    // content vertically.
    centre->addStretch();
    const int art = desktop ? 360 : 240;
    auto* picture = new CommonSvg(QStringLiteral("assets/svgs/verifying_transaction.svg"), art, art,
                                  QColor(), body_);
    centre->addWidget(picture, 0, Qt::AlignHCenter);
    centre->addSpacing(spacing_.artToTitle);
    auto* title = new PaymentFlowTitle(texts.title, desktop ? 34 : 24, body_);
    title->setCap(720);
    centre->addWidget(title, 0, Qt::AlignHCenter);
    centre->addSpacing(spacing_.titleToText);
    auto* text = new PaymentFlowText(texts.text, 460, body_);
    text->setObjectName(QStringLiteral("waitingText"));
    text->setFont(AppTheme::font(theme, AppTextStyle{spacing_.textPx, 400, 1.4}));
    QPalette muted = text->palette();
    muted.setColor(QPalette::WindowText, theme.colors.mutedText);
    text->setPalette(muted);
    centre->addWidget(text, 0, Qt::AlignHCenter);
    centre->addStretch();
    backdrop_->lower();
    // The texts are new and haven't been fitted to the page's width yet.
    fitTexts();
}

void DepositWaitingPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
        rebuild();
    }
    const int top = topBar_->height();
    // The backdrop is in no layout, so it is placed by hand below the top bar: on a page 800 high
    // with a bar of 60 it starts at 60 and is 740 high.
    backdrop_->setGeometry(0, top, width(), height() - top);
    // Needed on every resize, as the width can change without a rebuild.
    fitTexts();
}

void DepositWaitingPage::fitTexts() {
    fitPaymentFlowTexts(body_, width());
}
