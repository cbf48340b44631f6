#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace faultwick {

// How a captured body's bytes were made.
enum class HttpBodyEncoding { Utf8, Binary };

// "utf8" or "binary": the stored form.
QString httpBodyEncodingName(HttpBodyEncoding encoding);
// "HttpBodyEncoding." followed by the name.
QString httpBodyEncodingText(HttpBodyEncoding encoding);
std::optional<HttpBodyEncoding> httpBodyEncodingFromName(const QString& name);

struct HttpBody {
    std::optional<QString> contentType;
    HttpBodyEncoding encoding = HttpBodyEncoding::Utf8;
    // True when `bytes` is shorter than the body it was taken from.
    bool truncated = false;
    QByteArray bytes;

    bool operator==(const HttpBody& other) const = default;
};

} // namespace faultwick
