/*
 * Arranges a title, an amount and a company row with an icon into a column for a balance card, and
 * supplies the company name to show there. The caller creates the labels and the amount widget;
 * they are styled and named here.
 */
#include "features/deposit/presentation/offered/payment_balance_column.h"

#include "common_widget/common_svg.h"
#include "common_widget/views/async_value_widget.h"
#include "features/company/presentation/current_company_providers.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The returned layout has no parent yet: the caller must add it to the card's layout, which also
// makes the widgets children of the card.
QVBoxLayout* paymentBalanceColumn(QWidget* card, const QString& names, QLabel* title,
                                  AsyncValueWidget* amount, QLabel* company,
                                  std::function<void()> onRetry) {
    const AppThemeData& theme = ThemeController::themeOf(card);
    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    // The prefix keeps cards apart: "wallet" gives "walletBalanceTitle".
    title->setObjectName(names + QStringLiteral("BalanceTitle"));
    title->setFont(AppTheme::font(theme, AppTextStyle{16, 500, 1.2}));
    text->addWidget(title);
    amount->setSkipLoadingOnRefresh(true);
    amount->setSkipLoadingOnReload(true);
    amount->setOnRetry(std::move(onRetry));
    text->addWidget(amount);
    auto* companyRow = new QHBoxLayout;
    companyRow->setSpacing(6);
    companyRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/apartment_icon.svg"), 16, 16,
                                        theme.colors.accent, card));
    company->setObjectName(names + QStringLiteral("BalanceCompany"));
    company->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
    QPalette accent = company->palette();
    accent.setColor(QPalette::WindowText, theme.colors.accent);
    company->setPalette(accent);
    // Ignoring the text's own width keeps a long company name from widening the card.
    company->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    companyRow->addWidget(company, 1);
    text->addLayout(companyRow);
    return text;
}

QString paymentBalanceCompanyName(ProviderContainer& container) {
    const std::optional<Company>& company =
        container.read(currentCompanyNotifierProvider).company();
    // No company, no name and a name of only spaces all end as a dash.
    const QString name = company ? company->name.value_or(QString()).trimmed() : QString();
    return name.isEmpty() ? QStringLiteral("-") : name;
}
