#include "features/conversation/presentation/report/utils/report_date_line.h"

#include "shared/delta/quill_delta_parser.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringView>

namespace {

const QString kReportFromPrefix = QStringLiteral("From: ");
const QString kReportToPrefix = QStringLiteral("To: ");
const QString kReportOldDatePrefix = QStringLiteral("Date: ");

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Digits where the pattern has 'd', the character itself elsewhere.
bool matchesStampPattern(QStringView text, QStringView pattern) {
    if (text.size() != pattern.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (pattern[i] == u'd' ? !isAsciiDigit(text[i]) : text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

constexpr QStringView kReportDayPattern = u"dddd-dd-dd";
constexpr QStringView kReportUtcPattern = u"dddd-dd-ddTdd:dd:dd.dddZ";

// A body that names none of the prefixes (and escapes nothing) cannot open with a
// date line, so the report list skips decoding it.
bool mayHoldDateLine(const QString& text) {
    return text.contains(kReportFromPrefix) || text.contains(kReportToPrefix) ||
           text.contains(kReportOldDatePrefix) || text.contains(QLatin1String("\\u"));
}

} // namespace

QDateTime ReportMoment::local() const {
    return QDateTime(date, time ? QTime(time->hour(), time->minute()) : QTime(0, 0));
}

ReportMoment ReportMoment::now() {
    const QDateTime current = QDateTime::currentDateTime();
    const QTime clock = current.time();
    return ReportMoment{current.date(), QTime(clock.hour(), clock.minute())};
}

bool ReportMoment::isBefore(const ReportMoment& other) const {
    if (!time || !other.time) {
        return date < other.date;
    }
    return local() < other.local();
}

QString ReportMoment::label() const {
    const QDateTime at = local();
    const QString day = UtilDateTimeParser::formatDateShort(at);
    return time ? day + QStringLiteral(", ") + UtilDateTimeParser::formatClockTime24(at) : day;
}

size_t qHash(const ReportMoment& moment, size_t seed) {
    const int minutes = moment.time ? moment.time->hour() * 60 + moment.time->minute() : -1;
    return qHashMulti(seed, moment.date.toJulianDay(), minutes);
}

QString ReportDateLine::stamp(const ReportMoment& moment) {
    if (!moment.time) {
        const QDate& d = moment.date;
        return QStringLiteral("%1-%2-%3")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    }
    return moment.local().toUTC().toString(Qt::ISODateWithMs);
}

std::optional<ReportMoment> ReportDateLine::parseStamp(const QString& text) {
    if (matchesStampPattern(text, kReportUtcPattern)) {
        const QDateTime utc = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!utc.isValid()) {
            return std::nullopt;
        }
        const QDateTime local = utc.toLocalTime();
        return ReportMoment{local.date(), QTime(local.time().hour(), local.time().minute())};
    }
    if (matchesStampPattern(text, kReportDayPattern)) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid()) {
            return std::nullopt;
        }
        return ReportMoment{day, std::nullopt};
    }
    return std::nullopt;
}

ReportDateLine::Extracted ReportDateLine::extract(QJsonArray ops) {
    Extracted out;
    // Pass 0 reads the From line (or an older "Date: " line), pass 1 the To line.
    for (int pass = 0; pass < 2; ++pass) {
        if (ops.isEmpty() || !ops.first().isObject()) {
            break;
        }
        QJsonObject first = ops.first().toObject();
        const QJsonValue insertValue = first.value(QLatin1String("insert"));
        if (!insertValue.isString()) {
            break;
        }
        const QString insert = insertValue.toString();
        bool oldDateLine = false;
        QString prefix = pass == 0 ? kReportFromPrefix : kReportToPrefix;
        if (pass == 0 && insert.startsWith(kReportOldDatePrefix)) {
            prefix = kReportOldDatePrefix;
            oldDateLine = true;
        }
        if (!insert.startsWith(prefix)) {
            continue;
        }
        const qsizetype lineEnd = insert.indexOf(u'\n');
        if (lineEnd < 0) {
            break;
        }
        const auto moment = parseStamp(insert.mid(prefix.size(), lineEnd - prefix.size()));
        if (!moment) {
            break;
        }
        const QString rest = insert.mid(lineEnd + 1);
        if (rest.isEmpty()) {
            ops.removeFirst();
        } else {
            first.insert(QStringLiteral("insert"), rest);
            ops.replace(0, first);
        }
        (pass == 0 ? out.from : out.to) = moment;
        if (oldDateLine) {
            break;
        }
    }
    out.ops = std::move(ops);
    return out;
}

QString ReportDateLine::encodeBody(const QJsonArray& ops, const std::optional<ReportMoment>& from,
                                   const std::optional<ReportMoment>& to) {
    QJsonArray out;
    if (from) {
        out.append(
            QJsonObject{{QStringLiteral("insert"), kReportFromPrefix + stamp(*from) + u'\n'}});
    }
    if (to) {
        out.append(QJsonObject{{QStringLiteral("insert"), kReportToPrefix + stamp(*to) + u'\n'}});
    }
    for (const QJsonValue& op : ops) {
        out.append(op);
    }
    return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

ReportSplitSource ReportDateLine::splitSource(const std::optional<QString>& text) {
    if (!text) {
        return ReportSplitSource{};
    }
    const ReportSplitSource unchanged{std::nullopt, text, std::nullopt};
    if (!mayHoldDateLine(*text)) {
        return unchanged;
    }
    const auto ops = QuillDeltaParser::tryDecodeDelta(*text);
    if (!ops) {
        return unchanged;
    }
    Extracted extracted = extract(*ops);
    if (!extracted.from && !extracted.to) {
        return unchanged;
    }
    const QJsonArray rest = QuillDeltaParser::normalizeOps(extracted.ops);
    return ReportSplitSource{extracted.from,
                             QString::fromUtf8(QJsonDocument(rest).toJson(QJsonDocument::Compact)),
                             extracted.to};
}
