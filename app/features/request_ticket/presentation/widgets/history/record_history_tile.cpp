#include "features/request_ticket/presentation/widgets/history/record_history_tile.h"

#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace record_history {

namespace {

constexpr qreal kHistoryTileRadius = 8;

QString sentenceHtml(const QList<SentenceSpan>& spans, const QColor& plain) {
    QString html;
    for (const SentenceSpan& span : spans) {
        const QColor color = span.color.value_or(plain);
        html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                    .arg(color.name(QColor::HexArgb), span.text.toHtmlEscaped());
    }
    return html;
}

} // namespace

HistoryTile::HistoryTile(ProviderContainer& container, const QString& actorName,
                         const std::optional<QString>& actorProfile, const QString& time,
                         QList<SentenceSpan> sentence, QWidget* parent)
    : QWidget(parent), sentence_(std::move(sentence)),
      avatar_(new RequestTicketAvatar(container, actorName, actorProfile, kAvatarSize, std::nullopt,
                                      this)),
      name_(new QLabel(actorName, this)), time_(new QLabel(time, this)),
      sentenceLabel_(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(avatar_, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    applyTextStyle(name_, AppTextStyle{14, 600});
    name_->setWordWrap(true);
    applyTextStyle(time_, AppTextStyle{12, 400});
    applyTextColor(time_, AppTextColorRole::mutedText);
    head->addWidget(name_);
    head->addWidget(time_);
    head->addStretch(1);
    text->addLayout(head);
    applyTextStyle(sentenceLabel_, AppTextStyle{14, 400});
    sentenceLabel_->setTextFormat(Qt::RichText);
    sentenceLabel_->setWordWrap(true);
    text->addWidget(sentenceLabel_);
    row->addLayout(text, 1);
    for (QLabel* label : {name_, time_, sentenceLabel_}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    setAccessibleName(sentenceText());
    restyle();
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
}

QString HistoryTile::actorName() const {
    return name_->text();
}

QString HistoryTile::timeText() const {
    return time_->text();
}

QString HistoryTile::sentenceText() const {
    QString text;
    for (const SentenceSpan& span : sentence_) {
        text += span.text;
    }
    return text;
}

void HistoryTile::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    sentenceLabel_->setText(sentenceHtml(sentence_, theme.colorScheme.onSurface));
    update();
}

void HistoryTile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
}

void HistoryTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    painter.setPen(QPen(colors.subtleBorder, 1));
    painter.setBrush(colors.panelBg);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kHistoryTileRadius,
                            kHistoryTileRadius);
}

TileColumn::TileColumn(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kGap);
}

void TileColumn::addTile(HistoryTile* tile) {
    tile->setParent(this);
    column_->addWidget(tile);
    tiles_.append(tile);
}

} // namespace record_history
