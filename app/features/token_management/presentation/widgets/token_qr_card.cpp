/*
 * Shows a payment code with its amount and countdown, and swaps to an expired look with a refresh
 * button. The amount, surface and shadow are painted by the card itself, while the code, labels
 * and button are child widgets placed by hand, without a layout. Size calculation, placing and
 * painting share the same paddings, gaps and amount font, so a change to one must be made in the
 * others. Setting the countdown stores the state, passes it to the code and ends in retranslate(),
 * which renews texts and places the children again.
 */
#include "features/token_management/presentation/widgets/token_qr_card.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"
#include "utils/qr/qr_encoder.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <optional>

namespace {

constexpr QRgb kQrBracketViolet = 0xFF7C1FE8;
constexpr QRgb kQrCountdownRed = 0xFFEF4444;
constexpr QRgb kQrRefreshFill = 0xFFFEE4E4;
constexpr int kQrGapAfterAmount = 20;
constexpr int kQrGapAfterCode = 20;
// Holds the two lines that place() lays out: the caption from 0 to 14 and the countdown from 18 to
// 44.
constexpr int kQrCountdownHeight = 44;

// The code of the payload at the centre of a square of s + 34, the four violet brackets in its
// corners; expired, the modules are grey at 55 %. Painted from the encoder's modules, so the
// code carries the payload exactly.
class TokenBracketedQr : public QWidget {
public:
    // The payload is encoded once here; later repaints reuse the matrix.
    TokenBracketedQr(const QString& payload, QWidget* parent)
        : QWidget(parent), matrix_(QrEncoder::encode(payload)) {
        setObjectName(QStringLiteral("tokenBracketedQr"));
    }
    void setExpired(bool expired) {
        expired_ = expired;
        update();
    }
    const std::optional<QrMatrix>& matrix() const { return matrix_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(width(), height());
        const qreal s = side - TokenQrCard::bracket;
        paintBrackets(painter, side);
        // Without a matrix, or with no room left inside the brackets, the brackets alone are
        // drawn.
        if (!matrix_ || s <= 0) {
            return;
        }
        // A white tile keeps the code readable on the dark theme too.
        const QRectF tile(TokenQrCard::bracket / 2.0, TokenQrCard::bracket / 2.0, s, s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(tile, 4, 4);
        const int quiet = 2;
        // Two empty modules are kept on each side. A 21-module code on a 240 px tile gives 240 /
        // 25 = 9.6 px per module.
        const qreal module = s / (matrix_->size + 2 * quiet);
        // Modules rarely fall on whole pixels, and with antialiasing neighbouring dark squares
        // would show pale seams between them.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setOpacity(expired_ ? 0.55 : 1.0);
        painter.setBrush(expired_ ? QColor::fromRgba(0xFF9CA3AF) : QColor::fromRgba(0xFF111827));
        for (int y = 0; y < matrix_->size; ++y) {
            for (int x = 0; x < matrix_->size; ++x) {
                if (matrix_->isDark(x, y)) {
                    painter.drawRect(QRectF(tile.left() + (x + quiet) * module,
                                            tile.top() + (y + quiet) * module, module, module));
                }
            }
        }
    }

private:
    void paintBrackets(QPainter& painter, qreal side) {
        const qreal bar = TokenQrCard::bracket;
        // Half of the 3 px pen, so that the strokes stay inside the widget.
        const qreal inset = 1.5;
        painter.setPen(QPen(QColor::fromRgba(kQrBracketViolet), 3, Qt::SolidLine, Qt::RoundCap));
        const QPointF corners[] = {{inset, inset},
                                   {side - inset, inset},
                                   {inset, side - inset},
                                   {side - inset, side - inset}};
        for (const QPointF& corner : corners) {
            // The arms run inwards from the corner, so the sign depends on the half it lies in.
            // With a side of 274 the right corner is at 272.5 and its arm goes 32.5 px left, to
            // 240.
            const qreal dx = corner.x() < side / 2 ? bar - inset : -(bar - inset);
            const qreal dy = corner.y() < side / 2 ? bar - inset : -(bar - inset);
            painter.drawLine(corner, corner + QPointF(dx, 0));
            painter.drawLine(corner, corner + QPointF(0, dy));
        }
    }

    std::optional<QrMatrix> matrix_;
    bool expired_ = false;
};

// The round 56-px refresh over an expired code. Space and Enter press it.
class TokenQrRefreshButton : public QAbstractButton {
public:
    explicit TokenQrRefreshButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("tokenQrRefresh"));
        setFixedSize(56, 56);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor red = QColor::fromRgba(kQrCountdownRed);
        painter.setPen(hasFocus() ? QPen(red, 2) : Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kQrRefreshFill));
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        CommonSvg::paint(painter, QRectF(14, 14, 28, 28),
                         QStringLiteral("assets/svgs/refresh_icon.svg"), red);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Space is left to QAbstractButton; Return and Enter need this to press the button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
};

// The colour and font are taken at creation; of the two labels made here, retranslate() sets a new
// font for the countdown alone.
QLabel* qrCardLabel(QWidget* parent, const AppTextStyle& style, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setFont(AppTheme::font(ThemeController::themeOf(parent), style));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// payload_ is declared before code_ and so is initialised first. The encoder must read the member,
// because the parameter has been moved from by then.
TokenQrCard::TokenQrCard(QString payload, qint64 amount, std::function<void()> onReissue,
                         QWidget* parent)
    : QWidget(parent), payload_(std::move(payload)), amount_(amount),
      code_(new TokenBracketedQr(payload_, this)),
      expires_(qrCardLabel(this, AppTextStyle{11, 500, 1.2},
                           ThemeController::themeOf(this).colors.mutedText)),
      countdown_(qrCardLabel(this, AppTextStyle{20, 700, 1.2}, QColor::fromRgba(kQrCountdownRed))),
      refresh_(new TokenQrRefreshButton(this)) {
    setObjectName(QStringLiteral("tokenQrCard"));
    setMaximumWidth(maxWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    countdown_->setObjectName(QStringLiteral("tokenQrCountdown"));
    expires_->setObjectName(QStringLiteral("tokenQrExpiresIn"));
    // The letter spacing is set once on the caption; retranslate() doesn't touch this font, so it
    // lasts.
    QFont spaced = expires_->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    expires_->setFont(spaced);
    refresh_->hide();
    connect(refresh_, &QAbstractButton::clicked, this, [onReissue = std::move(onReissue)] {
        // An empty callback is allowed; the button then does nothing.
        if (onReissue) {
            onReissue();
        }
    });
    retranslate();
}

// The label is kept even when expired, but not shown then: retranslate() puts the "expired" text
// in its place.
void TokenQrCard::setCountdown(const QString& label, bool expired) {
    label_ = label;
    const bool changed = expired != expired_;
    expired_ = expired;
    // code_ is held as a plain QWidget because its class is local to this source file; the
    // constructor puts nothing else there, which makes the cast valid.
    static_cast<TokenBracketedQr*>(code_)->setExpired(expired);
    refresh_->setVisible(expired);
    if (changed && !expired && refresh_->hasFocus()) {
        code_->setFocus();
    }
    retranslate();
}

// At 340 px the room is 340 - 40 - 34 = 266, cut to 240; at 280 px it is 206; at 60 px it would be
// -14 and becomes 0.
int TokenQrCard::codeSizeFor(int width) const {
    return std::clamp(width - 2 * padding - bracket, 0, maxCode);
}

int TokenQrCard::codeSize() const {
    return codeSizeFor(width());
}

// Must use the same text style as the amount in paintEvent(), or the code would overlap the amount
// or drift from it. Rounded up so no part of a pixel is lost.
int TokenQrCard::amountHeight() const {
    return int(std::ceil(
        QFontMetricsF(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{30, 700, 1.2}))
            .height()));
}

// Adds up the same pieces from top to bottom that place() positions. At 340 px wide this is 398
// plus the height of the amount.
int TokenQrCard::heightForWidth(int width) const {
    return padding + amountHeight() + kQrGapAfterAmount + codeSizeFor(width) + bracket +
           kQrGapAfterCode + kQrCountdownHeight + padding;
}

QSize TokenQrCard::sizeHint() const {
    return {maxWidth, heightForWidth(maxWidth)};
}

// The tile lies half a bracket, 17 px, inside the widget that place() sets. At 340 px wide the
// square of 274 starts at x 33 and the code at x 50.
QRect TokenQrCard::codeRect() const {
    const int s = codeSize();
    const int side = s + bracket;
    return {(width() - side) / 2 + bracket / 2,
            padding + amountHeight() + kQrGapAfterAmount + bracket / 2, s, s};
}

void TokenQrCard::place() {
    const int s = codeSize();
    const int side = s + bracket;
    const int top = padding + amountHeight() + kQrGapAfterAmount;
    code_->setGeometry((width() - side) / 2, top, side, side);
    refresh_->move((width() - refresh_->width()) / 2, top + (side - refresh_->height()) / 2);
    // The button lies over the code and must be above it to be seen and clicked.
    refresh_->raise();
    const int below = top + side + kQrGapAfterCode;
    // Expired, one line is enough, so the countdown label moves up into the caption's place and
    // the caption is hidden.
    if (expired_) {
        countdown_->setGeometry(padding, below, width() - 2 * padding, 24);
        expires_->hide();
    } else {
        expires_->show();
        expires_->setGeometry(padding, below, width() - 2 * padding, 14);
        countdown_->setGeometry(padding, below + 18, width() - 2 * padding, 26);
    }
}

// Also run on each countdown change, since texts, font and positions all depend on expired_.
void TokenQrCard::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const TokenManagementTexts& token = texts.tokenManagementTexts();
    expires_->setText(token.token_expires_in().toUpper());
    const AppThemeData& theme = ThemeController::themeOf(this);
    countdown_->setFont(
        AppTheme::font(theme, expired_ ? AppTextStyle{15, 700, 1.2} : AppTextStyle{20, 700, 1.2}));
    countdown_->setText(expired_ ? token.token_expired() : label_);
    // A screen reader gets the caption and time together, as the time alone would say little.
    countdown_->setAccessibleName(expired_ ? token.token_expired()
                                           : token.token_expires_in() + u' ' + label_);
    refresh_->setToolTip(token.token_refresh());
    refresh_->setAccessibleName(token.token_refresh());
    code_->setAccessibleName(token.token_payment_code());
    // The amount is painted and not held in a label, so the card's own name has to carry it.
    setAccessibleName(PriceFormatter::groupedWhole(double(amount_)) + u' ' +
                      texts.depositTexts().deposit_ks());
    // The labels must be placed again because expiry changes their layout; update() then redraws
    // the amount and unit in the current language.
    place();
    update();
}

void TokenQrCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The soft shadow: a few widening translucent rims.
    const QRectF card = QRectF(rect()).adjusted(6, 4, -6, -8);
    // Drawn from the widest rim inwards, so the overlapping layers grow darker towards the card.
    // The widest, i = 4, ends 2 px inside the widget on all sides, which is why the card is inset
    // by 6, 4, 6 and 8.
    for (int i = 4; i >= 1; --i) {
        QColor shade(0, 0, 0, theme.isDark() ? 28 : 10);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), 16 + i, 16 + i);
    }
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(card, 16, 16);
    // The amount (30 px bold) and "Ks" (14 px) on one baseline, centred.
    const QFont amountFont = AppTheme::font(theme, AppTextStyle{30, 700, 1.2});
    const QFont unitFont = AppTheme::font(theme, AppTextStyle{14, 500, 1.2});
    const QString amount = PriceFormatter::groupedWhole(double(amount_));
    const QString unit = AppLocalizations::orEnglish(this).depositTexts().deposit_ks();
    const QFontMetricsF amountMetrics(amountFont);
    // Amount, a 6 px gap and unit are measured as one run, so the pair is centred and not the
    // amount alone.
    const qreal total = amountMetrics.horizontalAdvance(amount) + 6 +
                        QFontMetricsF(unitFont).horizontalAdvance(unit);
    const qreal left = (width() - total) / 2;
    const qreal baseline = padding + amountMetrics.ascent();
    painter.setPen(theme.colorScheme.onSurface);
    painter.setFont(amountFont);
    painter.drawText(QPointF(left, baseline), amount);
    painter.setPen(theme.colors.mutedText);
    painter.setFont(unitFont);
    painter.drawText(QPointF(left + amountMetrics.horizontalAdvance(amount) + 6, baseline), unit);
}

// No layout manages the children, so a new width has to be applied by hand.
void TokenQrCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void TokenQrCard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
