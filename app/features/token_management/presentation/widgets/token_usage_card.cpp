/*
 * Builds one member's card for the token list and paints its rounded background. The constructor
 * stacks an avatar row, the role, the department and a compact TokenUsageMeter in one column, with
 * the card as their Qt parent, so they are deleted with it. memberHasTokenDetail decides whether
 * the card gets a button, and the open callback goes to that button alone. The labels take their
 * colours once, at construction, while paintEvent reads the theme at each paint.
 */
#include "features/token_management/presentation/widgets/token_usage_card.h"

#include "common_widget/images/common_cached_avatar.h"
#include "features/token_management/presentation/widgets/token_row_action_button.h"
#include "features/token_management/presentation/widgets/token_usage_labels.h"
#include "features/token_management/presentation/widgets/token_usage_meter.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/token_management_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

// Unlimited is decided before the limit is looked at, so such a member needs no limit value.
// Otherwise a missing limit and a limit of 0 both give false, and 1 is the first limit that gives
// true.
bool memberHasTokenDetail(const MemberTokenUsage& member) {
    if (member.isUnlimited()) {
        return true;
    }
    const std::optional<qint64> limit = member.monthlyLimit();
    return limit && *limit >= 1;
}

namespace {

// The Ignored policy makes the layout disregard the text's width, so a long name or e-mail is cut
// off at the label's edge instead of widening the card. The tooltip keeps the full text within
// reach.
QLabel* line(const QString& text, int size, int weight, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    const QFont font = AppTheme::font(theme, AppTextStyle{size, weight, 1.2});
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setText(text);
    label->setToolTip(text);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(20);
    return label;
}

} // namespace

// The member is moved into member_, so the body has to read member_; the parameter is left
// moved-from.
TokenUsageCard::TokenUsageCard(ProviderContainer& container, MemberTokenUsage member, int number,
                               std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), number_(number) {
    setObjectName(QStringLiteral("tokenUsageCard"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const TokenManagementTexts& texts = AppLocalizations::orEnglish(this).tokenManagementTexts();
    const QColor text = theme.colorScheme.onSurface;
    const QColor muted = token_colors::tokenMutedTextColor(theme);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(new CommonCachedAvatar(container, member_.profileUrl.value_or(QString()), 16,
                                          member_.name, this));
    auto* who = new QVBoxLayout;
    who->setSpacing(2);
    QLabel* name =
        line(QString::number(number_) + QStringLiteral(". ") + member_.name, 14, 500, text, this);
    name->setObjectName(QStringLiteral("tokenUsageCardName"));
    who->addWidget(name);
    who->addWidget(line(member_.email, 12, 400, muted, this));
    // Stretch 1 gives the texts the width that the avatar and the button leave over.
    top->addLayout(who, 1);
    if (memberHasTokenDetail(member_)) {
        auto* view =
            new TokenRowActionButton(QStringLiteral("assets/svgs/search.svg"),
                                     texts.token_view_detail(), std::move(onOpen), true, this);
        view->setObjectName(QStringLiteral("tokenUsageViewDetail"));
        top->addWidget(view, 0, Qt::AlignVCenter);
    }
    column->addLayout(top);
    column->addSpacing(10);
    column->addWidget(line(member_.role, 14, 500, text, this));
    column->addSpacing(2);
    QLabel* department =
        line(member_.department.value_or(texts.token_no_department()), 12, 400, muted, this);
    department->setObjectName(QStringLiteral("tokenUsageCardDepartment"));
    column->addWidget(department);
    column->addSpacing(12);
    column->addWidget(new TokenUsageMeter(member_, true, this));
    setAccessibleName(member_.name);
}

void TokenUsageCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colors.divider, 1));
    painter.setBrush(theme.colorScheme.surface);
    // A 1 px pen is centred on its path, so the half pixel inset keeps the border inside the
    // widget: on a card 200 wide the path runs from 0.5 to 199.5 and the line covers 0 to 200.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
