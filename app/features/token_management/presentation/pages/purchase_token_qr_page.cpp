/*
 * Shows the payment code of one purchase and lets the user go on to the waiting page while the
 * code is still valid. rebuild() creates all that lies under the top bar, while follow() copies
 * the countdown into the code card and the paid button. The countdown and the payload live in the
 * container, so replacing the widgets does not lose them. Wherever the page is rebuilt after
 * construction, follow() has to come next, because the new button knows nothing of the time left.
 */
#include "features/token_management/presentation/pages/purchase_token_qr_page.h"

#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/offered/payment_flow_background_blobs.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/token_management/presentation/pages/purchase_token_waiting_page.h"
#include "features/token_management/presentation/pages/token_flow_routes.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "features/token_management/presentation/widgets/token_flow_top_bar.h"
#include "features/token_management/presentation/widgets/token_qr_card.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

PurchaseTokenQrPage::PurchaseTokenQrPage(ProviderContainer& container, qint64 amount,
                                         TokenPurchaseChannel channel, QWidget* parent)
    : QWidget(parent), container_(container), key_{amount, channel},
      topBar_(new TokenFlowTopBar(
          AppLocalizations::orEnglish(this).tokenManagementTexts().token_purchase(), this)),
      backdrop_(new PaymentFlowBackgroundBlobs(this)) {
    setObjectName(QStringLiteral("purchaseTokenQrPage"));
    // Has to come before rebuild(), which adds the body to the layout that this call sets up.
    framePaymentFlowPage(this, topBar_);
    rebuild();
    // Watching the countdown starts it; it lives as long as this page.
    container_.listen(tokenQrProvider, this, [this] { follow(); });
    // Brings the paid button in line with the countdown at once instead of at its next change.
    follow();
}

// Null again once the card is deleted, as card_ is a QPointer. The body sits here because
// converting that pointer needs the full TokenQrCard type, which the header only forward declares.
TokenQrCard* PurchaseTokenQrPage::card() const {
    return card_;
}

// Runs at construction, on a language change and when the width crosses the desktop limit. The
// countdown listener belongs to the page and not to the body, so it is left alone here.
void PurchaseTokenQrPage::rebuild() {
    const TokenManagementTexts& texts = AppLocalizations::orEnglish(this).tokenManagementTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Remembered so that resizeEvent() rebuilds only when the layout kind really changes.
    desktop_ = desktop;
    if (body_) {
        // Deletion waits for the event loop, so the old body is hidden first; otherwise both
        // bodies would share the layout until then.
        body_->hide();
        body_->deleteLater();
    }
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("purchaseTokenQrScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    body_ = scroll;
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
    auto* sheet = new QWidget;
    sheet->setAutoFillBackground(false);
    auto* centre = new QVBoxLayout(sheet);
    centre->setContentsMargins(24, 24, 24, 24);
    centre->setSpacing(0);
    centre->addStretch();
    // QString(...) gives a copy to work on, because replace() edits the string in place.
    auto* title = new PaymentFlowTitle(
        QString(texts.token_scan_to_purchase())
            .replace(QStringLiteral("{channel}"), tokenPurchaseChannelName(key_.channel)),
        desktop ? 34 : 24, sheet);
    title->setObjectName(QStringLiteral("qrTitle"));
    title->setCap(720);
    centre->addWidget(title, 0, Qt::AlignHCenter);
    centre->addSpacing(10);
    auto* text = new PaymentFlowText(
        QString(texts.token_scan_instruction())
            .replace(QStringLiteral("{app}"), tokenPurchaseWalletAppName(key_.channel)),
        520, sheet);
    text->setObjectName(QStringLiteral("qrInstruction"));
    text->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.4}));
    QPalette muted = text->palette();
    muted.setColor(QPalette::WindowText, theme.colors.mutedText);
    text->setPalette(muted);
    centre->addWidget(text, 0, Qt::AlignHCenter);
    centre->addSpacing(28);

    panel_ = new AsyncValueWidget(sheet);
    panel_->setObjectName(QStringLiteral("tokenQrPanel"));
    panel_->setMaximumWidth(TokenQrCard::maxWidth);
    panel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Retry renews the payload of this purchase and does not touch the countdown.
    panel_->setOnRetry([this] { container_.invalidate(tokenCheckoutPayloadProvider(key_)); });
    centre->addWidget(panel_, 0, Qt::AlignHCenter);
    // The panel is the owner of this listener, so it ends with the body it fills. With the page as
    // owner, each rebuild would add one more listener.
    container_.listen(
        tokenCheckoutPayloadProvider(key_), panel_,
        [this](const AsyncValue<QString>& payload) {
            panel_->setValue<QString>(payload, [this](const QString& text) -> QWidget* {
                auto* card = new TokenQrCard(
                    text, key_.amount, [this] { container_.read(tokenQrProvider).reissue(); });
                card_ = card;
                // A new card has no countdown yet, and follow() next runs only when the countdown
                // changes, so the present state is set here. The limit is the one follow() uses: 1
                // second left still counts as running, 0 as expired.
                const TokenQrState& qr = container_.read(tokenQrProvider).state();
                card->setCountdown(qr.label(), qr.secondsLeft < 1);
                return card;
            });
        },
        true);
    centre->addSpacing(24);

    paid_ = new QPushButton(texts.token_i_have_paid(), sheet);
    paid_->setObjectName(QStringLiteral("qrIHavePaid"));
    paid_->setFlat(true);
    paid_->setCursor(Qt::PointingHandCursor);
    paid_->setFont(AppTheme::font(theme, AppTextStyle{15, 600, 1.2}));
    paid_->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;padding:8px 16px;}"
                                        "QPushButton:disabled{color:%2;}"
                                        "QPushButton:focus{border:1px solid %1;border-radius:6px;}")
                             .arg(theme.colors.accent.name(QColor::HexArgb),
                                  theme.colors.mutedText.name(QColor::HexArgb)));
    connect(paid_, &QPushButton::clicked, this, [this] { confirmPaid(); });
    centre->addWidget(paid_, 0, Qt::AlignHCenter);
    centre->addStretch();
    // The scroll area takes ownership of the sheet here, after its layout has been filled.
    scroll->setWidget(sheet);
    backdrop_->lower();
    // The texts are new, and without a resize nothing else would fit them to the page width.
    fitTexts();
}

// Card and button are fed from one reading, so they agree: at 60 the card runs and the button is
// enabled, at 0 the card is expired and the button disabled. The card is missing until the payload
// has arrived.
void PurchaseTokenQrPage::follow() {
    const TokenQrState& state = container_.read(tokenQrProvider).state();
    const bool expired = state.secondsLeft < 1;
    if (card_) {
        card_->setCountdown(state.label(), expired);
    }
    if (paid_) {
        paid_->setEnabled(state.secondsLeft > 0);
    }
}

// Checks the time again because it is public and can be called without the button. The waiting
// page is pushed on top rather than put in place of this one, so a failed payment can return here
// by a single pop.
void PurchaseTokenQrPage::confirmPaid() {
    if (container_.read(tokenQrProvider).state().secondsLeft <= 0) {
        return;
    }
    TokenFlowRoutes::push(this, new PurchaseTokenWaitingPage(container_, key_.amount, key_.channel),
                          QString::fromLatin1(TokenFlowRoutes::waiting));
}

void PurchaseTokenQrPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
        rebuild();
        // A new button starts enabled, even if the code has already expired.
        follow();
    }
    // The backdrop is in no layout and is placed by hand: with a page 800 high and a bar of 64 it
    // starts at 64 and is 736 high.
    const int top = topBar_->height();
    backdrop_->setGeometry(0, top, width(), height() - top);
    fitTexts();
}

void PurchaseTokenQrPage::fitTexts() {
    fitPaymentFlowTexts(body_, width());
}

void PurchaseTokenQrPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && body_) {
        rebuild();
        follow();
    }
}
