#include "features/attachment/data/datasources/download_content_range.h"

#include <QRegularExpression>
#include <QString>

std::optional<DownloadContentRange> DownloadContentRange::parse(const QByteArray& header) {
    if (header.isNull()) {
        return std::nullopt;
    }
    static const QRegularExpression pattern(
        QStringLiteral("^bytes\\s+(?:(\\d+)-\\d+|\\*)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    DownloadContentRange range;
    bool ok = false;
    if (match.hasCaptured(1)) {
        const qlonglong start = match.captured(1).toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        range.start = start;
    }
    if (match.captured(2) != QLatin1String("*")) {
        const qlonglong total = match.captured(2).toLongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        range.total = total;
    }
    return range;
}
