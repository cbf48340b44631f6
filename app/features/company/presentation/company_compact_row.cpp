#include "features/company/presentation/company_compact_row.h"

#include "features/company/presentation/company_switch_glyph.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>

CompanyCompactRow::CompanyCompactRow(ProviderContainer& container, const Company& company,
                                     bool isCurrent, std::function<void()> onTap, QWidget* parent)
    : CommonInkWell(nullptr, std::move(onTap), parent) {
    setObjectName(QStringLiteral("companyCompactRow"));
    const AppSemanticColors& colors = appColors(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("companyCompactRowContent"));
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    row->addWidget(new CompanySwitchGlyph(container, company, isCurrent));
    auto* name = new QLabel;
    name->setObjectName(QStringLiteral("companyName"));
    QFont font = name->font();
    font.setPointSizeF(14);
    font.setWeight(isCurrent ? QFont::DemiBold : QFont::Normal);
    name->setFont(font);
    const QString text = company.name.value_or(QString());
    name->setText(name->fontMetrics().elidedText(text, Qt::ElideRight, 220));
    name->setToolTip(text);
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText,
                     isCurrent ? colors.accent : theme.colorScheme.onSurfaceVariant());
    name->setPalette(palette);
    row->addWidget(name, 1);
    if (isCurrent) {
        QColor tint = theme.isDark() ? QColor::fromRgba(0xFF1D2AA6) : QColor::fromRgba(0xFFEBEDFF);
        if (theme.isDark()) {
            tint.setAlphaF(0.12);
        }
        content->setAutoFillBackground(true);
        QPalette background = content->palette();
        background.setColor(QPalette::Window, tint);
        content->setPalette(background);
    }
    setChild(content);
}
