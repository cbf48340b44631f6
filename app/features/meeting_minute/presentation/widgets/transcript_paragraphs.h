#pragma once

#include "features/meeting_minute/presentation/widgets/transcript_paragraph_view.h"

// A stored transcript read-only: its paragraphs 12 px apart in the given size and line
// height, selectable, with the copy menu.
class TranscriptParagraphs : public TranscriptParagraphView {
    Q_OBJECT
public:
    static constexpr int gap = 12;

    TranscriptParagraphs(const QString& text, int fontSize, qreal lineHeight,
                         QWidget* parent = nullptr);
};
