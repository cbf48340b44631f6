#include "features/tag/presentation/widgets/tag_card.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kTagCardBrand = 0xFF1D2AA6;

} // namespace

namespace tag_card {

QString orDash(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

QString dateText(const std::optional<QDateTime>& date, bool withTime) {
    if (!date || !date->isValid()) {
        return QStringLiteral("-");
    }
    return withTime ? UtilDateTimeParser::formatDate(*date)
                    : UtilDateTimeParser::formatDateShort(*date);
}

} // namespace tag_card

TagCard::TagCard(const Tag& tag, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), tag_(tag), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("tagCard"));
    setCursor(Qt::PointingHandCursor);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    auto* left = new QVBoxLayout();
    left->setSpacing(4);
    name_ = new QLabel(tag_card::orDash(tag_.name), this);
    name_->setFont(AppTheme::font(theme, AppTextStyle{15, 700, 1.2}));
    QPalette brand = name_->palette();
    brand.setColor(QPalette::WindowText,
                   theme.isDark() ? theme.colorScheme.onSurface : QColor::fromRgba(kTagCardBrand));
    name_->setPalette(brand);
    left->addWidget(name_);
    if (tag_.createdBy && !tag_.createdBy->isEmpty()) {
        creator_ = new QLabel(this);
        creator_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.2}));
        left->addWidget(creator_);
    }
    row->addLayout(left, 1);
    date_ = new QLabel(tag_card::dateText(tag_.createdAt, false), this);
    date_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.2}));
    row->addWidget(date_, 0, Qt::AlignTop);
    retranslate();
}

void TagCard::retranslate() {
    if (creator_) {
        creator_->setText(AppLocalizations::orEnglish(this).notesTexts().nt_created_by() +
                          QLatin1Char(' ') + *tag_.createdBy);
    }
}

void TagCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colorScheme.outlineVariant(), 1));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void TagCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TagCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
