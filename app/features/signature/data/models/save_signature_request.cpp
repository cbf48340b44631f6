/*
 * Writes a template's name and content as a JSON body, even when they are empty.
 */
#include "features/signature/data/models/save_signature_request.h"

QJsonObject SaveSignatureRequest::toJson() const {
    QJsonObject json{{QStringLiteral("name"), name}, {QStringLiteral("content"), content}};
    if (uploadId) {
        json.insert(QStringLiteral("upload_id"), *uploadId);
    }
    return json;
}
