/*
 * Shows the date, bank and amount of a payment draft with its total, and offers to confirm it or
 * go back. The card holds no draft of its own: a DepositSummarySource says how to read the current
 * state, how to hear of changes and what the confirm button is called. Every change, and every
 * switch of language, leads to refresh(), which reads the state once and writes all texts and
 * button states from it. For deposits, the source is built from the checkout and bank list
 * providers.
 */
#include "features/deposit/presentation/offered/deposit_summary_card.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "features/deposit/presentation/offered/dashed_horizontal_line.h"
#include "features/deposit/presentation/offered/deposit_detail_line.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The chosen bank's name while the bank list has data, else nothing.
std::optional<QString> depositBankName(ProviderContainer& container) {
    const std::optional<QString> id = container.read(depositCheckoutProvider).state().bankId;
    if (!id) {
        return std::nullopt;
    }
    const AsyncValue<QList<PaymentProvider>>& banks =
        container.read(paymentProvidersOfType(PaymentType::bankTransfer));
    // While the list has no value yet, or failed without one, the name is simply missing; the card
    // shows an empty line and fills it when the list arrives.
    if (!banks.hasValue()) {
        return std::nullopt;
    }
    for (const PaymentProvider& provider : banks.value()) {
        if (provider.id == *id) {
            return provider.name;
        }
    }
    // The chosen id is not in the list, which is treated like no choice.
    return std::nullopt;
}

DepositSummarySource depositDraftSummary(ProviderContainer& container) {
    // The source's functions keep this pointer, so the container has to outlive the card.
    ProviderContainer* owner = &container;
    DepositSummarySource source;
    source.read = [owner] {
        const DepositCheckoutState& state = owner->read(depositCheckoutProvider).state();
        // The view is a snapshot whose field order must match DepositSummarySource::View, since it
        // is filled by position.
        return DepositSummarySource::View{state.transactionDate, depositBankName(*owner),
                                          state.amount(), state.canConfirm(), state.isSubmitting};
    };
    source.listen = [owner](QWidget* widget, std::function<void()> changed) {
        owner->listen(depositCheckoutProvider, widget, changed);
        // The bank's name comes from a second provider, so the checkout alone is not enough: a
        // list that loads after the choice was made must refresh the card too.
        owner->listen(paymentProvidersOfType(PaymentType::bankTransfer), widget, changed);
    };
    // A function rather than a fixed string, so that each refresh gets the label in the current
    // language.
    source.confirmLabel = [](const QWidget* context) {
        return AppLocalizations::orEnglish(context).depositTexts().deposit_confirm_top_up();
    };
    return source;
}

} // namespace

DepositSummaryCard::DepositSummaryCard(ProviderContainer& container,
                                       std::function<void()> onConfirm,
                                       std::function<void()> onBack, QWidget* parent)
    : DepositSummaryCard(depositDraftSummary(container), std::move(onConfirm), std::move(onBack),
                         parent) {
}

// The source's read, listen and confirmLabel must all be set: each is called during construction,
// and calling an empty std::function throws.
DepositSummaryCard::DepositSummaryCard(DepositSummarySource source, std::function<void()> onConfirm,
                                       std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), onConfirm_(std::move(onConfirm)),
      title_(new QLabel(this)), date_(new DepositDetailLine({}, {}, this)),
      bank_(new DepositDetailLine({}, {}, this)), amount_(new DepositDetailLine({}, {}, this)),
      totalLabel_(new QLabel(this)), total_(new QLabel(this)), confirm_(new CommonButton),
      back_(new CommonOutlinedButton) {
    setObjectName(QStringLiteral("depositSummaryCard"));
    // The card may be squeezed but does not grow taller than its size hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    title_->setFont(AppTheme::font(theme, AppTextStyle{15, 600, 1.2}));
    column->addWidget(title_);
    date_->setObjectName(QStringLiteral("summaryDate"));
    bank_->setObjectName(QStringLiteral("summaryBank"));
    amount_->setObjectName(QStringLiteral("summaryAmount"));
    column->addWidget(date_);
    column->addWidget(bank_);
    column->addWidget(amount_);
    column->addWidget(new DashedHorizontalLine(this));
    auto* total = new QHBoxLayout;
    const QFont big = AppTheme::font(theme, AppTextStyle{17, 700, 1.2});
    totalLabel_->setFont(big);
    total_->setFont(big);
    total_->setObjectName(QStringLiteral("summaryTotal"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->addWidget(totalLabel_);
    // The stretch gives the figure the rest of the row, and its right alignment puts it at the
    // card's edge.
    total->addWidget(total_, 1);
    column->addLayout(total);
    column->addSpacing(6);
    // Both buttons are created without a parent and adopted here, which makes the card their
    // owner.
    confirm_->setParent(this);
    confirm_->setObjectName(QStringLiteral("confirmTopUp"));
    confirm_->setButtonWidth(buttonWidth);
    confirm_->setButtonHeight(buttonHeight);
    column->addWidget(confirm_, 0, Qt::AlignHCenter);
    back_->setParent(this);
    back_->setObjectName(QStringLiteral("summaryBack"));
    back_->setButtonWidth(buttonWidth);
    back_->setButtonHeight(buttonHeight);
    back_->setBorderColor(theme.colors.accent);
    back_->setBorderWidth(1.5);
    // Back works in every state, so its callback is handed to the button for good. The confirm
    // callback stays in onConfirm_, because refresh() attaches and detaches it repeatedly.
    back_->setOnPressed(std::move(onBack));
    column->addWidget(back_, 0, Qt::AlignHCenter);

    // Listening starts once all child widgets exist, as refresh() writes to each of them. The
    // direct call after it fills the labels, which were created empty.
    source_.listen(this, [this] { refresh(); });
    refresh();
}

QString DepositSummaryCard::amountText(const std::optional<qint64>& amount, const QString& unit) {
    // A missing amount gives "-" without the unit, while zero is still formatted as a number.
    if (!amount) {
        return QStringLiteral("-");
    }
    return PriceFormatter::groupedWhole(double(*amount)) + QLatin1Char(' ') + unit;
}

void DepositSummaryCard::refresh() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    // One read serves the whole refresh, so the texts and the buttons describe the same state.
    const DepositSummarySource::View state = source_.read();
    title_->setText(texts.deposit_summary());
    date_->setTexts(texts.deposit_transition_date(),
                    UtilDateTimeParser::formatDateLong(state.transactionDate));
    bank_->setTexts(texts.deposit_transition_by(), state.paidBy.value_or(QString()));
    const QString amount = amountText(state.amount, texts.deposit_ks());
    // The same string is used for the amount line and the total, so no fee or other sum is added
    // here.
    amount_->setTexts(texts.deposit_transition_amount(), amount);
    totalLabel_->setText(texts.deposit_total_amount());
    total_->setText(amount);
    confirm_->setText(source_.confirmLabel(this));
    confirm_->setAccessibleName(confirm_->text());
    back_->setText(texts.deposit_back());
    if (state.canConfirm) {
        // The stored callback is copied into the button, not moved, as it is needed again after
        // the draft has been invalid for a while.
        confirm_->setOnPressed(onConfirm_);
    } else {
        // Without this the button would keep the callback from an earlier valid draft.
        confirm_->clearOnPressed();
    }
    // The loading state is set on its own, apart from whether the draft can be confirmed.
    confirm_->setIsLoading(state.isSubmitting);
}

void DepositSummaryCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void DepositSummaryCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The texts were fetched for the previous language, so they are all read again, the
        // confirm label included.
        refresh();
    }
}
