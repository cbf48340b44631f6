#pragma once

#include "model/typed_context.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace faultwick {

struct ReportContexts {
    std::optional<DeviceContext> device;
    std::optional<AppContext> app;
    std::optional<OsContext> os;
    std::optional<RuntimeContext> runtime;
    std::optional<CultureContext> culture;
    // Free-form contexts by name ("http", "native_crash", ...).
    QMap<QString, QJsonObject> contexts;

    bool operator==(const ReportContexts& other) const = default;

    bool isEmpty() const {
        return !device && !app && !os && !runtime && !culture && contexts.isEmpty();
    }

    // The typed contexts under "device", "app", "os", "runtime", "culture", then every
    // free-form context; a free-form context of a typed name replaces the typed one.
    QJsonObject toJson() const;
};

} // namespace faultwick
