#include "features/conversation/presentation/utils/message_list.h"

#include <QHashFunctions>

#include <algorithm>

MessageList::MessageList(const QList<ChatMessage>& messages) {
    items_.reserve(messages.size());
    for (const ChatMessage& message : messages) {
        items_.append(entryFor(std::make_shared<const ChatMessage>(message)));
    }
}

MessageList::MessageList(std::initializer_list<ChatMessage> messages) {
    items_.reserve(qsizetype(messages.size()));
    for (const ChatMessage& message : messages) {
        items_.append(entryFor(std::make_shared<const ChatMessage>(message)));
    }
}

QList<ChatMessage> MessageList::toList() const {
    QList<ChatMessage> out;
    out.reserve(items_.size());
    for (const Entry& entry : items_) {
        out.append(*entry.item);
    }
    return out;
}

MessageList::Entry MessageList::entryFor(Item item) {
    const std::size_t hash = qHash(item->id);
    return Entry{std::move(item), hash};
}

qsizetype MessageList::indexOfId(const QString& id) const {
    const std::size_t hash = qHash(id);
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const Entry& entry = items_.at(i);
        if (entry.idHash == hash && entry.item->id == id) {
            return i;
        }
    }
    return -1;
}

void MessageList::append(Item item) {
    items_.append(entryFor(std::move(item)));
}

void MessageList::append(ChatMessage message) {
    items_.append(entryFor(std::make_shared<const ChatMessage>(std::move(message))));
}

void MessageList::insert(qsizetype i, ChatMessage message) {
    items_.insert(i, entryFor(std::make_shared<const ChatMessage>(std::move(message))));
}

void MessageList::replace(qsizetype i, ChatMessage message) {
    items_.replace(i, entryFor(std::make_shared<const ChatMessage>(std::move(message))));
}

MessageList MessageList::mid(qsizetype pos, qsizetype length) const {
    MessageList out;
    out.items_ = items_.mid(pos, length);
    return out;
}

bool MessageList::operator==(const MessageList& other) const {
    if (items_.size() != other.items_.size()) {
        return false;
    }
    return std::equal(
        items_.cbegin(), items_.cend(), other.items_.cbegin(),
        [](const Entry& a, const Entry& b) { return a.item == b.item || *a.item == *b.item; });
}
