#pragma once

#include <QList>

#include <cstddef>
#include <deque>

namespace faultwick {

// Keeps the newest `capacity` elements, oldest first; a capacity of 0 keeps nothing.
template <class T> class RingBuffer {
public:
    explicit RingBuffer(int capacity) : capacity_(capacity < 0 ? 0 : capacity) {}

    void add(T element) {
        if (capacity_ == 0) {
            return;
        }
        if (static_cast<int>(elements_.size()) >= capacity_) {
            elements_.pop_front();
        }
        elements_.push_back(std::move(element));
    }

    int capacity() const { return capacity_; }
    int length() const { return static_cast<int>(elements_.size()); }

    // A copy, oldest first; later additions do not change it.
    QList<T> toList() const { return QList<T>(elements_.cbegin(), elements_.cend()); }

private:
    int capacity_;
    std::deque<T> elements_;
};

} // namespace faultwick
