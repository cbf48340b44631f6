/*
 * Shows the call peer's initial and swaps in a profile picture when the member lookup delivers
 * one. Name and sizes are copied at construction, so a different peer needs a new avatar.
 */
#include "features/call/presentation/widgets/call_peer_avatar.h"

#include "features/call/presentation/widgets/caller_initial.h"
#include "features/member/presentation/providers/member_lookup_providers.h"
#include "framework/state/provider_container.h"

#include <QVBoxLayout>

CallPeerAvatar::CallPeerAvatar(ProviderContainer& container, const ActiveCall& call, qreal size,
                               qreal fontSize, QWidget* parent)
    : QWidget(parent), container_(container), name_(call.displayName()), size_(size),
      fontSize_(fontSize) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a user id there is no member to look up, so the initial is built once with no
    // picture.
    if (call.peerUserId.isEmpty()) {
        rebuild({});
        return;
    }
    container_.listen(
        companyMemberByIdProvider(call.peerUserId), this,
        [this](const std::optional<MemberIdentity>& member) {
            rebuild(member && member->profile ? *member->profile : QString());
        },
        true);
}

void CallPeerAvatar::rebuild(const QString& imageUrl) {
    // The stored URL starts empty, so without the check on initial_ a first build with no picture
    // would be skipped.
    if (initial_ && imageUrl == imageUrl_) {
        return;
    }
    imageUrl_ = imageUrl;
    delete initial_;
    initial_ = new CallerInitial(container_, {name_, size_, fontSize_, imageUrl_, true}, this);
    layout()->addWidget(initial_);
}

QSize CallPeerAvatar::sizeHint() const {
    // Rounded up so that a fractional size is not cut off: 47.2 asks for 48.
    const int side = qCeil(size_);
    return {side, side};
}
