#include "features/contact_book/data/models/township_model.h"

#include "core/types/json_fields.h"

TownshipModel TownshipModel::fromJson(const QJsonObject& json) {
    const auto text = [&json](const char* key) {
        return json_fields::strictText(json, QLatin1String(key)).value_or(QString()).trimmed();
    };
    return TownshipModel{text("name_en"), text("name_mm"), text("postcode_full")};
}
