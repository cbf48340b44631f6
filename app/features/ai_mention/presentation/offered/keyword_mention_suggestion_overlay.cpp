/*
 * Paints the keyword picker's rows and hands the base picker what it needs: the row painter, the
 * text of a keyword and the selection callback. Each row is laid out from the rectangle passed in.
 */
#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"

#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"

#include <QPainter>

KeywordMentionSuggestionOverlay::KeywordMentionSuggestionOverlay(OnSelected onSelected,
                                                                 QWidget* parent,
                                                                 TimeSource* timeSource)
    : MentionPickerOverlay<MentionableKeyword>(
          &KeywordMentionSuggestionOverlay::paintKeywordRow,
          [](const MentionableKeyword& keyword) { return keyword.name; }, std::move(onSelected),
          parent, timeSource) {
    setMaxHeight(kMaxHeight);
    setItemExtent(kRowExtent);
}

void KeywordMentionSuggestionOverlay::paintKeywordRow(QPainter& painter, const QRect& rect,
                                                      const MentionableKeyword& keyword,
                                                      const MentionPickerRowContext& context) {
    const QRect inner = rect.adjusted(kPaddingH, kPaddingV, -kPaddingH, -kPaddingV);
    // QRect::center() rounds down, so 1 is added back: in a 48 px row at y 0 the padding leaves 10
    // to 37, the center is 23 and the icon starts at 23 - 8 + 1 = 16, with 16 px above and below.
    const QRect iconRect(inner.left(), inner.center().y() - kIconSize / 2 + 1, kIconSize,
                         kIconSize);
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawPixmap(iconRect,
                       SvgPixmap::render(QStringLiteral("assets/svgs/right_arrow_icon.svg"),
                                         iconRect.size(), dpr, context.textColor));
    // The font is set before the name is measured, since elidedText() cuts by the painter's
    // current metrics.
    if (context.theme) {
        painter.setFont(AppTheme::font(*context.theme, AppTextStyle{14, 500, 1.0}));
    }
    painter.setPen(context.textColor);
    const QRect textRect = inner.adjusted(kIconSize + kIconGap, 0, 0, 0);
    painter.drawText(
        textRect, Qt::AlignVCenter | Qt::AlignLeading,
        painter.fontMetrics().elidedText(keyword.name, Qt::ElideRight, textRect.width()));
}
