#pragma once

#include "state_export.h"

#include <cstdint>
#include <memory>

class ProviderElement;

// From Ref::keepAlive(): while it is held, an auto-dispose provider is not
// disposed for lack of listeners. It belongs to the provider's current build:
// a rebuild or disposal of the provider releases it.
class STATE_EXPORT KeepAliveLink {
public:
    KeepAliveLink() = default;
    ~KeepAliveLink();
    KeepAliveLink(KeepAliveLink&& other) noexcept;
    KeepAliveLink& operator=(KeepAliveLink&& other) noexcept;
    KeepAliveLink(const KeepAliveLink&) = delete;
    KeepAliveLink& operator=(const KeepAliveLink&) = delete;

    void close();
    bool isActive() const;

private:
    friend class ProviderContainer;
    KeepAliveLink(std::weak_ptr<ProviderElement> element, std::uint64_t build)
        : element_(std::move(element)), build_(build) {}

    std::weak_ptr<ProviderElement> element_;
    std::uint64_t build_ = 0;
};
