// A plain stand-in for the bubble's middle (text, editor, previews, attachments), which is
// built beside the bubble: it shows the message text and records what it is handed.
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"

#include <QLabel>
#include <QVBoxLayout>

ChatReportMessageBubbleContent::ChatReportMessageBubbleContent(ProviderContainer&, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("contentText"));
    column->addWidget(text);
}

ChatReportMessageBubbleContent::~ChatReportMessageBubbleContent() = default;

void ChatReportMessageBubbleContent::setInputs(const ChatReportMessageBubble::Params& params, bool,
                                               const TextTranslationView& translation) {
    const QString shown = translation.translation && !translation.showingOriginal
                              ? *translation.translation
                              : params.message.content;
    findChild<QLabel*>(QStringLiteral("contentText"))->setText(shown);
    setProperty("inputsGiven", property("inputsGiven").toInt() + 1);
}

bool ChatReportMessageBubbleContent::hasCaption(const ChatMessage& message) {
    return !message.content.isEmpty();
}

void ChatReportMessageBubbleContent::copyMessage(const TextTranslationView&) {
    setProperty("copies", property("copies").toInt() + 1);
}
