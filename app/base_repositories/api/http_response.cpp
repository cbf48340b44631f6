#include "base_repositories/api/http_response.h"
#include "utils/common/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QByteArray HttpResponse::header(QByteArrayView name) const {
    for (const auto& [key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QString HttpResponse::bodyText() const {
    if (data.isObject() || data.isArray()) {
        return compactJsonText(data);
    }
    if (data.isString()) {
        return data.toString();
    }
    return QString::fromUtf8(body);
}
