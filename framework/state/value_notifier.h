#pragma once

#include "framework/state/notifier.h"

#include <utility>

// A notifier that only holds a value: it starts empty (T{}) and whoever owns the fact
// writes it with set(). A family passes its argument, which the holder does not need.
template <class T> class ValueNotifier : public Notifier<T> {
public:
    ValueNotifier() = default;
    template <class Arg> explicit ValueNotifier(const Arg&) {}

    void set(T value) { this->setState(std::move(value)); }

protected:
    T build(Ref&) override { return T{}; }
};
