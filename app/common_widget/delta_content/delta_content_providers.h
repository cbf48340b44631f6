#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <optional>

class DeltaRenderingPool;

// The id of the message whose text is in selection mode (its action menu is
// open on a narrow layout), or none. A plain holder: the chat page writes it,
// the content renderer compares it with its message id.
class SelectingMessageIdNotifier : public Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> messageId) { setState(std::move(messageId)); }

protected:
    std::optional<QString> build(Ref&) override { return std::nullopt; }
};

extern const NotifierProvider<SelectingMessageIdNotifier> selectingMessageIdProvider;

// The signed-in user's id; only a change of the id is reported, so renderers
// that highlight mentions of the user are not rebuilt by other session changes.
extern const Provider<std::optional<QString>> signedInUserIdProvider;

// The session's kept renderings (see DeltaRenderingPool); they go with the container.
extern const Provider<std::shared_ptr<DeltaRenderingPool>> deltaRenderingPoolProvider;
