#include "core/deep_link/share_payload.h"

SharePayload SharePayload::fromChannel(const EncodableMap& map) {
    SharePayload payload;
    const auto field = [&map](const char* key) -> const EncodableValue* {
        const auto it = map.find(EncodableValue(key));
        return it == map.end() ? nullptr : &it->second;
    };
    if (const EncodableValue* files = field("filePaths")) {
        if (const auto* list = files->getIf<EncodableList>()) {
            for (const EncodableValue& entry : *list) {
                const QString* path = entry.getIf<QString>();
                if (path && !path->isEmpty()) {
                    payload.filePaths.append(*path);
                }
            }
        }
    }
    if (const EncodableValue* text = field("text")) {
        if (const QString* value = text->getIf<QString>()) {
            payload.text = *value;
        }
    }
    if (const EncodableValue* mime = field("mimeType")) {
        if (const QString* value = mime->getIf<QString>()) {
            payload.mimeType = *value;
        }
    }
    return payload;
}
