/*
 * Turns a server row into a SignatureModel and that into the app's Signature. fromJson does the
 * parsing and leaves dates and image values unset when the row has none; toEntity copies the
 * parsed values across.
 */
#include "features/signature/data/models/signature_model.h"

#include "core/types/json_fields.h"

namespace {

// A date only from non-empty text; anything unparsable is no date.
std::optional<QDateTime> signatureTime(const QJsonObject& json, const QString& key) {
    // A missing key reads as undefined, so absent, null and numeric dates stop at the isString
    // check.
    const QJsonValue value = json.value(key);
    if (!value.isString() || value.toString().isEmpty()) {
        return std::nullopt;
    }
    return json_fields::parseIsoDateTime(value.toString());
}

} // namespace

SignatureModel SignatureModel::fromJson(const QJsonObject& json) {
    SignatureModel model;
    model.id = json_fields::strictText(json, QStringLiteral("id"), QString());
    model.name = json_fields::strictText(json, QStringLiteral("name"), QString());
    model.content = json_fields::strictText(json, QStringLiteral("content"), QString());
    // uploadId and imageUrl both stay unset when the image is missing or null.
    const QJsonValue image = json.value(QStringLiteral("image"));
    if (image.isObject()) {
        const QJsonObject imageObject = image.toObject();
        model.uploadId = json_fields::strictText(imageObject, QStringLiteral("id"));
        model.imageUrl = json_fields::strictText(imageObject, QStringLiteral("url"));
    }
    model.createdAt = signatureTime(json, QStringLiteral("created_at"));
    model.updatedAt = signatureTime(json, QStringLiteral("updated_at"));
    return model;
}

// updatedAt is left behind, since Signature has no field for it.
Signature SignatureModel::toEntity() const {
    return Signature{.id = id,
                     .name = name,
                     .content = content,
                     .uploadId = uploadId,
                     .imageUrl = imageUrl,
                     .createdAt = createdAt};
}
