#include "http/http_body.h"

namespace faultwick {

QString httpBodyEncodingName(HttpBodyEncoding encoding) {
    return encoding == HttpBodyEncoding::Binary ? QStringLiteral("binary") : QStringLiteral("utf8");
}

QString httpBodyEncodingText(HttpBodyEncoding encoding) {
    return QStringLiteral("HttpBodyEncoding.") + httpBodyEncodingName(encoding);
}

std::optional<HttpBodyEncoding> httpBodyEncodingFromName(const QString& name) {
    if (name == QLatin1String("utf8")) {
        return HttpBodyEncoding::Utf8;
    }
    if (name == QLatin1String("binary")) {
        return HttpBodyEncoding::Binary;
    }
    return std::nullopt;
}

} // namespace faultwick
