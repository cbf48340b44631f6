#pragma once

#include "common_widget/mention_picker/mention_picker_overlay.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"

class QPainter;

// The keyword suggestions of a "#" picker: per row a right arrow, then the keyword's name
// on one line.
class KeywordMentionSuggestionOverlay : public MentionPickerOverlay<MentionableKeyword> {
public:
    static constexpr int kMaxHeight = 220;
    static constexpr int kRowExtent = 48;
    // The report editor's bound; the chat composers leave the width unbounded.
    static constexpr int kReportEditorMaxWidth = 300;
    static constexpr int kIconSize = 16;
    static constexpr int kIconGap = 8;
    static constexpr int kPaddingH = 12;
    static constexpr int kPaddingV = 10;

    explicit KeywordMentionSuggestionOverlay(OnSelected onSelected, QWidget* parent = nullptr,
                                             TimeSource* timeSource = nullptr);

    static void paintKeywordRow(QPainter& painter, const QRect& rect,
                                const MentionableKeyword& keyword,
                                const MentionPickerRowContext& context);
};
