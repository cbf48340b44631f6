#include "common_widget/tags/selected_tag_chip.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr qreal kRadius = 14;

} // namespace

SelectedTagChip::SelectedTagChip(const QString& label, std::function<void()> onRemove,
                                 QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)) {
    setObjectName(QStringLiteral("selectedTagChip"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, onRemove ? 4 : 10, 4);
    row->setSpacing(4);
    applyTextStyle(label_, AppTextStyle{12, 500});
    applyTextColor(label_, AppTextColorRole::brandText);
    row->addWidget(label_);
    if (onRemove) {
        remove_ = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
        remove_->setObjectName(QStringLiteral("selectedTagChipRemove"));
        remove_->setIconSize(10);
        remove_->setBoxSize(QSizeF(18, 18));
        remove_->setCircular(true);
        remove_->setIconColor(ThemeController::themeOf(this).colors.brandText);
        remove_->setOnTap(std::move(onRemove));
        row->addWidget(remove_);
    }
    setAccessibleName(label);
    retranslate();
}

QString SelectedTagChip::label() const {
    return label_->text();
}

void SelectedTagChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    p.setPen(Qt::NoPen);
    p.setBrush(theme.colors.brandTintBg);
    const qreal radius = std::min<qreal>(kRadius, height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}

void SelectedTagChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void SelectedTagChip::retranslate() {
    if (remove_) {
        remove_->setName(AppLocalizations::orEnglish(this).clear_field());
    }
}
