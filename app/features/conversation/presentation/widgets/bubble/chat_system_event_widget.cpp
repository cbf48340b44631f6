#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"

#include "features/conversation/presentation/utils/message_text_facts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

ChatSystemEventWidget::ChatSystemEventWidget(const ChatMessage& message, QWidget* parent)
    : QLabel(parent) {
    setObjectName(QStringLiteral("chatSystemEvent"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setContentsMargins(16, 6, 16, 6);
    setStyleSheet(QStringLiteral("color:%1;font-size:12px;").arg(appColors(this).mutedText.name()));
    setText(messageTextFactsFor(message.content)->plainText().trimmed());
}

bool ChatSystemEventWidget::isInviteOrJoinEvent(const ChatMessage& message) {
    if (message.systemEventType) {
        // The type wins over whatever the text says.
        return *message.systemEventType == QLatin1String("member_invited") ||
               *message.systemEventType == QLatin1String("member_joined");
    }
    const QString text = message.content.toLower();
    return text.contains(QLatin1String("invited")) || text.contains(QLatin1String("joined")) ||
           text.contains(QLatin1String("accepted"));
}
