/*
 * Configures the base view once, in the constructor: the style goes to the base first, then zero
 * padding and selection are set, and the text last.
 */
#include "features/meeting_minute/presentation/widgets/transcript_paragraphs.h"

TranscriptParagraphs::TranscriptParagraphs(const QString& text, int fontSize, qreal lineHeight,
                                           QWidget* parent)
    : TranscriptParagraphView(Style{.gap = gap, .pixelSize = fontSize, .lineHeight = lineHeight},
                              parent) {
    setObjectName(QStringLiteral("transcriptParagraphs"));
    setContentPadding(0);
    setSelectable(true);
    setTranscript(text);
}
