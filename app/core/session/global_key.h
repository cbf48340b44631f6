#pragma once

#include <QPointer>

// A process-wide handle to one widget, so code outside the widget tree can
// reach it (the navigator, the session scope). Empty until the widget exists
// and again after it is gone.
template <class T> class GlobalKey {
public:
    T* currentState() const { return state_.data(); }
    void attach(T* state) { state_ = state; }

private:
    QPointer<T> state_;
};
