#pragma once

#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The bubble's content on its own, as a bubble holds it: the column of a pane (in `parent`)
// that paints, hovers, presses and names its parts. The pane is content->host().
inline std::unique_ptr<ChatReportMessageBubbleContent> hostedContent(ProviderContainer& container,
                                                                     QWidget* parent) {
    auto* pane = new MessageElementPane(parent);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto content = std::make_unique<ChatReportMessageBubbleContent>(container);
    content->placeIn(column, pane);
    return content;
}

// The same, owned by `parent`.
inline ChatReportMessageBubbleContent* hostedContentOf(ProviderContainer& container,
                                                       QWidget* parent) {
    ChatReportMessageBubbleContent* content = hostedContent(container, parent).release();
    content->setParent(parent);
    return content;
}
