/*
 * Flattens the typed contexts and the free-form map into one JSON object. The free-form loop must
 * stay last, because a later insert under the same key replaces the earlier value.
 */
#include "model/report_contexts.h"

namespace faultwick {

namespace {

template <class Context>
void insertContext(QJsonObject& json, const QString& key, const std::optional<Context>& context) {
    // An unset context leaves its key out; a set one whose map is empty is still written, as {}.
    if (context) {
        json.insert(key, context->toJson());
    }
}

} // namespace

QJsonObject ReportContexts::toJson() const {
    QJsonObject json;
    insertContext(json, QStringLiteral("device"), device);
    insertContext(json, QStringLiteral("app"), app);
    insertContext(json, QStringLiteral("os"), os);
    insertContext(json, QStringLiteral("runtime"), runtime);
    insertContext(json, QStringLiteral("culture"), culture);
    for (auto it = contexts.cbegin(); it != contexts.cend(); ++it) {
        json.insert(it.key(), it.value());
    }
    return json;
}

} // namespace faultwick
