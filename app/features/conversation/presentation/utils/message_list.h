#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

// A conversation's messages as the chat state holds them. Each state is a copy of the one
// before with a small edit, so the messages themselves are shared and immutable: copying or
// editing the list copies pointers, never a message. Copies share one array of pointers
// until written; a message added at the end of a shared list goes into that array in place
// (each list sees only its own first size() entries), so a new message at the tail does not
// copy the list the states before it still hold. Other edits of a shared list copy it.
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
    // The lists sharing a store see prefixes of it: while shared it only grows at its end,
    // and never moves (a full one is copied instead).
    struct Store {
        std::vector<Entry> entries;
        // Each id's first position among the entries, made when a shared list of some
        // length grows at its end and kept up as the store grows; any other edit drops it.
        std::optional<QHash<QString, qsizetype>> firstById;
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

    qsizetype size() const { return size_; }
    qsizetype count() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    bool empty() const { return size_ == 0; }
    const ChatMessage& at(qsizetype i) const { return *entryAt(i).item; }
    const ChatMessage& operator[](qsizetype i) const { return *entryAt(i).item; }
    const ChatMessage& first() const { return *entryAt(0).item; }
    const ChatMessage& last() const { return *entryAt(size_ - 1).item; }
    const ChatMessage& front() const { return first(); }
    const ChatMessage& back() const { return last(); }
    // Shared by every message of this list and of the lists copied from it.
    const Item& itemAt(qsizetype i) const { return entryAt(i).item; }
    // The first position holding that id, or -1. A list that grows at its end keeps an
    // index of its ids; any other is searched.
    qsizetype indexOfId(const QString& id) const;
    bool containsId(const QString& id) const { return indexOfId(id) >= 0; }

    const_iterator begin() const { return const_iterator(data()); }
    const_iterator end() const { return const_iterator(data() + size_); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }

    void reserve(qsizetype n);
    void append(ChatMessage message);
    void append(Item item);
    void insert(qsizetype i, ChatMessage message);
    void replace(qsizetype i, ChatMessage message);
    void removeAt(qsizetype i);
    template <class Pred> qsizetype removeIf(Pred pred) {
        if (std::none_of(begin(), end(), pred)) {
            return 0;
        }
        std::vector<Entry>& entries = ownEntries();
        const auto kept = std::remove_if(entries.begin(), entries.end(),
                                         [&](const Entry& entry) { return pred(*entry.item); });
        const qsizetype removed = qsizetype(entries.end() - kept);
        entries.erase(kept, entries.end());
        size_ = qsizetype(entries.size());
        return removed;
    }
    void clear() {
        store_.reset();
        size_ = 0;
    }
    // A list of its own: a few kept messages do not hold on to the pointers of all.
    MessageList mid(qsizetype pos, qsizetype length = -1) const;
    // Moves pointers only; equal messages keep their order.
    template <class Less> void stableSort(Less less) {
        if (size_ < 2) {
            return;
        }
        std::vector<Entry>& entries = ownEntries();
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const Entry& a, const Entry& b) { return less(*a.item, *b.item); });
    }

    // Where the pointers live: equal for a list and its unchanged copies, and for a list
    // and the longer lists made from it by adding at the end (compare the sizes too).
    const void* constData() const { return data(); }

    // By the messages' values.
    bool operator==(const MessageList& other) const;

private:
    static Entry entryFor(Item item);
    const Entry* data() const { return store_ ? store_->entries.data() : nullptr; }
    const Entry& entryAt(qsizetype i) const {
        Q_ASSERT(i >= 0 && i < size_);
        return store_->entries[std::size_t(i)];
    }
    void appendEntry(Entry entry);
    // The entries, this list's alone (copied first when shared) and no longer than it;
    // the caller edits them in place, so the id index is dropped.
    std::vector<Entry>& ownEntries();
    void copyStore(qsizetype capacity);
    void indexStore();

    static constexpr qsizetype kIndexedFrom = 64;

    std::shared_ptr<Store> store_;
    qsizetype size_ = 0;
};
