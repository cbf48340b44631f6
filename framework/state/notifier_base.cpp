/*
 * Forwards a notifier's calls to its owning element; without one, changes go unreported and
 * mounted() is false.
 */
#include "notifier_base.h"

#include "provider_element.h"

NotifierBase::~NotifierBase() = default;

Ref& NotifierBase::ref() const {
    Q_ASSERT_X(element_, "NotifierBase::ref", "the notifier is not owned by a container");
    return element_->ref_;
}

bool NotifierBase::mounted() const {
    return element_ && !element_->disposed_;
}

void NotifierBase::notifyStateChanged() {
    if (element_) {
        element_->changedOutsideBuild();
    }
}
