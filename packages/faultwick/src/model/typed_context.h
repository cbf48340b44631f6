#pragma once

#include <QJsonObject>

namespace faultwick {

// One of the five typed contexts: a map whose content the context loader decides. The tag
// keeps a device map from landing in the os slot.
template <class Tag> struct TypedContext {
    QJsonObject values;

    bool operator==(const TypedContext& other) const = default;

    QJsonObject toJson() const { return values; }
};

using DeviceContext = TypedContext<struct DeviceContextTag>;
using OsContext = TypedContext<struct OsContextTag>;
using AppContext = TypedContext<struct AppContextTag>;
using RuntimeContext = TypedContext<struct RuntimeContextTag>;
using CultureContext = TypedContext<struct CultureContextTag>;

} // namespace faultwick
