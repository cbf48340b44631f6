#pragma once

#include <QList>

#include <iterator>
#include <memory>

// Walks a list of shared, immutable rows (`std::shared_ptr<const T>`) as the rows themselves,
// for the row lists whose states are copies of each other with a small edit.
template <class T> class SharedRowsIterator {
public:
    using Item = std::shared_ptr<const T>;
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    SharedRowsIterator() = default;
    explicit SharedRowsIterator(typename QList<Item>::const_iterator at) : at_(at) {}
    reference operator*() const { return **at_; }
    pointer operator->() const { return at_->get(); }
    SharedRowsIterator& operator++() {
        ++at_;
        return *this;
    }
    SharedRowsIterator operator++(int) {
        SharedRowsIterator was = *this;
        ++at_;
        return was;
    }
    bool operator==(const SharedRowsIterator&) const = default;

private:
    typename QList<Item>::const_iterator at_;
};
