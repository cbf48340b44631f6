#include "features/ai_mention/presentation/offered/keyword_mention_suggestion_overlay.h"

KeywordMentionSuggestionOverlay::KeywordMentionSuggestionOverlay(OnSelected onSelected,
                                                                 QWidget* parent,
                                                                 TimeSource* timeSource)
    : MentionPickerOverlay<MentionableKeyword>(
          [](QPainter& painter, const QRect& rect, const MentionableKeyword& keyword,
             const MentionPickerRowContext& context) {
              MentionPickerOverlayBase::paintTextRow(painter, rect, keyword.name, context);
          },
          [](const MentionableKeyword& keyword) { return keyword.name; }, std::move(onSelected),
          parent, timeSource) {
    setMaxHeight(kMaxHeight);
}
