/*
 * Lets the user set a top-up amount with a preset chip or by typing digits. The grid does not
 * decide the choice itself: clicks and typing go out through a DepositAmountSource, and its
 * listener brings the new state back to present(), which checks the chip, empties the field if
 * needed and shows the error. One constructor ties that source to depositCheckoutProvider, the
 * other takes a source from the caller. The texts are set in retranslate(), which runs after each
 * state change and when the language changes.
 */
#include "features/deposit/presentation/offered/deposit_amount_preset_grid.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_filter.h"
#include "common_widget/fields/text_input_formatter.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One preset: its amount and "Ks", shrunk to fit; tinted with an accent border when chosen.
class DepositPresetChip : public QAbstractButton {
public:
    DepositPresetChip(qint64 amount, QWidget* parent) : QAbstractButton(parent), amount_(amount) {
        // The amount makes the name unique, as in "preset_10000", because the presets hold no
        // duplicates.
        setObjectName(QStringLiteral("preset_%1").arg(amount));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(DepositAmountPresetGrid::chipHeight);
    }
    qint64 amount() const { return amount_; }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        painter.setPen(QPen(on ? theme.colors.accent : theme.colors.fieldBorder, 1));
        painter.setBrush(on ? theme.colors.brandTintBg : theme.colorScheme.surface);
        // The inset of half a pixel puts the 1 px pen on whole pixels, so the border stays sharp
        // and is not cut at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        QFont font = AppTheme::font(theme, AppTextStyle{14, on ? 600 : 400, 1.2});
        const qreal room = width() - 16;
        const qreal natural = QFontMetricsF(font).horizontalAdvance(text());
        // The text keeps 8 px free on each side. In a chip 120 wide the room is 104, so a text 130
        // wide at 13 pt is scaled by 0.8 to 10.4 pt. The test for positive room keeps a very
        // narrow chip from asking for a font size of zero or less.
        if (natural > room && room > 0) {
            font.setPointSizeF(font.pointSizeF() * room / natural);
        }
        painter.setFont(font);
        painter.setPen(theme.colors.accent);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    QSize sizeHint() const override { return {120, DepositAmountPresetGrid::chipHeight}; }

private:
    qint64 amount_;
};

// The chips in rows of `columns`, each (width - (columns - 1) * gap) / columns wide.
class DepositPresetWrap : public QWidget {
public:
    DepositPresetWrap(QList<QAbstractButton*> chips, std::function<int()> columns, QWidget* parent)
        : QWidget(parent), chips_(std::move(chips)), columns_(std::move(columns)) {
        // The chips arrive as children of the grid. Taking them over makes their geometry relative
        // to this widget and ties their lifetime to it.
        for (QAbstractButton* chip : chips_) {
            chip->setParent(this);
        }
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override {
        // The width is not used, since the height depends only on the number of rows. The callback
        // must return at least 1, because the count is a divisor here and in resizeEvent.
        const int columns = columns_();
        // Rounds up: 11 chips take 3 rows in 4 columns and 6 rows in 2.
        const int rows = int((chips_.size() + columns - 1) / columns);
        return rows * DepositAmountPresetGrid::chipHeight +
               (rows - 1) * DepositAmountPresetGrid::gap;
    }
    QSize sizeHint() const override { return {480, heightForWidth(480)}; }
    QSize minimumSizeHint() const override { return {160, heightForWidth(160)}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int columns = columns_();
        const qreal chip =
            (width() - (columns - 1) * DepositAmountPresetGrid::gap) / qreal(columns);
        for (int i = 0; i < chips_.size(); ++i) {
            const int column = i % columns;
            const int row = i / columns;
            // Both edges are worked out from the exact chip width and only then cut to whole
            // pixels, so the rounding does not add up along a row. Four chips of 100.75 cover 403
            // px, where four cut to 100 each would leave 3 px over at the right.
            const int left = int(column * (chip + DepositAmountPresetGrid::gap));
            const int right = int((column + 1) * chip + column * DepositAmountPresetGrid::gap);
            chips_[i]->setGeometry(
                left, row * (DepositAmountPresetGrid::chipHeight + DepositAmountPresetGrid::gap),
                right - left, DepositAmountPresetGrid::chipHeight);
        }
        // The column count may have changed with the size, and the number of rows with it, so the
        // layout has to ask for the height again.
        updateGeometry();
    }

private:
    // The grid keeps the same pointers in its own list; the parent link to this widget is what
    // owns the chips.
    QList<QAbstractButton*> chips_;
    std::function<int()> columns_;
};

} // namespace

const QList<qint64>& DepositAmountPresetGrid::presets() {
    // The order is the display order, along each row and then down. Amounts must stay distinct,
    // since the chosen chip is found by comparing amounts.
    static const QList<qint64> amounts{10000,   30000,   50000,   100000,  300000, 500000,
                                       1000000, 2000000, 3000000, 4000000, 5000000};
    return amounts;
}

namespace {

DepositAmountSource depositDraftAmount(ProviderContainer& container) {
    // The lambdas keep this pointer, so the container must outlive the grid that uses the source.
    ProviderContainer* owner = &container;
    DepositAmountSource source;
    source.read = [owner] {
        const DepositCheckoutState& state = owner->read(depositCheckoutProvider).state();
        return DepositAmountSource::View{state.selectedPreset, state.customAmountText,
                                         state.amountError()};
    };
    source.listen = [owner](QWidget* widget, std::function<void()> changed) {
        owner->listen(depositCheckoutProvider, widget, std::move(changed));
    };
    source.selectPreset = [owner](qint64 amount) {
        owner->read(depositCheckoutProvider).selectPreset(amount);
    };
    source.editCustomAmount = [owner](const QString& text) {
        owner->read(depositCheckoutProvider).editCustomAmount(text);
    };
    return source;
}

} // namespace

DepositAmountPresetGrid::DepositAmountPresetGrid(ProviderContainer& container, QWidget* parent)
    : DepositAmountPresetGrid(depositDraftAmount(container), parent) {
}

DepositAmountPresetGrid::DepositAmountPresetGrid(DepositAmountSource source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setObjectName(QStringLiteral("depositAmountPresetGrid"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (const qint64 amount : presets()) {
        auto* chip = new DepositPresetChip(amount, this);
        // The amount is captured by value, because the loop is long over when a click comes.
        connect(chip, &QAbstractButton::clicked, this,
                [this, amount] { source_.selectPreset(amount); });
        chips_.append(chip);
    }
    // The column count goes in as a callback, so it is worked out anew at each layout and not
    // fixed at construction.
    column->addWidget(new DepositPresetWrap(
        chips_, [this] { return columns(); }, this));
    customLabel_ = new QLabel(this);
    customLabel_->setFont(AppTheme::font(theme, AppTextStyle{13, 500, 1.2}));
    column->addWidget(customLabel_);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    custom_ = new CommonTextField(this);
    custom_->setObjectName(QStringLiteral("customAmountField"));
    custom_->setMaxLines(1);
    // A pasted "12,500 Ks" keeps only its digits.
    custom_->setInputFormatters(
        {TextInputFilter::shared(FilteringTextInputFormatter::digitsOnly())});
    connect(custom_, &CommonTextField::changed, this,
            [this](const QString& text) { source_.editCustomAmount(text); });
    row->addWidget(custom_, 1);
    unit_ = new QLabel(this);
    unit_->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
    QPalette accent = unit_->palette();
    accent.setColor(QPalette::WindowText, theme.colors.accent);
    unit_->setPalette(accent);
    row->addWidget(unit_);
    column->addLayout(row);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("amountError"));
    error_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.2}));
    error_->setWordWrap(true);
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, theme.colorScheme.error);
    error_->setPalette(red);
    error_->hide();
    column->addWidget(error_);
    // Has to come after the labels and the field are made, because retranslate() and present() use
    // them untested.
    retranslate();
    source_.listen(this, [this] { present(source_.read()); });
    // Shows the state as it stands now; the listener above serves the changes that follow.
    present(source_.read());
}

int DepositAmountPresetGrid::columns() const {
    return ScreenSizeUtil::isDesktopSize(this) ? 4 : 2;
}

void DepositAmountPresetGrid::present(const DepositAmountSource::View& state) {
    for (QAbstractButton* chip : std::as_const(chips_)) {
        // setChecked does not emit clicked, so this does not call selectPreset again. The cast
        // relies on the constructor putting nothing but DepositPresetChip into chips_.
        chip->setChecked(state.selectedPreset == static_cast<DepositPresetChip*>(chip)->amount());
    }
    // Picking a preset empties the typed amount; the field follows only then.
    if (state.customAmountText.isEmpty() && !custom_->text().isEmpty()) {
        custom_->setText(QString());
    }
    // The key is kept and not its text, so that the message can be rebuilt in another language. It
    // must be set before retranslate() below, which reads it.
    errorKey_ = state.amountError;
    error_->setVisible(errorKey_.has_value());
    retranslate();
}

void DepositAmountPresetGrid::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const DepositTexts& deposit = texts.depositTexts();
    for (QAbstractButton* chip : std::as_const(chips_)) {
        const qint64 amount = static_cast<DepositPresetChip*>(chip)->amount();
        // The presets lie far below 2^53, so the step through a double loses nothing.
        chip->setText(PriceFormatter::groupedWhole(double(amount)) + QLatin1Char(' ') +
                      deposit.deposit_ks());
        // Follows the text, so assistive tools read the amount in the current language too.
        chip->setAccessibleName(chip->text());
    }
    customLabel_->setText(deposit.deposit_custom_amount());
    custom_->setHintText(deposit.deposit_write_amount());
    unit_->setText(deposit.deposit_ks());
    // Without a key the old text may stay, because present() has hidden the label.
    if (errorKey_) {
        error_->setText(AppLocalizationsExt::resolve_api_error(texts, *errorKey_));
    }
}

void DepositAmountPresetGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the fill alone makes the card, so no outline shows around it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void DepositAmountPresetGrid::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event to widgets when a translator is installed or removed; an error on show
    // is translated again from its key.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}
