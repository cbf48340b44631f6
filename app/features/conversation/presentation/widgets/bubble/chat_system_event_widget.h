#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QLabel>

// A message of type system drawn as a centred event line.
class ChatSystemEventWidget : public QLabel {
    Q_OBJECT
public:
    explicit ChatSystemEventWidget(const ChatMessage& message, QWidget* parent = nullptr);

    // Invites and joins: by the system type when there is one, else by the text.
    static bool isInviteOrJoinEvent(const ChatMessage& message);
};
