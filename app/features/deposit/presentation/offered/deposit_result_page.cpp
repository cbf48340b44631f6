/*
 * Shows how a payment ended, with one button to leave the flow and a second whose action depends
 * on the outcome. The page knows nothing of deposits itself: a PaymentResultContent supplies the
 * words and both actions, and depositResultContent builds the deposit's version from a receipt.
 * All widgets below the top bar live in one body, which is thrown away and built again when the
 * page crosses between the desktop and the narrow layout. Text fitting and the backdrop's place
 * follow each resize.
 */
#include "features/deposit/presentation/offered/deposit_result_page.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/deposit/presentation/offered/deposit_flow_routes.h"
#include "features/deposit/presentation/offered/deposit_flow_top_bar.h"
#include "features/deposit/presentation/offered/payment_flow_background_blobs.h"
#include "features/deposit/presentation/offered/payment_flow_title.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/price_formatter.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr QRgb kResultFailedRed = 0xFFEF4444;

QLabel* resultText(const QString& text, const char* name, int px, QWidget* parent) {
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* label = new PaymentFlowText(text, 460, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(AppTheme::font(theme, AppTextStyle{px, 400, 1.4}));
    QPalette muted = label->palette();
    muted.setColor(QPalette::WindowText, theme.colors.mutedText);
    label->setPalette(muted);
    return label;
}

} // namespace

namespace {

PaymentResultContent depositResultContent(ProviderContainer& container, DepositReceipt receipt) {
    // The callbacks keep this pointer, so the container must outlive the page.
    ProviderContainer* owner = &container;
    const bool success = receipt.outcome == DepositOutcome::success;
    PaymentResultContent content;
    content.success = success;
    // The words are looked up anew at each call, in the language of the context, so a rebuild
    // picks up the current one. The receipt is captured by value, as the page outlives this
    // function.
    content.words = [receipt, success](const QWidget* context) {
        const DepositTexts& texts = AppLocalizations::orEnglish(context).depositTexts();
        const QString amount = PriceFormatter::groupedWhole(double(receipt.amount)) +
                               QLatin1Char(' ') + texts.deposit_ks();
        PaymentResultTexts words;
        words.topBar = texts.deposit_confirm_payment();
        words.title = success ? texts.deposit_successful() : texts.deposit_failed();
        // The amount goes in before the bank name, so a bank name that happened to contain
        // "{amount}" would be left as it is.
        words.message =
            success
                ? QString(texts.deposit_success_text())
                      .replace(QStringLiteral("{amount}"), amount)
                      .replace(QStringLiteral("{bank}"), receipt.bankName)
                : QString(texts.deposit_failed_text()).replace(QStringLiteral("{amount}"), amount);
        // A reason is shown for a failure alone; one that comes with a success is ignored.
        if (!success && receipt.rejectReason) {
            words.reason = QString(texts.deposit_reject_reason())
                               .replace(QStringLiteral("{reason}"), *receipt.rejectReason);
        }
        words.goBack = texts.deposit_go_back();
        words.secondary =
            success ? texts.deposit_download_receipt() : texts.deposit_payment_retry();
        return words;
    };
    content.onGoBack = [owner, success](QWidget* page) {
        if (success) {
            // A success changed the balance and the ledger, so both are invalidated before the
            // ledger comes back into view. A failure leaves their data as it is.
            owner->invalidate(depositBalanceProvider);
            owner->invalidate(depositTransactionsProvider);
        }
        DepositFlowRoutes::popToLedger(page);
    };
    content.onSecondary = [success](QWidget* page) {
        if (success) {
            // The receipt itself is saved from the ledger's row.
            AppToast::show(
                AppLocalizations::orEnglish(page).depositTexts().deposit_receipt_coming_soon());
            return;
        }
        // Back to the checkout, which kept amount, bank and date; the slip is chosen again.
        if (Navigator* navigator = Navigator::of(page)) {
            // One pop is enough, since the checkout lies directly under this page; popToLedger
            // would drop it along with what the user entered.
            navigator->pop();
        }
    };
    return content;
}

} // namespace

DepositResultPage::DepositResultPage(ProviderContainer& container, DepositReceipt receipt,
                                     QWidget* parent)
    : DepositResultPage(depositResultContent(container, std::move(receipt)), parent) {
}

DepositResultPage::DepositResultPage(PaymentResultContent content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)),
      backdrop_(new PaymentFlowBackgroundBlobs(this)) {
    setObjectName(QStringLiteral("depositResultPage"));
    // The frame must come before rebuild(), which adds the body to the page's vertical layout, and
    // the bar must be that layout's first item, because resizeEvent measures it there.
    framePaymentFlowPage(this, new DepositFlowTopBar(content_.words(this).topBar, this));
    rebuild();
    backdrop_->lower();
    // Fitting works on the body, so it runs after rebuild() has made one.
    fitTexts();
}

void DepositResultPage::goBack() {
    content_.onGoBack(this);
}

void DepositResultPage::rebuild() {
    const PaymentResultTexts texts = content_.words(this);
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Remembered so that resizeEvent can tell when the layout kind has changed.
    desktop_ = desktop;
    const AppThemeData& theme = ThemeController::themeOf(this);
    if (body_) {
        body_->hide();
        // The old body is hidden at once but deleted from the event loop, so a rebuild during
        // event handling does not destroy widgets still in use. The getters point at the new
        // widgets as soon as rebuild() returns.
        body_->deleteLater();
    }
    // Set again below just when there is a reason; without the reset it would keep pointing into
    // the deleted body.
    reason_ = nullptr;
    body_ = new QWidget(this);
    static_cast<QVBoxLayout*>(layout())->addWidget(body_, 1);
    const bool success = content_.success;

    const PaymentFlowSpacing& gaps = content_.spacing;
    auto* centre = new QVBoxLayout(body_);
    centre->setContentsMargins(24, 24, 24, 24);
    centre->setSpacing(0);
    // This stretch and the one at the end share the spare height and so centre the content
    // vertically.
    centre->addStretch();
    const int art = desktop ? 200 : 150;
    centre->addWidget(
        new CommonSvg(success ? QStringLiteral("assets/svgs/successfully_completed_icon.svg")
                              : QStringLiteral("assets/svgs/subscription/illustration_cancel.svg"),
                      art, art, QColor(), body_),
        0, Qt::AlignHCenter);
    centre->addSpacing(gaps.artToTitle);
    title_ = new PaymentFlowTitle(texts.title, desktop ? 34 : 26, body_);
    title_->setCap(720);
    if (!success) {
        // Only the failure overrides the title's colour; a success keeps the title's own look.
        title_->setSolidColor(QColor::fromRgba(kResultFailedRed));
    }
    centre->addWidget(title_, 0, Qt::AlignHCenter);
    centre->addSpacing(gaps.titleToText);
    message_ = resultText(texts.message, "resultMessage", gaps.textPx, body_);
    centre->addWidget(message_, 0, Qt::AlignHCenter);
    if (texts.reason) {
        // The gap is added together with the reason, so a result without one leaves no empty space
        // under the message.
        centre->addSpacing(gaps.titleToText);
        reason_ = resultText(*texts.reason, "rejectReason", gaps.textPx, body_);
        centre->addWidget(reason_, 0, Qt::AlignHCenter);
    }
    centre->addSpacing(gaps.textToActions);

    // The buttons stand side by side on a desktop and one above the other on a narrow page.
    auto* buttons = new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    buttons->setSpacing(desktop ? gaps.buttonsApart : 12);
    goBack_ = new CommonButton(texts.goBack, body_);
    goBack_->setObjectName(QStringLiteral("resultGoBack"));
    goBack_->setButtonHeight(48);
    goBack_->setOnPressed([this] { goBack(); });
    secondary_ = new CommonOutlinedButton(QString(), body_);
    secondary_->setObjectName(QStringLiteral("resultSecondary"));
    secondary_->setButtonHeight(48);
    secondary_->setBorderColor(theme.colors.accent);
    secondary_->setBorderWidth(1.5);
    if (success) {
        // The success button needs an icon beside its words, so it gets a child widget with both,
        // centred by stretches. The retry button has text alone.
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch();
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/file_download_icon.svg"), 18, 18,
                                     theme.colors.accent, inner));
        auto* label = new QLabel(texts.secondary, inner);
        label->setFont(AppTheme::font(theme, AppTextStyle{14, 600, 1.2}));
        QPalette accent = label->palette();
        accent.setColor(QPalette::WindowText, theme.colors.accent);
        label->setPalette(accent);
        row->addWidget(label);
        row->addStretch();
        secondary_->setChild(inner);
    }
    // Set for both outcomes, as the accessible name below is read back from the button's text even
    // when the child shows the words.
    secondary_->setText(texts.secondary);
    secondary_->setOnPressed([this] { content_.onSecondary(this); });
    secondary_->setAccessibleName(secondary_->text());
    if (desktop) {
        // Equal widths keep the desktop pair balanced around the centre; the narrow column sets no
        // width.
        goBack_->setButtonWidth(230);
        secondary_->setButtonWidth(230);
        buttons->addStretch();
        buttons->addWidget(goBack_);
        buttons->addWidget(secondary_);
        buttons->addStretch();
    } else {
        buttons->addWidget(goBack_);
        buttons->addWidget(secondary_);
    }
    centre->addLayout(buttons);
    centre->addStretch();
    // The backdrop goes back to the bottom of the stacking order, under the bar and the new body.
    backdrop_->lower();
}

void DepositResultPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rebuild happens when the size class flips, not on every resize, so dragging the window
    // within one class keeps the widgets.
    if (desktop_ != ScreenSizeUtil::isDesktopSize(this)) {
        rebuild();
    }
    // The backdrop is outside the layout and is placed by hand below the bar: on an 800 by 600
    // page with a 48 px bar it gets 0, 48, 800, 552.
    const int top = layout()->itemAt(0)->widget()->height();
    backdrop_->setGeometry(0, top, width(), height() - top);
    // Comes after a possible rebuild, since new labels have not been fitted to the width yet.
    fitTexts();
}

void DepositResultPage::fitTexts() {
    fitPaymentFlowTexts(body_, width());
}
