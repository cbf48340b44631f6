#pragma once

#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/translate/presentation/text_translation_view.h"

#include <QWidget>

#include <optional>

class ProviderContainer;

// The middle of a bubble: the text (with a report's From/To range), Copy, See More, the
// inline editor, the link preview and the attachments. It keeps the content half of the
// bubble's state: the inline editor's text, the preview link and its 300 ms arming, the
// report body split and the mention tokens of the editor.
class ChatReportMessageBubbleContent : public QWidget {
    Q_OBJECT
public:
    ChatReportMessageBubbleContent(ProviderContainer& container, QWidget* parent = nullptr);
    ~ChatReportMessageBubbleContent() override;

    // The bubble's parameters changed (or were first given): applies the state rules of
    // a changed message, a changed report flag and editing turned on or off.
    void setInputs(const ChatReportMessageBubble::Params& params, bool isOwn,
                   const TextTranslationView& translation);

    // The message text is not empty and not the voice-message placeholder.
    static bool hasCaption(const ChatMessage& message);
    // Copies the shown text (the translation when shown, else the report body, else the
    // text) as plain text and toasts "Message copied"; nothing when it is empty.
    void copyMessage(const TextTranslationView& translation);
};
