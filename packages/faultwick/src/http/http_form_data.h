#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace faultwick {

struct HttpFormFile {
    QString name;
    std::optional<QString> filename;
    // The file's media type; parameters after ";" are dropped when captured.
    QString contentType;
    qint64 size = 0;
};

// A multipart form as the request carries it; file contents are never captured.
struct HttpFormData {
    QList<std::pair<QString, QString>> fields;
    QList<HttpFormFile> files;
};

} // namespace faultwick
