/*
 * Draws a rounded pill with the draft label and sizes itself to that text. The static helpers hold
 * the whole look, and the widget's sizeHint() and paintEvent() pass its own text and font through
 * them, so the widget and views that paint the chip directly match. The text is looked up at each
 * use, not stored, which lets a language change take effect by measuring and painting again.
 */
#include "features/knowledge/presentation/widgets/knowledge_draft_chip.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/theme/app_text_scale.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kDraftPadX = 8;
constexpr int kDraftPadY = 2;
} // namespace

KnowledgeDraftChip::KnowledgeDraftChip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("knowledgeDraftChip"));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString KnowledgeDraftChip::text() const {
    return AppLocalizations::orEnglish(this).knowledgeTexts().knowledge_draft();
}

QFont KnowledgeDraftChip::chipFont(const QFont& base) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(11));
    font.setBold(true);
    return font;
}

// Measured with chipFont(), the font paint() uses: a text 30 wide and 13 high gives 46 by 17.
QSize KnowledgeDraftChip::chipSize(const QString& text, const QFont& base) {
    const QFontMetrics metrics(chipFont(base));
    return {metrics.horizontalAdvance(text) + 2 * kDraftPadX, metrics.height() + 2 * kDraftPadY};
}

void KnowledgeDraftChip::paint(QPainter& painter, const QRectF& rect, const QString& text,
                               const QFont& base) {
    const QColor orange = QColor::fromRgba(kOrange);
    QColor fill = orange;
    fill.setAlphaF(0.15);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset keeps the 0.8 wide outline, which reaches 0.4 beyond the path, inside
    // the rect.
    path.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), rect.height() / 2, rect.height() / 2);
    painter.fillPath(path, fill);
    painter.setPen(QPen(orange, 0.8));
    painter.drawPath(path);
    painter.setFont(chipFont(base));
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
}

QSize KnowledgeDraftChip::sizeHint() const {
    return chipSize(text(), font());
}

void KnowledgeDraftChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QRectF(rect()), text(), font());
}

void KnowledgeDraftChip::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(text());
        // The new word may have another width, so the layout must ask for sizeHint() again.
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}
