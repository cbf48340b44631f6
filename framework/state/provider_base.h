#pragma once

#include "family_arg.h"
#include "state_export.h"

#include <cstdint>
#include <memory>

class ProviderElement;

// How a provider lives in a container.
//   name         shows in warnings; a string literal.
//   autoDispose  dispose the value once nothing listens to it, watches it or
//                holds a keep-alive link to it ...
//   keepAliveMs  ... after this delay on the container's TimeSource; a listener
//                that comes back during the delay cancels the disposal.
// Written with designated initialisers: {.name = "session", .autoDispose = true}.
struct ProviderOptions {
    const char* name = nullptr;
    bool autoDispose = false;
    std::int64_t keepAliveMs = 0;
};

// What a provider descriptor shares with its copies and, for a family, with
// all of its members: the options and the way to create the element that holds
// the value in a container. One instance per declared provider or family.
class STATE_EXPORT ProviderCore {
public:
    explicit ProviderCore(ProviderOptions options);
    virtual ~ProviderCore();
    ProviderCore(const ProviderCore&) = delete;
    ProviderCore& operator=(const ProviderCore&) = delete;

    virtual std::shared_ptr<ProviderElement> createElement() const = 0;

    const ProviderOptions options;
};

// A provider descriptor: an immutable handle that names one value of a
// container. Copies name the same value; two members of a family name the same
// value when their keys are equal. The typed descriptors (Provider<T>,
// NotifierProvider<N>, AsyncNotifierProvider<N>) derive from it.
class STATE_EXPORT ProviderBase {
public:
    const char* name() const { return core_->options.name; }
    bool isAutoDispose() const { return core_->options.autoDispose; }
    std::int64_t keepAliveMs() const { return core_->options.keepAliveMs; }
    bool isFamilyMember() const { return arg_ != nullptr; }

    const std::shared_ptr<const ProviderCore>& core() const { return core_; }
    const std::shared_ptr<const FamilyArg>& familyArg() const { return arg_; }

protected:
    ProviderBase(std::shared_ptr<const ProviderCore> core, std::shared_ptr<const FamilyArg> arg)
        : core_(std::move(core)), arg_(std::move(arg)) {}

private:
    std::shared_ptr<const ProviderCore> core_;
    std::shared_ptr<const FamilyArg> arg_;
};

// Base of the family descriptors (ProviderFamily, NotifierProviderFamily,
// AsyncNotifierProviderFamily): lets the container invalidate a whole family.
class STATE_EXPORT ProviderFamilyBase {
public:
    const std::shared_ptr<const ProviderCore>& core() const { return core_; }
    const char* name() const { return core_->options.name; }

protected:
    explicit ProviderFamilyBase(std::shared_ptr<const ProviderCore> core)
        : core_(std::move(core)) {}

private:
    std::shared_ptr<const ProviderCore> core_;
};
