/*
 * Backs a value-like message list with a reference-counted store of pointers, where size_ marks
 * how much of the store a list sees. Appending may write past the ends of other lists in the same
 * store, while in-place edits first go through ownEntries to get an exclusive store of exactly
 * size_ entries. The id index lives in the store too: appendEntry builds and extends it, indexOfId
 * reads it and ownEntries drops it.
 */
#include "features/conversation/presentation/utils/message_list.h"

#include <QHashFunctions>

#include <algorithm>

namespace {

// A copied store gets room to grow at its end before it must be copied again.
qsizetype grownCapacity(qsizetype size) {
    // Half as much again: 100 entries get room for 150, and 11 or fewer get 16.
    return std::max<qsizetype>(16, size + size / 2);
}

} // namespace

MessageList::MessageList(const QList<ChatMessage>& messages) {
    reserve(messages.size());
    for (const ChatMessage& message : messages) {
        appendEntry(entryFor(std::make_shared<const ChatMessage>(message)));
    }
}

MessageList::MessageList(std::initializer_list<ChatMessage> messages) {
    reserve(qsizetype(messages.size()));
    for (const ChatMessage& message : messages) {
        appendEntry(entryFor(std::make_shared<const ChatMessage>(message)));
    }
}

QList<ChatMessage> MessageList::toList() const {
    QList<ChatMessage> out;
    out.reserve(size_);
    for (const ChatMessage& message : *this) {
        out.append(message);
    }
    return out;
}

MessageList::Entry MessageList::entryFor(Item item) {
    // Must be taken before the next line moves item away, and with the same qHash call as in
    // indexOfId, or the scan there would miss ids.
    const std::size_t hash = qHash(item->id);
    return Entry{std::move(item), hash};
}

qsizetype MessageList::indexOfId(const QString& id) const {
    if (size_ == 0) {
        return -1;
    }
    const Store& store = *store_;
    if (store.firstById) {
        // The first position in the store; one beyond this list means none within it.
        const qsizetype at = store.firstById->value(id, -1);
        // The store may be longer than this list: with 70 entries seen of 72, an id first found at
        // position 71 gives -1.
        return at < size_ ? at : -1;
    }
    const std::size_t hash = qHash(id);
    for (qsizetype i = 0; i < size_; ++i) {
        const Entry& entry = store.entries[std::size_t(i)];
        // The hash rejects most entries without touching the message; the id comparison then rules
        // out collisions.
        if (entry.idHash == hash && entry.item->id == id) {
            return i;
        }
    }
    return -1;
}

void MessageList::indexStore() {
    Store& store = *store_;
    QHash<QString, qsizetype> index;
    index.reserve(qsizetype(store.entries.size()));
    for (qsizetype i = 0; i < qsizetype(store.entries.size()); ++i) {
        const QString& id = store.entries[std::size_t(i)].item->id;
        // For a repeated id the lowest position stays, matching what the linear scan in indexOfId
        // returns.
        if (!index.contains(id)) {
            index.insert(id, i);
        }
    }
    store.firstById = std::move(index);
}

void MessageList::copyStore(qsizetype capacity) {
    auto copy = std::make_shared<Store>();
    copy->entries.reserve(std::size_t(std::max(capacity, size_)));
    if (store_) {
        // Only this list's prefix is taken, so entries appended by other lists stay behind.
        copy->entries.assign(store_->entries.begin(), store_->entries.begin() + size_);
        // Still right when nothing lies beyond this list.
        if (qsizetype(store_->entries.size()) == size_) {
            copy->firstById = store_->firstById;
        }
    }
    store_ = std::move(copy);
}

std::vector<MessageList::Entry>& MessageList::ownEntries() {
    if (!store_) {
        store_ = std::make_shared<Store>();
    } else if (store_.use_count() > 1) {
        copyStore(size_);
    } else if (qsizetype(store_->entries.size()) > size_) {
        // Added to by a copy that is gone since.
        store_->entries.resize(std::size_t(size_));
    }
    store_->firstById.reset();
    return store_->entries;
}

void MessageList::appendEntry(Entry entry) {
    if (!store_) {
        store_ = std::make_shared<Store>();
    } else if (store_.use_count() > 1) {
        // In place only at the store's end and within its room: a shared store never moves.
        const std::vector<Entry>& entries = store_->entries;
        // Say A and B share 5 entries with room to spare. B appends in place and the store holds
        // 6; when A appends, 6 differs from its size 5, so A moves to a copy instead of
        // overwriting B's entry.
        if (qsizetype(entries.size()) != size_ || entries.size() == entries.capacity()) {
            copyStore(grownCapacity(size_));
        }
        // A list that grows at its end while earlier states still hold it is a live
        // conversation: each new message asks whether it is already there.
        if (!store_->firstById && size_ >= kIndexedFrom) {
            // Copied or not, the store ends exactly at size_ here, so the index covers just this
            // list's entries.
            indexStore();
        }
    } else if (qsizetype(store_->entries.size()) > size_) {
        // The index goes along with the cut entries, as it could still give positions for ids that
        // are no longer there.
        store_->entries.resize(std::size_t(size_));
        store_->firstById.reset();
    }
    Store& store = *store_;
    // Runs before the push below moves entry away; an id already indexed keeps its earlier
    // position.
    if (store.firstById && !store.firstById->contains(entry.item->id)) {
        store.firstById->insert(entry.item->id, size_);
    }
    store.entries.push_back(std::move(entry));
    ++size_;
}

// Only a hint: a shared store is left as it is, because growing it could move entries that other
// lists' iterators point to.
void MessageList::reserve(qsizetype n) {
    if (n <= size_) {
        return;
    }
    if (!store_) {
        store_ = std::make_shared<Store>();
        store_->entries.reserve(std::size_t(n));
    } else if (store_.use_count() == 1) {
        store_->entries.reserve(std::size_t(n));
    }
}

void MessageList::append(Item item) {
    appendEntry(entryFor(std::move(item)));
}

void MessageList::append(ChatMessage message) {
    appendEntry(entryFor(std::make_shared<const ChatMessage>(std::move(message))));
}

void MessageList::insert(qsizetype i, ChatMessage message) {
    Entry entry = entryFor(std::make_shared<const ChatMessage>(std::move(message)));
    // The end position takes the append path, which can avoid copying a shared store. Otherwise i
    // must lie from 0 to size_ - 1.
    if (i == size_) {
        appendEntry(std::move(entry));
        return;
    }
    std::vector<Entry>& entries = ownEntries();
    entries.insert(entries.begin() + i, std::move(entry));
    ++size_;
}

void MessageList::replace(qsizetype i, ChatMessage message) {
    Entry entry = entryFor(std::make_shared<const ChatMessage>(std::move(message)));
    // The new message may carry another id, so its hash is computed afresh and the index dropped
    // by ownEntries.
    ownEntries()[std::size_t(i)] = std::move(entry);
}

void MessageList::removeAt(qsizetype i) {
    std::vector<Entry>& entries = ownEntries();
    entries.erase(entries.begin() + i);
    // Keeps size_ equal to the store's length, which ownEntries had just established.
    --size_;
}

MessageList MessageList::mid(qsizetype pos, qsizetype length) const {
    pos = std::clamp<qsizetype>(pos, 0, size_);
    // A negative length means up to the end. With 10 messages, position 8 and length 5 give 2.
    // Comparing against size_ - pos avoids an overflowing sum.
    const qsizetype n = length < 0 || length > size_ - pos ? size_ - pos : length;
    if (pos == 0 && n == size_) {
        return *this;
    }
    MessageList out;
    if (n > 0) {
        out.store_ = std::make_shared<Store>();
        out.store_->entries.assign(store_->entries.begin() + pos,
                                   store_->entries.begin() + pos + n);
        out.size_ = n;
    }
    return out;
}

bool MessageList::operator==(const MessageList& other) const {
    if (size_ != other.size_) {
        return false;
    }
    return std::equal(data(), data() + size_, other.data(), [](const Entry& a, const Entry& b) {
        // Entries sharing one message match by pointer, so a list and its edited copy compare few
        // messages by value.
        return a.item == b.item || *a.item == *b.item;
    });
}
