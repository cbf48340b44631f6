#include "shared/company_switcher/company_row.h"

#include "shared/company_switcher/company_switch_glyph.h"
#include "shared/company_switcher/menu_elided_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>

namespace {

// The current company's tint: fixed brand values, the dark one at 12 %.
QColor companyRowTint(bool dark) {
    QColor tint = QColor::fromRgba(dark ? 0xFF1D2AA6 : 0xFFEBEDFF);
    if (dark) {
        tint.setAlphaF(0.12);
    }
    return tint;
}

} // namespace

CompanyRow::CompanyRow(ProviderContainer& container, const Company& company, bool isCurrent,
                       std::function<void()> onTap, QWidget* parent)
    : CommonInkWell(nullptr, std::move(onTap), parent), isCurrent_(isCurrent),
      companyId_(company.id.value_or(QString())) {
    setObjectName(QStringLiteral("companyRow"));
    const AppSemanticColors& colors = appColors(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("companyRowContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new CompanySwitchGlyph(container, company, isCurrent));
    auto* name = new MenuElidedText(company.name.value_or(QString()));
    name->setObjectName(QStringLiteral("companyName"));
    QFont font = name->font();
    font.setPointSizeF(13);
    font.setBold(isCurrent);
    name->setFont(font);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText,
                     isCurrent ? colors.accent : theme.colorScheme.onSurfaceVariant());
    name->setPalette(palette);
    row->addWidget(name, 1);
    if (isCurrent) {
        // The row's own fill: the hover and focus washes are drawn over it.
        setBackgroundColor(companyRowTint(theme.isDark()));
    }
    setChild(content);
}

QString CompanyRow::name() const {
    auto* label = findChild<MenuElidedText*>(QStringLiteral("companyName"));
    return label ? label->fullText() : QString();
}
