#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QList>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>

// A conversation's messages as the chat state holds them. Each state is a copy of the one
// before with a small edit, so the messages themselves are shared and immutable: copying or
// editing the list copies pointers, never a message.
class MessageList {
public:
    using Item = std::shared_ptr<const ChatMessage>;

private:
    // The id's hash sits beside its pointer, so looking an id up scans one array instead of
    // reaching into every message.
    struct Entry {
        Item item;
        std::size_t idHash = 0;
    };

public:
    // Walks the messages, not the pointers.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ChatMessage;
        using difference_type = std::ptrdiff_t;
        using pointer = const ChatMessage*;
        using reference = const ChatMessage&;

        const_iterator() = default;
        explicit const_iterator(const Entry* at) : at_(at) {}

        reference operator*() const { return *at_->item; }
        pointer operator->() const { return at_->item.get(); }
        reference operator[](difference_type n) const { return *at_[n].item; }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator was = *this;
            ++at_;
            return was;
        }
        const_iterator& operator--() {
            --at_;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator was = *this;
            --at_;
            return was;
        }
        const_iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.at_ - b.at_;
        }
        bool operator==(const const_iterator&) const = default;
        auto operator<=>(const const_iterator&) const = default;

    private:
        const Entry* at_ = nullptr;
    };
    using iterator = const_iterator;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using value_type = ChatMessage;
    using size_type = qsizetype;
    using difference_type = std::ptrdiff_t;
    using reference = const ChatMessage&;
    using const_reference = const ChatMessage&;

    MessageList() = default;
    // Implicit: the data layer hands over plain lists.
    MessageList(const QList<ChatMessage>& messages);
    MessageList(std::initializer_list<ChatMessage> messages);
    template <class It> MessageList(It first, It last) {
        for (; first != last; ++first) {
            append(*first);
        }
    }

    // A deep copy, for the data layer.
    QList<ChatMessage> toList() const;

    qsizetype size() const { return items_.size(); }
    qsizetype count() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    bool empty() const { return items_.isEmpty(); }
    const ChatMessage& at(qsizetype i) const { return *items_.at(i).item; }
    const ChatMessage& operator[](qsizetype i) const { return *items_.at(i).item; }
    const ChatMessage& first() const { return *items_.first().item; }
    const ChatMessage& last() const { return *items_.last().item; }
    const ChatMessage& front() const { return first(); }
    const ChatMessage& back() const { return last(); }
    // Shared by every message of this list and of the lists copied from it.
    const Item& itemAt(qsizetype i) const { return items_.at(i).item; }
    // The first position holding that id, or -1.
    qsizetype indexOfId(const QString& id) const;
    bool containsId(const QString& id) const { return indexOfId(id) >= 0; }

    const_iterator begin() const { return const_iterator(items_.constData()); }
    const_iterator end() const { return const_iterator(items_.constData() + items_.size()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }

    void reserve(qsizetype n) { items_.reserve(n); }
    void append(ChatMessage message);
    void append(Item item);
    void insert(qsizetype i, ChatMessage message);
    void replace(qsizetype i, ChatMessage message);
    void removeAt(qsizetype i) { items_.removeAt(i); }
    template <class Pred> qsizetype removeIf(Pred pred) {
        return items_.removeIf([&](const Entry& entry) { return pred(*entry.item); });
    }
    void clear() { items_.clear(); }
    MessageList mid(qsizetype pos, qsizetype length = -1) const;
    // Moves pointers only; equal messages keep their order.
    template <class Less> void stableSort(Less less) {
        std::stable_sort(items_.begin(), items_.end(),
                         [&](const Entry& a, const Entry& b) { return less(*a.item, *b.item); });
    }

    // Where the pointers live: equal for a list and its unchanged copies.
    const void* constData() const { return items_.constData(); }

    // By the messages' values.
    bool operator==(const MessageList& other) const;

private:
    static Entry entryFor(Item item);

    QList<Entry> items_;
};
