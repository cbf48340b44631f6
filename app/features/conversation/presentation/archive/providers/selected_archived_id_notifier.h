#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <optional>

class SelectedArchivedIdNotifier : public Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> id) { setState(std::move(id)); }

protected:
    std::optional<QString> build(Ref&) override { return std::nullopt; }
};

// The archived conversation chosen on desktop sizes; resets when no screen watches it.
extern const NotifierProvider<SelectedArchivedIdNotifier> selectedArchivedIdProvider;
