#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/utils/message_list.h"

#include <QList>

// By creation time, then by id in code-unit order ("m10" before "m9").
int compareMessagesChronologically(const ChatMessage& a, const ChatMessage& b);
bool messageIsChronologicallyBefore(const ChatMessage& a, const ChatMessage& b);

// Every message of `existing`, then of `incoming`, keyed by id (a later one replaces an
// earlier one: incoming wins), sorted oldest first, or newest first when `descending`.
// Neither input changes.
QList<ChatMessage> mergeAndSortMessagesById(const QList<ChatMessage>& existing,
                                            const QList<ChatMessage>& incoming,
                                            bool descending = false);
// The same for the chat state's list: messages not replaced stay shared.
MessageList mergeAndSortMessagesById(const MessageList& existing,
                                     const QList<ChatMessage>& incoming, bool descending = false);

// Oldest first, in place; stable for equal keys.
void sortMessagesChronologically(QList<ChatMessage>& messages);
void sortMessagesChronologically(MessageList& messages);

// Whether the id is an optimistic or failed send that the server has not given an id yet.
bool isTemporaryMessageId(const QString& id);
// A send that failed before the server gave it an id: it offers only retry and discard.
bool isFailedUnsentMessage(const ChatMessage& message);
