/*
 * Releasing a listener empties its slot or, during a notification, only marks it; compaction then
 * frees marked listeners, closes the gaps and renumbers the rest.
 */
#include "provider_element.h"

#include "provider_container.h"

#include <QObject>

ProviderElement::ProviderElement() = default;

ProviderElement::~ProviderElement() {
    // Slots emptied by releaseListener() are null, which delete ignores.
    for (ProviderListener* listener : listeners_) {
        delete listener;
    }
    delete lifetime_;
}

const char* ProviderElement::name() const {
    return identity_ ? identity_->options.name : nullptr;
}

void ProviderElement::changedOutsideBuild() {
    if (building_ || disposed_) {
        return;
    }
    container_->elementChanged(*this);
}

void ProviderElement::releaseListener(ProviderListener* listener) {
    if (listener->released) {
        return;
    }
    listener->released = true;
    if (listener->active) {
        listener->active = false;
        --activeListeners_;
    }
    // Counts null slots as well as released listeners still in place.
    ++holes_;
    // While notifying, the loop may be inside this very callback: free it afterwards.
    if (notifying_ == 0) {
        listeners_[listener->index] = nullptr;
        delete listener;
        // With four slots, the second release compacts nothing (4 > 4 fails); the third (6 > 4)
        // shrinks the vector to one.
        if (holes_ * 2 > listeners_.size()) {
            compactListeners();
        }
    }
}

void ProviderElement::compactListeners() {
    std::size_t kept = 0;
    for (ProviderListener* listener : listeners_) {
        if (!listener) {
            continue;
        }
        if (listener->released) {
            delete listener;
            continue;
        }
        // releaseListener() clears the slot at this index, so it must follow the move.
        listener->index = kept;
        listeners_[kept++] = listener;
    }
    listeners_.resize(kept);
    holes_ = 0;
}
