#pragma once

#include "features/ask/domain/entities/chat_message.h"
#include "framework/state/shared_rows_iterator.h"

#include <QHash>
#include <QList>

#include <iterator>
#include <memory>

namespace ask {

// The assistant conversation's messages as its state holds them. Every state is a copy of the
// one before with a small edit, so the messages are shared and immutable: copying or editing
// the list copies pointers, never a message.
class MessageList {
public:
    using Item = std::shared_ptr<const ChatMessage>;

    // Walks the rows, not the pointers.
    using const_iterator = SharedRowsIterator<ChatMessage>;

    MessageList() = default;
    explicit MessageList(const QList<ChatMessage>& messages) {
        items_.reserve(messages.size());
        idHashes_.reserve(messages.size());
        for (const ChatMessage& message : messages) {
            items_.append(std::make_shared<const ChatMessage>(message));
            idHashes_.append(qHash(message.id));
        }
    }
    explicit MessageList(QList<Item> items) : items_(std::move(items)) {
        idHashes_.reserve(items_.size());
        for (const Item& item : items_) {
            idHashes_.append(qHash(item->id));
        }
    }

    qsizetype size() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const ChatMessage& operator[](qsizetype index) const { return *items_[index]; }
    const ChatMessage& first() const { return *items_.first(); }
    const ChatMessage& last() const { return *items_.last(); }
    const_iterator begin() const { return const_iterator(items_.cbegin()); }
    const_iterator end() const { return const_iterator(items_.cend()); }
    const QList<Item>& items() const { return items_; }
    // The messages themselves, for the cache.
    QList<ChatMessage> toList() const {
        QList<ChatMessage> messages;
        messages.reserve(items_.size());
        for (const Item& item : items_) {
            messages.append(*item);
        }
        return messages;
    }

    void insert(qsizetype index, ChatMessage message) {
        idHashes_.insert(index, qHash(message.id));
        items_.insert(index, std::make_shared<const ChatMessage>(std::move(message)));
    }
    void replace(qsizetype index, ChatMessage message) {
        idHashes_[index] = qHash(message.id);
        items_[index] = std::make_shared<const ChatMessage>(std::move(message));
    }
    template <class Predicate> qsizetype removeIf(Predicate predicate) {
        const qsizetype removed =
            items_.removeIf([&predicate](const Item& item) { return predicate(*item); });
        if (removed > 0) {
            idHashes_.clear();
            for (const Item& item : items_) {
                idHashes_.append(qHash(item->id));
            }
        }
        return removed;
    }
    // Ids are compared through their hashes first: a look-up scans one array of numbers
    // instead of reaching into every message.
    qsizetype indexOf(const QString& id) const {
        const std::size_t hash = qHash(id);
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (idHashes_[i] == hash && items_[i]->id == id) {
                return i;
            }
        }
        return -1;
    }

    bool operator==(const MessageList& other) const {
        if (items_.size() != other.items_.size()) {
            return false;
        }
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (items_[i] != other.items_[i] && !(*items_[i] == *other.items_[i])) {
                return false;
            }
        }
        return true;
    }

private:
    QList<Item> items_;
    // qHash of each message's id, at the same index.
    QList<std::size_t> idHashes_;
};

} // namespace ask
