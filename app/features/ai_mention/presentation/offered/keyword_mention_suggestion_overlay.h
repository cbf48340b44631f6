#pragma once

#include "common_widget/mention_picker/mention_picker_overlay.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"

// The keyword suggestions of a "#" picker: one line of text per keyword.
class KeywordMentionSuggestionOverlay : public MentionPickerOverlay<MentionableKeyword> {
public:
    static constexpr int kMaxHeight = 220;

    explicit KeywordMentionSuggestionOverlay(OnSelected onSelected, QWidget* parent = nullptr,
                                             TimeSource* timeSource = nullptr);
};
