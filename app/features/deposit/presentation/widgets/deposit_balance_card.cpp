/*
 * Builds and paints the card with the wallet's balance, the company name, a policy button and an
 * optional add button. The constructor lays out the widgets and subscribes to the balance and the
 * current company; balance changes replace the amount's content, while company and language
 * changes go through retranslate(). The background is painted by hand beneath the child widgets,
 * in layers from gradient to coins, all clipped to the rounded outline.
 */
#include "features/deposit/presentation/widgets/deposit_balance_card.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/deposit/presentation/offered/deposit_balance_amount_line.h"
#include "features/deposit/presentation/offered/payment_balance_column.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadialGradient>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Draws at twice the size for sharp edges on dense screens: an icon of 22 is painted on 44 by 44
// pixels and still measures 22 in layout.
QIcon depositTintedIcon(const QString& path, const QColor& tint, int size) {
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    CommonSvg::paint(painter, QRectF(0, 0, size * 2, size * 2), path, tint);
    // The painter must let go of the pixmap before it is changed and copied into the icon.
    painter.end();
    // Set after painting, so the drawing above works in raw pixels; setting it earlier would scale
    // the 44-pixel rectangle up again.
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

} // namespace

DepositBalanceCard::DepositBalanceCard(ProviderContainer& container, std::function<void()> onAdd,
                                       std::function<void()> onInfo, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel(this)),
      amount_(new AsyncValueWidget(this)), company_(new ElidedLabel(QString(), this)),
      info_(new QToolButton(this)) {
    setObjectName(QStringLiteral("depositBalanceCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const AppThemeData& theme = ThemeController::themeOf(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 16, 16, 20);
    row->setSpacing(16);
    // The callback invalidates the balance provider, so using it fetches the balance again.
    QVBoxLayout* text =
        paymentBalanceColumn(this, QStringLiteral("deposit"), title_, amount_, company_,
                             [this] { container_.invalidate(depositBalanceProvider); });
    text->setContentsMargins(0, 8, 0, 0);
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
    title_->setPalette(titlePalette);
    row->addLayout(text, 1);

    auto* side = new QVBoxLayout;
    side->setSpacing(0);
    info_->setObjectName(QStringLiteral("depositPolicyInfo"));
    info_->setAutoRaise(true);
    info_->setCursor(Qt::PointingHandCursor);
    info_->setIconSize(QSize(22, 22));
    info_->setIcon(
        depositTintedIcon(QStringLiteral("assets/svgs/info_icon.svg"), theme.colors.accent, 22));
    // The callback is captured by value, so it outlives the constructor; an empty one makes the
    // click do nothing.
    connect(info_, &QToolButton::clicked, this, [onInfo] {
        if (onInfo) {
            onInfo();
        }
    });
    side->addWidget(info_, 0, Qt::AlignRight | Qt::AlignTop);
    side->addStretch(1);
    // Without an add callback there is no button at all, and retranslate() has to check for that.
    if (onAdd) {
        add_ = new CommonButton(QString(), this);
        add_->setObjectName(QStringLiteral("depositAddButton"));
        add_->setButtonWidth(155);
        add_->setButtonHeight(42);
        auto* inner = new QWidget;
        auto* content = new QHBoxLayout(inner);
        content->setContentsMargins(8, 0, 8, 0);
        content->setSpacing(6);
        // This stretch and the one after the label share the spare width, which centres the icon
        // and text as a group.
        content->addStretch();
        content->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/plus_bold_icon.svg"), 18, 18, Qt::white));
        addLabel_ = new QLabel(inner);
        addLabel_->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
        QPalette white = addLabel_->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        addLabel_->setPalette(white);
        content->addWidget(addLabel_);
        content->addStretch();
        add_->setChild(inner);
        add_->setOnPressed(onAdd);
        side->addWidget(add_, 0, Qt::AlignRight | Qt::AlignBottom);
    }
    row->addLayout(side);

    container_.listen(
        depositBalanceProvider, this,
        [this](const AsyncValue<qint64>& balance) {
            // The builder makes a fresh amount line from the balance, with the unit taken from the
            // language in force at that moment.
            amount_->setValue<qint64>(balance, [this](const qint64& value) -> QWidget* {
                // The conversion to double is exact for whole amounts up to 2^53, far beyond nine
                // quadrillion being the point where digits could be lost.
                return new DepositBalanceAmountLine(
                    PriceFormatter::groupedWhole(double(value)),
                    AppLocalizations::orEnglish(this).depositTexts().deposit_ks());
            });
        },
        true);
    // The company name is set in retranslate() along with the translated texts, so a company
    // switch reruns the whole method.
    container_.listen(currentCompanyNotifierProvider, this, [this] { retranslate(); });
    // The labels were created empty, so they need this first fill.
    retranslate();
}

// The amount area shows an amount line only when there is a value to show; with any other content
// the cast gives null and the text is empty.
QString DepositBalanceCard::amountText() const {
    auto* line = dynamic_cast<DepositBalanceAmountLine*>(amount_->content());
    return line ? line->amount() : QString();
}

// Returns 0 when no amount line is shown, so callers must not take the result as a usable font
// size unchecked.
int DepositBalanceCard::amountPixelSize() const {
    auto* line = dynamic_cast<DepositBalanceAmountLine*>(amount_->content());
    return line ? line->pixelSize() : 0;
}

// Sets a floor of 170 for the height: a layout needing 140 gets 170, one needing 190 keeps 190.
// The fixed vertical policy makes this the card's actual height in a layout.
QSize DepositBalanceCard::sizeHint() const {
    return {QWidget::sizeHint().width(), std::max(170, QWidget::sizeHint().height())};
}

void DepositBalanceCard::retranslate() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    title_->setText(texts.deposit_total_balance());
    // The cast holds because the constructor creates company_ as an ElidedLabel; creating another
    // type there would break it.
    static_cast<ElidedLabel*>(company_)->setFullText(paymentBalanceCompanyName(container_));
    info_->setToolTip(texts.deposit_policy_title());
    info_->setAccessibleName(texts.deposit_policy_title());
    // addLabel_ is created together with the button, so this one test covers both pointers.
    if (add_) {
        addLabel_->setText(texts.deposit_add_deposit());
        add_->setText(texts.deposit_add_deposit());
        add_->setAccessibleName(texts.deposit_add_deposit());
    }
}

void DepositBalanceCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 8, 8);
    // Set before any drawing, so the gradient, the glow and the overhanging coin all stop at the
    // rounded corners.
    painter.setClipPath(clip);
    // Runs from the top left to the bottom right corner, so its angle follows the card's
    // proportions.
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, theme.colors.balanceGradientStart);
    gradient.setColorAt(1, theme.colors.balanceGradientEnd);
    painter.fillRect(rect(), gradient);
    // The glow: centre at 0.46 / 0.6 in alignment units, radius 1.3 of the shorter half side.
    const QPointF centre(width() * (1 + 0.46) / 2, height() * (1 + 0.6) / 2);
    // On a card of 400 by 170 the centre is at (292, 136) and the radius is 1.3 * 85 = 110.5.
    QRadialGradient glow(centre, 1.3 * std::min(width(), height()) / 2.0);
    QColor tint = theme.colors.balanceCardTint;
    glow.setColorAt(0, tint);
    QColor middle = tint;
    // Halves the tint's own alpha at 30 % of the radius, so the glow drops quickly and then fades
    // out to nothing at the edge.
    middle.setAlphaF(tint.alphaF() * 0.5);
    glow.setColorAt(0.3, middle);
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), glow);
    // Starts outside the card on purpose of the clip: of the 120 by 120 coin, 20 on the left and
    // 30 at the top are cut off.
    CommonSvg::paint(painter, QRectF(-20, -30, 120, 120),
                     QStringLiteral("assets/svgs/deposit_coin_faint_large.svg"), QColor());
    // The position scales with the card while the size stays 64; at 400 by 170 the coin starts at
    // (168, 93.5).
    CommonSvg::paint(painter, QRectF(width() * 0.42, height() * 0.55, 64, 64),
                     QStringLiteral("assets/svgs/deposit_coin_faint_small.svg"), QColor());
    if (showsCoins()) {
        // The strip is measured from the right edge and spans the full height; the contain fit
        // keeps the picture's proportions inside it.
        CommonSvg::paint(painter,
                         QRectF(width() - coinsRightInset - coinsWidth, 0, coinsWidth, height()),
                         QStringLiteral("assets/svgs/deposit_balance_coins.svg"), QColor(),
                         CommonSvgFit::contain);
    }
}

void DepositBalanceCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The base class handles the event first, then the texts are fetched again in the new
    // language.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
