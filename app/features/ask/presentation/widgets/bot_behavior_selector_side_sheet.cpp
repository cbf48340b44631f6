#include "features/ask/presentation/widgets/bot_behavior_selector_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/ai_api/domain/entities/ai_provider.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ask/presentation/pages/ask_model_menu.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ask {

namespace {

QLabel* textLine(const QString& text, int size, int weight, const QColor& color,
                 QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; font-weight: %3;")
                             .arg(color.name(QColor::HexArgb))
                             .arg(size)
                             .arg(weight));
    return label;
}

} // namespace

QString BotBehaviorSelectorSideSheet::balanceText(const QString& unlimited,
                                                  std::optional<qint64> quota,
                                                  std::optional<qint64> remaining) {
    if (!quota) {
        return QStringLiteral("∞ ") + unlimited;
    }
    return TokenAmountFormatter::compact(remaining.value_or(*quota)) + QStringLiteral(" Tk");
}

BotBehaviorSelectorSideSheet::BotBehaviorSelectorSideSheet(ProviderContainer& container,
                                                           QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("botBehaviorSelectorSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 12, 20, 20);
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"));
    close->setIconSize(20);
    close->setBoxSize(QSizeF(28, 28));
    close->setCircular(true);
    close->setOnTap([this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    column->addWidget(close, 0, Qt::AlignRight);
    body_ = new QWidget(this);
    new QVBoxLayout(body_);
    column->addWidget(body_);
    column->addStretch(1);
    container_.listen(botBehaviorResponseProvider, this, [this] { rebuild(); });
    rebuild();
}

void BotBehaviorSelectorSideSheet::rebuild() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor text = theme.colorScheme.onSurface;
    const QColor secondary = theme.colorScheme.onSurfaceVariant();
    auto* layout = static_cast<QVBoxLayout*>(body_->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const AsyncValue<std::optional<BotBehaviorResponse>>& value =
        container_.read(botBehaviorResponseProvider).state();
    const BotBehaviorResponse* response =
        value.hasValue() && value.value() ? &*value.value() : nullptr;

    layout->addWidget(textLine(texts.ask_behavior(), 13, 500, secondary, body_));
    auto* identity = new QWidget(body_);
    auto* row = new QHBoxLayout(identity);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QString avatar = QString::fromLatin1(kDefaultAssistantAvatar);
    QString name = QStringLiteral("Velmora AI");
    if (response) {
        if (response->botBehavior.profile && !response->botBehavior.profile->url.isEmpty()) {
            avatar = response->botBehavior.profile->url;
        }
        if (response->botBehavior.name && !response->botBehavior.name->isEmpty()) {
            name = *response->botBehavior.name;
        }
    }
    row->addWidget(new AskModelIcon(container_, avatar, 48, identity));
    auto* nameLabel = textLine(name, 18, 700, text, identity);
    nameLabel->setObjectName(QStringLiteral("botBehaviorName"));
    row->addWidget(nameLabel, 1);
    layout->addWidget(identity);

    if (response && response->gem) {
        const ActiveAiBehavior& gem = *response->gem;
        layout->addSpacing(8);
        layout->addWidget(textLine(gem.name, 15, 600, text, body_));
        auto* balance = textLine(texts.ask_tokens() + QStringLiteral(": ") +
                                     balanceText(texts.ai_behavior_unlimited(), gem.quota,
                                                 gem.remaining),
                                 14, 500, text, body_);
        balance->setObjectName(QStringLiteral("botBehaviorBalance"));
        layout->addWidget(balance);
        std::optional<QDateTime> reset = gem.restartAt;
        if (!reset) {
            reset = ActiveAiBehavior::parsePeriodResetDate(gem.periodKey);
        }
        if (reset) {
            auto* resetLine = textLine(texts.ask_usage_reset_on() +
                                           UtilDateTimeParser::formatMonthDayYear(*reset),
                                       13, 400, secondary, body_);
            resetLine->setObjectName(QStringLiteral("botBehaviorReset"));
            layout->addWidget(resetLine);
        }
    }
    if (response && !response->providers.isEmpty()) {
        layout->addSpacing(8);
        layout->addWidget(textLine(texts.ask_provider_quotas(), 13, 500, secondary, body_));
        for (const BotBehaviorProvider& provider : response->providers) {
            QString line = AiProviderLabels::localizedName(texts, provider.provider);
            if (!provider.model.isEmpty()) {
                line += QStringLiteral(" · ") + provider.model;
            }
            line += QStringLiteral(": ") + balanceText(texts.ai_behavior_unlimited(),
                                                       provider.quota, provider.remaining);
            layout->addWidget(textLine(line, 14, 400, text, body_));
        }
    }
}

QCoro::Task<void> BotBehaviorSelectorSideSheet::show(QWidget* context,
                                                     ProviderContainer& container) {
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? ScreenSizeUtil::getScreenWidth(context) * 0.3
                             : ScreenSizeUtil::getScreenWidth(context);
    RightSheetOptions options;
    options.sheetBorderRadius = 5;
    auto* sheet = new BotBehaviorSelectorSideSheet(container);
    co_await AppSideSheet::right(context, sheet, width, options);
}

} // namespace ask
