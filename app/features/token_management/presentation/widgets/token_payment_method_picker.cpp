/*
 * Lets the user pick the wallet for a token purchase and keeps the cards in step with the checkout
 * state. A click passes the channel to the provider, and the cards are then checked from the
 * state's channel, so the state and not the button decides which one looks chosen. A listener on
 * the same provider does this for changes that come from elsewhere. Cards and wallet entries are
 * matched by index, so both lists must keep the same order and length.
 */
#include "features/token_management/presentation/widgets/token_payment_method_picker.h"

#include "common_widget/common_svg.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr QRgb kWalletChosenGreen = 0xFF4CAF50;

struct WalletChoice {
    TokenPurchaseChannel channel;
    const char* logo;
};

// Entry i belongs to card i of the picker, for the check mark as well as for the name, and the
// order here is the order in the row.
const WalletChoice kWalletChoices[] = {
    {TokenPurchaseChannel::kbzPay, "assets/svgs/kbz_pay_logo.svg"},
    {TokenPurchaseChannel::mmqr, "assets/svgs/mmqr_logo.svg"},
};

// One wallet: its mark centred on a 130 × 72 card, room around it for the badge that
// overlaps the top-right corner by 6 px. Space and Enter choose it like a click.
class TokenWalletCard : public QAbstractButton {
public:
    TokenWalletCard(QString logo, QWidget* parent)
        : QAbstractButton(parent), logo_(std::move(logo)) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // The widget is 136 × 78: the card plus a 6 px strip above it and to its right. Painting
        // is clipped to the widget, so without the strip the badge would lose its overlapping
        // part.
        const int margin = TokenPaymentMethodPicker::badgeOverlap;
        setFixedSize(TokenPaymentMethodPicker::cardWidth + margin,
                     TokenPaymentMethodPicker::cardHeight + margin);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        const int margin = TokenPaymentMethodPicker::badgeOverlap;
        const QRectF card(0, margin, TokenPaymentMethodPicker::cardWidth,
                          TokenPaymentMethodPicker::cardHeight);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool chosen = isChecked();
        const qreal border = chosen ? 2 : 1;
        QColor edge = chosen ? QColor::fromRgba(kWalletChosenGreen) : theme.colors.fieldBorder;
        // Focus recolours the edge of an unchosen card alone; a chosen one stays green and shows
        // focus by the dashed ring below.
        if (hasFocus() && !chosen) {
            edge = theme.colors.accent;
        }
        painter.setPen(QPen(edge, border));
        painter.setBrush(theme.colorScheme.surface);
        // The outline is centred on its path, so the path moves in by half the pen width: 1 px for
        // the chosen border of 2, which keeps the stroke inside the card.
        painter.drawRoundedRect(card.adjusted(border / 2, border / 2, -border / 2, -border / 2), 10,
                                10);
        painter.setOpacity(chosen ? 1.0 : 0.5);
        CommonSvg::paint(painter,
                         QRectF(card.left() + 12, card.center().y() - 22, card.width() - 24, 44),
                         logo_, QColor(), CommonSvgFit::contain);
        // Back to full opacity, or the focus ring of an unchosen card would be half faded like its
        // logo.
        painter.setOpacity(1.0);
        if (hasFocus()) {
            painter.setPen(QPen(theme.colors.accent, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(card.adjusted(3, 3, -3, -3), 8, 8);
        }
        if (chosen) {
            // With the card's right edge at 130 and its top at 6, the badge spans x 116 to 136 and
            // y 0 to 20, exactly reaching the widget's corner.
            const QRectF badge(card.right() - 20 + margin, card.top() - margin, 20, 20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(kWalletChosenGreen));
            painter.drawEllipse(badge);
            CommonSvg::paint(painter, badge.adjusted(4, 4, -4, -4),
                             QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"), Qt::white);
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        // QAbstractButton handles Space itself; Return and Enter are added here through click(),
        // so they run the same clicked handler as the mouse.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

private:
    QString logo_;
};

} // namespace

TokenPaymentMethodPicker::TokenPaymentMethodPicker(ProviderContainer& container, QWidget* parent)
    : DepositPanel(QString(), new QWidget, parent), container_(container) {
    setObjectName(QStringLiteral("tokenPaymentMethodPicker"));
    auto* row = new QHBoxLayout(content());
    row->setContentsMargins(0, 0, 0, 0);
    // A card widget already ends in 6 px of empty badge room, so a spacing of 6 gives a visible
    // gap of 12.
    row->setSpacing(12 - badgeOverlap);
    for (const WalletChoice& choice : kWalletChoices) {
        auto* card = new TokenWalletCard(QString::fromLatin1(choice.logo), content());
        card->setObjectName(QStringLiteral("wallet_") + tokenPurchaseChannelKey(choice.channel));
        const TokenPurchaseChannel channel = choice.channel;
        // The handler hangs on clicked and not on toggled: setChecked() emits toggled but not
        // clicked, so correcting the cards below can't start another selection.
        connect(card, &QAbstractButton::clicked, this, [this, channel] {
            container_.read(purchaseTokenCheckoutProvider).selectChannel(channel);
            // A click on the chosen card unchecks it; the state says it stays chosen.
            for (int i = 0; i < cards_.size(); ++i) {
                cards_[i]->setChecked(
                    container_.read(purchaseTokenCheckoutProvider).state().channel ==
                    kWalletChoices[i].channel);
            }
        });
        row->addWidget(card);
        cards_.append(card);
    }
    row->addStretch();
    container_.listen(
        purchaseTokenCheckoutProvider, this,
        [this](const PurchaseTokenCheckoutState& state) {
            for (int i = 0; i < cards_.size(); ++i) {
                cards_[i]->setChecked(state.channel == kWalletChoices[i].channel);
            }
        },
        true);
    // Comes after the loop because it names the cards in cards_; the panel was built with an empty
    // title, which is also set there.
    retranslate();
}

void TokenPaymentMethodPicker::retranslate() {
    setTitle(AppLocalizations::orEnglish(this).tokenManagementTexts().token_top_up_with());
    for (int i = 0; i < cards_.size(); ++i) {
        const QString name = tokenPurchaseChannelName(kWalletChoices[i].channel);
        cards_[i]->setToolTip(name);
        cards_[i]->setAccessibleName(name);
    }
}

void TokenPaymentMethodPicker::changeEvent(QEvent* event) {
    DepositPanel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
