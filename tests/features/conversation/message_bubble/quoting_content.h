#pragma once

#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/reply_message_widget.h"
#include "hosted_content.h"

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>

// The bubble's content quoting a message of `sender`, at `width` in `parent`: the control that
// paints a reply's quote. `onJump` null: the row offers no jump.
inline std::unique_ptr<ChatReportMessageBubbleContent>
quotingContent(ProviderContainer& container, const QString& sender, const QString& text,
               const QList<Attachment>& attachments, std::function<void()> onJump, QWidget* parent,
               int width = 300) {
    ChatMessage quoted;
    quoted.id = QStringLiteral("q1");
    quoted.senderName = sender;
    quoted.content = text;
    quoted.attachments = attachments;
    ChatReportMessageBubble::Params params;
    params.message.id = QStringLiteral("m1");
    params.message.replyTo = std::make_shared<ChatMessage>(quoted);
    params.onReplyQuoteTap = std::move(onJump);
    auto content = hostedContent(container, parent);
    content->setInputs(params, false, {});
    content->host()->setFixedWidth(width);
    content->host()->adjustSize();
    content->host()->show();
    QApplication::processEvents();
    return content;
}
