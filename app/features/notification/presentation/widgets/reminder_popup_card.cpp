/*
 * Builds a reminder card from a badge, two heading lines, a close button, a divider and the item's
 * date, title and optional subtitle. The constructor lays these out once, then calls retranslate()
 * for the fixed texts and restyle() for fonts and colours. Later language changes arrive through
 * changeEvent() and theme changes through the ThemeController signal, and they reuse the same two
 * methods. The background, border and shadow are painted by hand, inside margins that must match
 * the layout's.
 */
#include "features/notification/presentation/widgets/reminder_popup_card.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "features/notification/presentation/widgets/notification_popup_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr qreal kRadius = 10;

// The event kind's icon in a 40 px disc.
class ReminderBadge : public QWidget {
public:
    explicit ReminderBadge(const QString& iconPath, QWidget* parent = nullptr)
        : QWidget(parent), icon_(new CommonSvg(iconPath, 20, 20)) {
        setFixedSize(40, 40);
        auto* layout = new QVBoxLayout(this);
        // Margins of 10 px on both sides leave exactly the icon's 20 px inside the fixed 40 px.
        layout->setContentsMargins(10, 10, 10, 10);
        layout->addWidget(icon_);
    }
    void restyle() {
        // The icon keeps the colour it is given, so it must be set again on a theme change; the
        // disc reads its colour when painted and only needs the update.
        icon_->setColor(appColors(this).accent);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor wash = appColors(this).accent;
        // The disc is the icon's own accent colour at 15 % opacity, so the icon stands out on it.
        wash.setAlphaF(0.15);
        painter.setBrush(wash);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    CommonSvg* icon_;
};

QLabel* plainLabel(const QString& text = {}) {
    auto* label = new QLabel(text);
    // QLabel guesses the format by default; plain text makes markup in a title or subtitle show as
    // typed. The label has no parent until a layout takes it in.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

ReminderPopupCard::ReminderPopupCard(const NotificationItem& item, const QString& iconPath,
                                     std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), close_(new NotificationPopupCloseButton(std::move(onClose), false)),
      heading_(plainLabel()), line_(plainLabel()),
      date_(plainLabel(UtilDateTimeParser::formatDateShort(item.createdAt.toLocalTime()))),
      title_(new ElidedLabel(item.title)) {
    setObjectName(QStringLiteral("reminderPopupCard"));
    // Room for the shadow.
    setContentsMargins(4, 2, 4, 6);
    auto* column = new QVBoxLayout(this);
    // The shadow room and the 14 px padding are added up here: left 4 + 14 = 18, top 2 + 14 = 16,
    // right 18, bottom 6 + 14 = 20.
    column->setContentsMargins(contentsMargins() + QMargins(14, 14, 14, 14));
    // Cleared because the layout now carries this room; left in place, it would inset the content
    // a second time.
    setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* badge = new ReminderBadge(iconPath);
    badge->setObjectName(QStringLiteral("reminderBadge"));
    header->addWidget(badge, 0, Qt::AlignVCenter);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(2);
    headings->addWidget(heading_);
    line_->setWordWrap(true);
    headings->addWidget(line_);
    header->addLayout(headings, 1);
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addSpacing(10);
    auto* divider = new QWidget;
    divider->setObjectName(QStringLiteral("reminderDivider"));
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    column->addWidget(divider);
    column->addSpacing(10);

    column->addWidget(date_);
    column->addSpacing(4);
    title_->setFullTextTooltip(false);
    column->addWidget(title_);
    // Without a subtitle no label or spacing is added and subtitle_ stays null, which restyle()
    // checks.
    if (!item.subtitle.isEmpty()) {
        subtitle_ = plainLabel(item.subtitle);
        subtitle_->setWordWrap(true);
        // At most four lines; the rest is cut.
        subtitle_->setMaximumHeight(subtitle_->fontMetrics().lineSpacing() * 4);
        column->addSpacing(2);
        column->addWidget(subtitle_);
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &ReminderPopupCard::restyle);
    // The heading and the line below it were created empty and get their first text here.
    retranslate();
    restyle();
}

int ReminderPopupCard::heightForWidth(int width) const {
    // The total includes the layout's margins, so the shadow room is part of the height.
    return layout()->totalHeightForWidth(width);
}

void ReminderPopupCard::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    heading_->setText(texts.shellTexts().notification_reminder_heading());
    line_->setText(texts.shellTexts().notification_reminder_confirm());
}

void ReminderPopupCard::restyle() {
    applyTextStyle(heading_, AppTextStyle{15, 600});
    applyTextColor(heading_, AppTextColorRole::onSurface);
    applyTextStyle(line_, AppTextStyle{13, 400});
    applyTextColor(line_, AppTextColorRole::onSurfaceVariant);
    applyTextStyle(date_, AppTextStyle{12, 400});
    applyTextColor(date_, AppTextColorRole::onSurfaceVariant);
    applyTextStyle(title_, AppTextStyle{14, 600});
    applyTextColor(title_, AppTextColorRole::onSurface);
    if (subtitle_) {
        applyTextStyle(subtitle_, AppTextStyle{13, 400});
        applyTextColor(subtitle_, AppTextColorRole::onSurface);
        // The four-line limit depends on the font, so it is worked out again after the style is
        // applied. At a line spacing of 18 px it would be 72 px.
        subtitle_->setMaximumHeight(subtitle_->fontMetrics().lineSpacing() * 4);
    }
    // The divider and the badge have no fields; they are found by the object names set in the
    // constructor, so both places must change together.
    if (auto* divider = findChild<QWidget*>(QStringLiteral("reminderDivider"))) {
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, appColors(this).divider);
        divider->setPalette(palette);
    }
    if (auto* badge = findChild<QWidget*>(QStringLiteral("reminderBadge"))) {
        // ReminderBadge has no Q_OBJECT, so qobject_cast cannot be used. The static cast holds
        // because only a ReminderBadge is given this name.
        static_cast<ReminderBadge*>(badge)->restyle();
    }
    update();
}

void ReminderPopupCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The same 4, 2, 4, 6 insets as the shadow room in the constructor; changing one without the
    // other shifts the content against the card.
    const QRectF card = QRectF(rect()).adjusted(4, 2, -4, -6);
    painter.setPen(Qt::NoPen);
    // Four stacked rectangles form a soft shadow, the widest first. Step 4 has alpha 10 * 1 / 2 =
    // 5 and step 1 has 10 * 4 / 2 = 20. Step 4 grows the card by 4 px and moves it down 2,
    // reaching 4 px sideways, 2 up and 6 down, which just fills the margins.
    for (int step = 4; step > 0; --step) {
        painter.setBrush(QColor(0, 0, 0, 10 * (5 - step) / 2));
        painter.drawRoundedRect(card.adjusted(-step, -step + 2, step, step + 2), kRadius + step,
                                kRadius + step);
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The light theme gets a diagonal wash from white to the brand tint with a thin brand border;
    // otherwise the card is one flat surface colour without a border.
    if (theme.brightness == AppBrightness::light) {
        QLinearGradient wash(card.topLeft(), card.bottomRight());
        wash.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        wash.setColorAt(1, appColors(this).brandTintBg);
        painter.setBrush(wash);
        QColor border = brandAccent(this);
        border.setAlphaF(0.35);
        painter.setPen(QPen(border, 1));
    } else {
        painter.setBrush(theme.colorScheme.surfaceContainerHigh());
        painter.setPen(Qt::NoPen);
    }
    // Painted last so it covers the inner part of the shadow and leaves only its rim visible.
    painter.drawRoundedRect(card, kRadius, kRadius);
}

void ReminderPopupCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
