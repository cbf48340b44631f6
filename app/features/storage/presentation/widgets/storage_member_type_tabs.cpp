/*
 * Builds a row with an internal and an external tab and reports taps through a callback. The
 * selection is an input: a tap runs the callback but changes nothing in the tabs, so showing
 * another selection takes a new StorageMemberTypeTabs. Colours, font and badge are likewise
 * settled in the tab's constructor, and painting adds just the underline.
 */
#include "features/storage/presentation/widgets/storage_member_type_tabs.h"

#include "features/storage/presentation/utils/storage_labels.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

StorageMemberTypeTab::StorageMemberTypeTab(const QString& label, std::optional<qint64> count,
                                           bool selected, std::function<void()> onTap,
                                           QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap)),
      label_(new QLabel(label, this)) {
    setObjectName(QStringLiteral("storageMemberTypeTab"));
    setCursor(Qt::PointingHandCursor);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // Kept for paintEvent(), which draws the underline in the same colour role as the label.
    color_ = selected_ ? theme.colors.brandText : theme.colors.mutedText;
    auto* column = new QVBoxLayout(this);
    // The 2 pixels at the bottom are reserved for the underline, whose height in paintEvent() has
    // to match.
    column->setContentsMargins(0, 0, 0, 2);
    column->setSpacing(6);
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    QFont font = withTextStyle(label_->font(), appTextTheme(label_).bodyMediumSemiBold);
    label_->setFont(font);
    applyTextColor(label_, selected_ ? AppTextColorRole::brandText : AppTextColorRole::mutedText);
    row->addWidget(label_);
    // Tests whether a count exists, not its value: a count of 0 still gets a badge reading "0".
    if (count) {
        badge_ = new QLabel(QString::number(*count), this);
        badge_->setObjectName(QStringLiteral("storageMemberTypeBadge"));
        applyTextStyle(badge_, appTextTheme(badge_).microSemiBold);
        const QColor fill = selected_ ? theme.colors.brandText : theme.colors.placeholderBg;
        const QColor text = selected_ ? QColor(Qt::white) : theme.colors.mutedText;
        // The selector limits the rule to this badge's object name, so the two names must stay
        // equal. HexArgb keeps the alpha of theme colours that are partly transparent.
        badge_->setStyleSheet(QStringLiteral("QLabel#storageMemberTypeBadge { background: %1; "
                                             "color: %2; border-radius: 9px; padding: 2px 7px; }")
                                  .arg(fill.name(QColor::HexArgb), text.name(QColor::HexArgb)));
        row->addWidget(badge_);
    }
    row->addStretch();
    column->addLayout(row);
}

QString StorageMemberTypeTab::badgeText() const {
    return badge_ ? badge_->text() : QString();
}

void StorageMemberTypeTab::tap() {
    if (onTap_) {
        onTap_();
    }
}

void StorageMemberTypeTab::paintEvent(QPaintEvent*) {
    if (!selected_) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(QRectF(0, height() - 2, width(), 2), color_);
}

void StorageMemberTypeTab::mouseReleaseEvent(QMouseEvent* event) {
    // The release counts only inside the tab, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
    }
    QWidget::mouseReleaseEvent(event);
}

StorageMemberTypeTabs::StorageMemberTypeTabs(StorageMemberType selected,
                                             std::function<void(StorageMemberType)> onChanged,
                                             QMap<StorageMemberType, std::optional<qint64>> counts,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("storageMemberTypeTabs"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    for (StorageMemberType type : {StorageMemberType::internal, StorageMemberType::external}) {
        // value() yields an empty optional for a type missing from the map, so such a tab is built
        // without a badge.
        auto* tab = new StorageMemberTypeTab(
            storageMemberTypeLabel(texts, type), counts.value(type), type == selected,
            [onChanged, type] {
                // Both tabs hold their own copy of the callback, and an empty one makes taps do
                // nothing. Tapping the selected tab still reports its type.
                if (onChanged) {
                    onChanged(type);
                }
            },
            this);
        tabs_.insert(type, tab);
        row->addWidget(tab);
    }
    // Takes the spare width, which keeps the tabs together at the leading edge.
    row->addStretch();
}

StorageMemberTypeTab* StorageMemberTypeTabs::tab(StorageMemberType type) const {
    return tabs_.value(type);
}
