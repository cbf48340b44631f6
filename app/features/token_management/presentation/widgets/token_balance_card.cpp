/*
 * Draws the wallet's balance card and keeps its texts up to date. The balance arrives through a
 * listener on tokenBalanceProvider and is rebuilt as an amount line for each value, while the
 * title, company name and button texts are all set in retranslate(). That method runs at
 * construction, on a change of company and on a language change. The purchase button paints itself
 * and reports clicks to the callback given to the card.
 */
#include "features/token_management/presentation/widgets/token_balance_card.h"

#include "common_widget/elided_label.h"
#include "common_widget/views/async_value_widget.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/deposit/presentation/offered/deposit_balance_amount_line.h"
#include "features/deposit/presentation/offered/payment_balance_column.h"
#include "features/token_management/presentation/providers/token_wallet_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A 40-px rounded square in the accent colour with a white coin: a ring around a small disc
// marked "TK". Space and Enter press it.
class TokenPurchaseButton : public QAbstractButton {
public:
    explicit TokenPurchaseButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("tokenPurchaseButton"));
        setFixedSize(TokenBalanceCard::buttonSize, TokenBalanceCard::buttonSize);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen doubles as the focus ring, drawn only while the button has keyboard focus.
        painter.setPen(hasFocus() ? QPen(theme.colorScheme.onSurface, 2) : Qt::NoPen);
        QColor fill = theme.colors.accent;
        if (isDown()) {
            fill = fill.darker(115);
        } else if (underMouse()) {
            fill = fill.lighter(110);
        }
        painter.setBrush(fill);
        // The 2-px pen is centred on the outline, so the 1-px inset keeps the whole ring inside
        // the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        const QPointF centre = QRectF(rect()).center();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1.6));
        // The ring's inner edge is at radius 11.2 (12 less half of the 1.6 pen), which leaves 2.7
        // px of the fill colour around the 8.5 disc.
        painter.drawEllipse(centre, 12, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, 8.5, 8.5);
        QFont font = AppTheme::font(theme, AppTextStyle{7, 800, 1.0});
        painter.setFont(font);
        // The letters use the current fill, so they look cut out of the white disc and follow the
        // pressed and hover shades.
        painter.setPen(fill);
        painter.drawText(QRectF(centre.x() - 8.5, centre.y() - 8.5, 17, 17), Qt::AlignCenter,
                         QStringLiteral("TK"));
    }
    void keyPressEvent(QKeyEvent* event) override {
        // QAbstractButton already handles Space; Return and the keypad's Enter are added here, and
        // other keys go on to the base class.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

} // namespace

TokenBalanceCard::TokenBalanceCard(ProviderContainer& container, std::function<void()> onPurchase,
                                   QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel(this)),
      balance_(new AsyncValueWidget(this)), company_(new ElidedLabel(QString(), this)),
      purchase_(new TokenPurchaseButton(this)) {
    setObjectName(QStringLiteral("tokenBalanceCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 20, 20, 20);
    row->setSpacing(16);
    QVBoxLayout* text =
        paymentBalanceColumn(this, QStringLiteral("token"), title_, balance_, company_,
                             [this] { container_.invalidate(tokenBalanceProvider); });
    row->addLayout(text, 1);
    // The callback is copied into the connection and may be empty, in which case a click does
    // nothing.
    connect(purchase_, &QAbstractButton::clicked, this, [onPurchase] {
        if (onPurchase) {
            onPurchase();
        }
    });
    row->addWidget(purchase_, 0, Qt::AlignRight | Qt::AlignBottom);

    container_.listen(
        tokenBalanceProvider, this,
        [this](const AsyncValue<qint64>& balance) {
            balance_->setValue<qint64>(balance, [this](const qint64& value) -> QWidget* {
                // The conversion to double is exact for whole amounts up to 2^53, about 9
                // quadrillion.
                return new DepositBalanceAmountLine(
                    PriceFormatter::groupedWhole(double(value)),
                    AppLocalizations::orEnglish(this).tokenManagementTexts().token_balance_unit());
            });
        },
        true);
    // The company name is set in retranslate(), so a change of company simply runs it again.
    container_.listen(currentCompanyNotifierProvider, this, [this] { retranslate(); });
    retranslate();
}

QString TokenBalanceCard::balanceText() const {
    // The content is an amount line only when a balance is displayed. For other content, or none,
    // the cast gives null and the text is empty.
    auto* line = dynamic_cast<DepositBalanceAmountLine*>(balance_->content());
    return line ? line->amount() : QString();
}

void TokenBalanceCard::retranslate() {
    const TokenManagementTexts& texts = AppLocalizations::orEnglish(this).tokenManagementTexts();
    title_->setText(texts.token_total_balance_tokens());
    // The cast holds because the constructor creates company_ as an ElidedLabel, though the field
    // is a plain QLabel pointer. Change both together.
    static_cast<ElidedLabel*>(company_)->setFullText(paymentBalanceCompanyName(container_));
    purchase_->setToolTip(texts.token_purchase_token());
    purchase_->setAccessibleName(texts.token_purchase_token());
}

void TokenBalanceCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (theme.isDark()) {
        painter.setBrush(theme.colorScheme.surfaceContainerHigh());
    } else {
        // The gradient spans the current width, so it is rebuilt on each paint and its end colours
        // stay at the card's edges after a resize.
        QLinearGradient gradient(QPointF(0, 0), QPointF(width(), 0));
        gradient.setColorAt(0, QColor::fromRgba(0xFFEDE7FE));
        gradient.setColorAt(1, QColor::fromRgba(0xFFFCE7F3));
        painter.setBrush(gradient);
    }
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void TokenBalanceCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event to widgets when a translator is installed or removed.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
