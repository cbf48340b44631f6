/*
 * Reads a scan type from JSON without rejecting anything, then turns it into the domain entity
 * with a label to show.
 */
#include "features/ask/data/models/ask_scan_type_model.h"

namespace ask {

AskScanTypeModel AskScanTypeModel::fromJson(const QJsonObject& json) {
    AskScanTypeModel model;
    model.value = json.value(QLatin1String("value")).toString();
    model.label = json.value(QLatin1String("label")).toString();
    const QString url = json.value(QLatin1String("url")).toString();
    // toString gives an empty string for a non-text value too, so a numeric url also leaves the
    // optional empty.
    if (!url.isEmpty()) {
        model.url = url;
    }
    return model;
}

AskScanType AskScanTypeModel::toEntity() const {
    return AskScanType{value, label.isEmpty() ? value : label, url};
}

} // namespace ask
