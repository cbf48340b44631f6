#pragma once

#include "encodable_value.h"

// A decoded method call: what a MethodChannel handler receives.
struct MethodCall {
    QString method;
    EncodableValue arguments;

    // Shortcut for the common case of a map of named arguments.
    const EncodableValue& argument(const EncodableValue& key) const { return arguments.value(key); }
};
