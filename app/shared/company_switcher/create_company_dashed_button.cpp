/*
 * Builds a button with a centred icon and label inside a dashed outline, offering to create a
 * company. The ink well base receives the tap callback and does its own painting; this class adds
 * the outline over it and renews the label when the language changes.
 */
#include "shared/company_switcher/create_company_dashed_button.h"

#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr qreal kDashedButtonRadius = 10;
constexpr qreal kDashedButtonStroke = 1.2;

} // namespace

CreateCompanyDashedButton::CreateCompanyDashedButton(std::function<void()> onTap, QWidget* parent)
    : CommonInkWell(nullptr, std::move(onTap), parent), text_(new QLabel) {
    setObjectName(QStringLiteral("createCompanyButton"));
    setBorderRadius(kDashedButtonRadius);
    // Takes the offered width but keeps the height of its size hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QColor accent = appColors(this).accent;
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    // Stretches on both sides keep icon and text centred together.
    row->addStretch();
    row->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/nav/loft_building_icon.svg"), 20, 20, accent));
    QFont font = text_->font();
    font.setPointSizeF(13);
    font.setBold(true);
    text_->setFont(font);
    applyTextColor(text_, AppTextColorRole::accent);
    row->addWidget(text_);
    row->addStretch();
    setChild(content);
    retranslate();
}

QString CreateCompanyDashedButton::text() const {
    return text_->text();
}

void CreateCompanyDashedButton::retranslate() {
    text_->setText(AppLocalizations::orEnglish(this).shellTexts().create_new_company());
}

void CreateCompanyDashedButton::changeEvent(QEvent* event) {
    // The label is set from code, so it has to be fetched again here; the base still gets the
    // event afterwards.
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    CommonInkWell::changeEvent(event);
}

void CreateCompanyDashedButton::paintEvent(QPaintEvent* event) {
    // The base paints first, so the outline lies over its background.
    CommonInkWell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = kDashedButtonStroke / 2;
    // A stroke is centred on its path: 1.2 wide, it spills 0.6 to each side, so the path is moved
    // in by 0.6 to keep it whole.
    DottedBorderPainter::paintOutline(painter, QRectF(rect()).adjusted(half, half, -half, -half),
                                      appColors(this).accent, kDashedButtonStroke,
                                      kDashedButtonRadius, 6, 4);
}
