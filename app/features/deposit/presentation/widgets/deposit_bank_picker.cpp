/*
 * Shows the bank-transfer providers as selectable chips in a titled panel and keeps them in step
 * with the checkout state. The provider list arrives through a container listener, the async view
 * turns it into a wrapping flow of chips, and a settled list then seeds the checkout's first bank.
 * A click only writes the bank's id to the checkout; the listener on that state marks the chips,
 * so the choice lives there and not in this widget.
 */
#include "features/deposit/presentation/widgets/deposit_bank_picker.h"

#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/bank_provider_chip.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace {

// The chips in rows that wrap, `spacing` apart both ways (the chips' glow margins counted
// in); each as wide as `chipWidth` gives for the row's width.
class DepositBankChipFlow : public QWidget {
public:
    explicit DepositBankChipFlow(QList<BankProviderChip*> chips) : chips_(std::move(chips)) {
        // The chips arrive without a parent. Adopting them ties their lifetime to the flow and
        // lets chips() find them as its children.
        for (BankProviderChip* chip : chips_) {
            chip->setParent(this);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    // Measures with the same pass that places the chips, so the height promised to the layout
    // matches the rows that resizeEvent() lays out.
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return {420, heightForWidth(420)}; }
    QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Walks the chips left to right and returns the total height; geometry changes only when
    // `move` is true. On a desktop-size window each step is 210 px, because the glow added to the
    // chip's width is taken off the gap again: two chips fit once the width reaches 410 plus two
    // glow margins. Otherwise a chip fills the row and they stack.
    int place(int width, bool move) const {
        // The glow sits inside each chip, so the visible gap is `spacing`.
        const int gap = DepositBankPicker::spacing - 2 * BankProviderChip::glow;
        const int chipWidth = ScreenSizeUtil::isDesktopSize(this)
                                  ? DepositBankPicker::desktopChipWidth + 2 * BankProviderChip::glow
                                  : width;
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (BankProviderChip* chip : chips_) {
            const int height = chip->heightForWidth(chipWidth);
            // The x > 0 test keeps a chip that is wider than the row on the row it starts, instead
            // of leaving an empty row above it.
            if (x > 0 && x + chipWidth > width) {
                x = 0;
                y += rowHeight + gap;
                rowHeight = 0;
            }
            if (move) {
                chip->setGeometry(x, y, chipWidth, height);
            }
            x += chipWidth + gap;
            rowHeight = qMax(rowHeight, height);
        }
        // The gap is added only when a row wraps, so none trails the last row, and no chips give a
        // height of 0.
        return y + rowHeight;
    }

    QList<BankProviderChip*> chips_;
};

} // namespace

// The cast relies on content() returning the very widget handed to the base class here; another
// content type would make it invalid.
DepositBankPicker::DepositBankPicker(ProviderContainer& container, QWidget* parent)
    : DepositPanel(QString(), new AsyncValueWidget, parent), container_(container),
      body_(static_cast<AsyncValueWidget*>(content())) {
    setObjectName(QStringLiteral("depositBankPicker"));
    body_->setSkipLoadingOnRefresh(false);
    body_->setSkipLoadingOnReload(true);
    body_->setSkipError(false);
    // The filtered list follows the whole one.
    body_->setOnRetry([this] { container_.invalidate(paymentProvidersProvider); });
    setTitle(AppLocalizations::orEnglish(this).depositTexts().deposit_choose_bank());
    container_.listen(
        paymentProvidersOfType(PaymentType::bankTransfer), this,
        [this](const AsyncValue<QList<PaymentProvider>>& providers) {
            body_->setValue<QList<PaymentProvider>>(
                providers, [this](const QList<PaymentProvider>& list) -> QWidget* {
                    if (list.isEmpty()) {
                        const AppThemeData& theme = ThemeController::themeOf(this);
                        auto* none = new QLabel(
                            AppLocalizations::orEnglish(this).depositTexts().deposit_no_banks());
                        none->setObjectName(QStringLiteral("noBanks"));
                        none->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.2}));
                        QPalette muted = none->palette();
                        muted.setColor(QPalette::WindowText, theme.colors.mutedText);
                        none->setPalette(muted);
                        return none;
                    }
                    QList<BankProviderChip*> chips;
                    for (const PaymentProvider& provider : list) {
                        auto* chip = new BankProviderChip(provider);
                        // The id is copied, since `provider` refers into a list that may be gone
                        // by the time of the click.
                        connect(chip, &QAbstractButton::clicked, this, [this, id = provider.id] {
                            container_.read(depositCheckoutProvider).selectBank(id);
                        });
                        chips.append(chip);
                    }
                    return new DepositBankChipFlow(chips);
                });
            // A value can be present while a newer one is still loading; only a settled list may
            // choose the default bank.
            if (providers.hasValue() && !providers.isLoading()) {
                QStringList ids;
                for (const PaymentProvider& provider : providers.value()) {
                    ids.append(provider.id);
                }
                container_.read(depositCheckoutProvider).seedFirstBankIfEmpty(ids);
            }
            // The chips may have just been rebuilt, and the checkout listener stays silent when
            // the chosen bank has not changed, so they are marked here too.
            markChosen();
        },
        true);
    container_.listen(depositCheckoutProvider, this, [this] { markChosen(); });
}

QList<BankProviderChip*> DepositBankPicker::chips() const {
    if (!body_->content()) {
        return {};
    }
    return body_->content()->findChildren<BankProviderChip*>();
}

void DepositBankPicker::markChosen() {
    // With no bank chosen the empty optional equals no id, so every chip is deselected.
    const std::optional<QString> chosen = container_.read(depositCheckoutProvider).state().bankId;
    for (BankProviderChip* chip : chips()) {
        chip->setSelected(chosen == chip->provider().id);
    }
}

void DepositBankPicker::changeEvent(QEvent* event) {
    DepositPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setTitle(AppLocalizations::orEnglish(this).depositTexts().deposit_choose_bank());
    }
}
