#include "features/announcement/presentation/widgets/announcement_card.h"

#include "common_widget/common_svg.h"
#include "features/announcement/presentation/offered/announcement_tag_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kMark = 32;
constexpr QRgb kReleasedInk = 0xFF16A34A;
constexpr QRgb kReleasedPill = 0xFFDCFCE7;
constexpr QRgb kScheduledInk = 0xFFD97706;
constexpr QRgb kScheduledPill = 0xFFFEF3C7;
constexpr QRgb kForcedInk = 0xFFEA580C;
constexpr QRgb kForcedPill = 0xFFFEF9C3;

// A pill painted by hand: a style sheet per badge made every card slow to build.
class PillLabel : public QLabel {
public:
    PillLabel(const QString& text, const QColor& fill, const QColor& rim, QWidget* parent)
        : QLabel(text, parent), fill_(fill), rim_(rim) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(rim_, 1));
            painter.setBrush(fill_);
            const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
            painter.drawRoundedRect(box, 9, 9);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor fill_;
    QColor rim_;
};

QLabel* pill(const QString& text, const QColor& ink, const QColor& fill, const QColor& rim,
             QWidget* parent) {
    auto* label = new PillLabel(text, fill, rim, parent);
    QFont font = label->font();
    font.setPointSizeF(8);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ink);
    label->setPalette(palette);
    label->setContentsMargins(9, 2, 9, 2);
    label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return label;
}

// The card's round mark behind its icon.
class RoundMark : public QWidget {
public:
    RoundMark(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawEllipse(rect());
    }

private:
    QColor fill_;
};

QLabel* textLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& color,
                  QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(size * 0.75);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A card reads as a list item named by its title; pressing it taps it.
class AnnouncementCardAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementCardAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::ListItem) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return widget()->accessibleName();
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            static_cast<AnnouncementCard*>(widget())->tap();
        }
    }
};

QAccessibleInterface* announcementCardFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("AnnouncementCard") && object && object->isWidgetType()) {
        return new AnnouncementCardAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

QString AnnouncementValues::previewText(const CoreMemory& item) {
    QString text = deltaToPlainText(item.content);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

QString AnnouncementValues::datePrefix(const CoreMemory& item, const QWidget* context) {
    const ConversationTexts& texts = AppLocalizations::orEnglish(context).conversationTexts();
    QString prefix;
    if (isEdited(item)) {
        prefix +=
            QStringLiteral("<i>") + texts.an_edited().toHtmlEscaped() + QStringLiteral("</i>");
    }
    if (isWaiting(item)) {
        prefix += texts.an_scheduled_for().toHtmlEscaped();
    }
    return prefix;
}

QWidget* buildAnnouncementStatusBadge(const CoreMemory& item, QWidget* parent) {
    const bool dark = ThemeController::themeOf(parent).isDark();
    const ConversationTexts& texts = AppLocalizations::orEnglish(parent).conversationTexts();
    const bool released = AnnouncementValues::isReleased(item);
    const QColor ink(released ? kReleasedInk : kScheduledInk);
    QColor fill(released ? kReleasedPill : kScheduledPill);
    if (dark) {
        fill = ink;
        fill.setAlphaF(0.18);
    }
    QLabel* badge = pill((released ? texts.an_released() : texts.an_scheduled()).toUpper(), ink,
                         fill, Qt::transparent, parent);
    badge->setObjectName(QStringLiteral("announcementStatusBadge"));
    return badge;
}

QWidget* buildAnnouncementForcedBadge(QWidget* parent) {
    const bool dark = ThemeController::themeOf(parent).isDark();
    const QColor ink(kForcedInk);
    QColor fill(kForcedPill);
    if (dark) {
        fill = ink;
        fill.setAlphaF(0.18);
    }
    QLabel* badge = pill(AppLocalizations::orEnglish(parent).conversationTexts().an_forced_to(),
                         ink, fill, ink, parent);
    badge->setObjectName(QStringLiteral("announcementForcedBadge"));
    return badge;
}

AnnouncementCard::AnnouncementCard(CoreMemory item, std::function<void()> onTap, bool selected,
                                   bool compact, int previewLines, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), onTap_(std::move(onTap)), selected_(selected) {
    static const bool registered = [] {
        QAccessible::installFactory(announcementCardFactory);
        return true;
    }();
    Q_UNUSED(registered);
    setObjectName(QStringLiteral("announcementCard"));
    setAccessibleName(item_.title.value_or(QString()));
    setCursor(Qt::PointingHandCursor);
    const AppThemeData& theme = ThemeController::themeOf(parent ? parent : this);
    const QColor ink = theme.colorScheme.onSurface;
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(10);
    QColor markFill = theme.colorScheme.primary;
    markFill.setAlphaF(0.12);
    auto* mark = new RoundMark(markFill, this);
    mark->setFixedSize(kMark, kMark);
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/announcement_icon.svg"), 18, 18,
                               theme.colorScheme.primary, mark);
    icon->move(7, 7);
    row->addWidget(mark, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = textLabel(QString(), 14, QFont::DemiBold, ink, this);
    title->setObjectName(QStringLiteral("announcementCardTitle"));
    const QString titleText = item_.title.value_or(QString());
    title->setText(titleText);
    title->setToolTip(titleText);
    title->setMinimumWidth(1);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(title);
    const QString preview = AnnouncementValues::previewText(item_);
    if (!preview.isEmpty()) {
        auto* body = textLabel(preview, 13, QFont::Normal, muted, this);
        body->setObjectName(QStringLiteral("announcementCardPreview"));
        body->setWordWrap(true);
        body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        const int lineHeight = body->fontMetrics().lineSpacing();
        body->setMaximumHeight(lineHeight * std::max(1, previewLines));
        column->addWidget(body);
    }
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(4);
    dateRow->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/calendar_date.svg"), 12, 12, muted, this));
    date_ = textLabel(QString(), 11, QFont::Normal, muted, this);
    date_->setObjectName(QStringLiteral("announcementCardDate"));
    date_->setTextFormat(Qt::RichText);
    date_->setText(
        AnnouncementValues::datePrefix(item_, this) +
        UtilDateTimeParser::formatDateWithAmPm(AnnouncementValues::shownDate(item_).toLocalTime())
            .toHtmlEscaped());
    dateRow->addWidget(date_);
    if (item_.forceRead && compact) {
        inlineBadge_ = buildAnnouncementForcedBadge(this);
        dateRow->addWidget(inlineBadge_);
    }
    dateRow->addStretch(1);
    column->addLayout(dateRow);
    if (!item_.tags.isEmpty()) {
        auto* tags = new QHBoxLayout;
        tags->setSpacing(6);
        for (const CoreMemoryTag& tag : item_.tags) {
            tags->addWidget(new AnnouncementTagChip(tag.name, this));
        }
        tags->addStretch(1);
        column->addLayout(tags);
    }
    if (item_.forceRead && !compact) {
        // Room under the tags for the corner badge.
        column->addSpacing(14);
    }
    row->addLayout(column, 1);
    if (item_.forceRead && !compact) {
        cornerBadge_ = buildAnnouncementForcedBadge(this);
        cornerBadge_->adjustSize();
    }
}

void AnnouncementCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (cornerBadge_) {
        cornerBadge_->move(width() - cornerBadge_->width() - 8,
                           height() - cornerBadge_->height() - 8);
        cornerBadge_->raise();
    }
}

void AnnouncementCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    QColor selection = theme.colorScheme.primary;
    selection.setAlphaF(0.08);
    painter.fillPath(path, theme.colorScheme.surfaceContainerLowest());
    if (selected_) {
        painter.fillPath(path, selection);
    }
    if (selected_) {
        painter.setPen(QPen(theme.colorScheme.primary, 1));
        painter.drawPath(path);
    }
}

void AnnouncementCard::tap() {
    if (onTap_) {
        // The callback may take this card down with the list it redraws.
        const std::function<void()> onTap = onTap_;
        onTap();
    }
}

void AnnouncementCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
