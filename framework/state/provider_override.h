#pragma once

#include "provider_base.h"
#include "state_export.h"

// Replaces how a provider (or every member of a family) is built in one
// container, for tests: ProviderContainer({ sessionProvider.overrideWithValue(s) }).
// Made by the overrideWith...() functions of the provider and family classes.
// The provider keeps its identity and options; only its builder changes.
class STATE_EXPORT ProviderOverride {
public:
    // `targetArg` null with a family core overrides every member of that family.
    ProviderOverride(std::shared_ptr<const ProviderCore> targetCore,
                     std::shared_ptr<const FamilyArg> targetArg,
                     std::shared_ptr<const ProviderCore> replacement)
        : targetCore_(std::move(targetCore)), targetArg_(std::move(targetArg)),
          replacement_(std::move(replacement)) {}

    const std::shared_ptr<const ProviderCore>& targetCore() const { return targetCore_; }
    const std::shared_ptr<const FamilyArg>& targetArg() const { return targetArg_; }
    const std::shared_ptr<const ProviderCore>& replacement() const { return replacement_; }

private:
    std::shared_ptr<const ProviderCore> targetCore_;
    std::shared_ptr<const FamilyArg> targetArg_;
    std::shared_ptr<const ProviderCore> replacement_;
};
