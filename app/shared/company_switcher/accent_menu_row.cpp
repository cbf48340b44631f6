/*
 * Lays out a tappable menu row of icon, text and chevron in the accent colour. The text starts
 * empty and is filled through setText(); a LanguageChange event leads to retranslate().
 */
#include "shared/company_switcher/accent_menu_row.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

AccentMenuRow::AccentMenuRow(const QString& iconPath, std::function<void()> onTap, QWidget* parent)
    : CommonInkWell(nullptr, std::move(onTap), parent), text_(new QLabel) {
    // Read once here and passed to both icons as a plain colour, while the text gets its colour
    // through a role.
    const QColor accent = appColors(this).accent;
    auto* content = new QWidget;
    content->setMinimumHeight(48);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new CommonSvg(iconPath, 20, 20, accent));
    text_->setObjectName(QStringLiteral("menuRowText"));
    QFont font = text_->font();
    font.setPointSizeF(13);
    font.setWeight(QFont::Medium);
    text_->setFont(font);
    applyTextColor(text_, AppTextColorRole::accent);
    // Adding the label gives it its parent, and the stretch of 1 hands it the spare width, which
    // keeps the chevron at the far edge.
    row->addWidget(text_, 1);
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/chevron_right_icon.svg"), 18, 18, accent));
    setChild(content);
}

QString AccentMenuRow::text() const {
    return text_->text();
}

void AccentMenuRow::setText(const QString& text) {
    text_->setText(text);
}

void AccentMenuRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    CommonInkWell::changeEvent(event);
}
