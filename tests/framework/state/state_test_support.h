#pragma once

#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// What builders, onDispose callbacks and listeners did, in order.
inline QStringList& journal() {
    static QStringList entries;
    return entries;
}

inline void note(const QString& entry) {
    journal() << entry;
}

// A container on virtual time; the journal starts empty.
class StateTest : public ::testing::Test {
protected:
    StateTest() { journal().clear(); }

    void recreate(std::vector<ProviderOverride> overrides = {}) {
        container.reset();
        container = std::make_unique<ProviderContainer>(std::move(overrides), &time);
    }

    VirtualTimeSource time;
    std::unique_ptr<ProviderContainer> container = std::make_unique<ProviderContainer>(&time);
};
