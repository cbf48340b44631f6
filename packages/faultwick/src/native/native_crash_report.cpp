/*
 * Parses the text of a crash file into ordered key and value fields plus an optional backtrace,
 * and derives the time, the summary and the JSON from them. A file counts as valid by its first
 * line alone; bad lines after it are skipped, so a partly written file still yields what it holds.
 */
#include "native/native_crash_report.h"

#include <QStringList>

#include <algorithm>

namespace faultwick {

namespace {

// 9999-12-31T23:59:59Z: later values are not a time a crash was recorded at.
constexpr qint64 kLatestSeconds = 253402300799;

} // namespace

std::optional<NativeCrashReport> NativeCrashReport::parse(const QString& text) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting empty text still gives one empty line, so first() has an element and empty input
    // fails here. Trimming also drops the carriage return of a CRLF file.
    if (lines.first().trimmed() != QLatin1String("fwq_crash=1")) {
        return std::nullopt;
    }
    NativeCrashReport report;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // Ends the fields: everything after this line is backtrace text, even lines containing
        // "=". An empty remainder leaves the backtrace unset.
        if (line.trimmed() == QLatin1String("backtrace:")) {
            const QString rest = lines.mid(i + 1).join(QLatin1Char('\n')).trimmed();
            if (!rest.isEmpty()) {
                report.backtrace_ = rest;
            }
            break;
        }
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        // Skips lines with no "=" (-1) and lines that start with it (0). Only the first "="
        // splits, so "a=b=c" gives key "a" and value "b=c".
        if (separator <= 0) {
            continue;
        }
        const QString key = line.left(separator).trimmed();
        const QString value = line.mid(separator + 1).trimmed();
        if (key.isEmpty() || value.isEmpty()) {
            continue;
        }
        // A repeated key keeps its first position but takes the last value, so keys stay unique
        // and field() can stop at its first match.
        auto existing = std::find_if(report.fields_.begin(), report.fields_.end(),
                                     [&key](const Field& field) { return field.first == key; });
        if (existing != report.fields_.end()) {
            existing->second = value;
        } else {
            report.fields_.append({key, value});
        }
    }
    return report;
}

QString NativeCrashReport::decode(const QByteArray& bytes) {
    // QString::fromUtf8 replaces each malformed sequence with U+FFFD instead of failing.
    return QString::fromUtf8(bytes);
}

std::optional<QString> NativeCrashReport::field(const QString& key) const {
    for (const Field& entry : fields_) {
        if (entry.first == key) {
            return entry.second;
        }
    }
    return std::nullopt;
}

std::optional<QDateTime> NativeCrashReport::timestamp() const {
    const std::optional<QString> text = field(QStringLiteral("timestamp"));
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 seconds = text->toLongLong(&ok);
    // Rejects non-numeric text, zero, negative and too late values, leaving the caller to choose
    // another time. The upper bound also keeps the multiplication by 1000 well inside 64 bits.
    if (!ok || seconds <= 0 || seconds > kLatestSeconds) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::UTC);
}

// A recorded message wins outright. Otherwise the text is built from the parts present: name
// "SIGSEGV", code "11", module "libx.so" and offset "0x1f" give "Native crash: SIGSEGV (11) in
// libx.so+0x1f". The address is used only when there is no module.
QString NativeCrashReport::describe() const {
    if (const std::optional<QString> text = message()) {
        return *text;
    }
    QString description = QStringLiteral("Native crash");
    if (const std::optional<QString> crashName = name()) {
        description += QStringLiteral(": ") + *crashName;
    }
    if (const std::optional<QString> signal = code()) {
        description += QStringLiteral(" (") + *signal + QLatin1Char(')');
    }
    if (const std::optional<QString> image = module()) {
        description += QStringLiteral(" in ") + *image;
        if (const std::optional<QString> offset = moduleOffset()) {
            description += QLatin1Char('+') + *offset;
        }
    } else if (const std::optional<QString> at = address()) {
        description += QStringLiteral(" at ") + *at;
    }
    return description;
}

// All values stay strings, numbers included. QJsonObject sorts its keys, so the file's field order
// is not kept.
QJsonObject NativeCrashReport::fieldsJson() const {
    QJsonObject object;
    for (const Field& entry : fields_) {
        object.insert(entry.first, entry.second);
    }
    return object;
}

} // namespace faultwick
