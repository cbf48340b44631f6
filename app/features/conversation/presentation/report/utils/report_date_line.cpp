/*
 * Converts between a report body, stored as a JSON list of insert ops, and the optional date range
 * written as its opening lines. encodeBody() puts the lines in front, and extract() takes them off
 * a decoded list. splitSource() does the same on raw text: it locates the ops by scanning, decodes
 * the first two and the last, and copies the rest unparsed, with splitDecoded() as the
 * full-decoding route. ReportMoment is a day with an optional time, and stamp() and parseStamp()
 * are its text form. A body in which no date line is recognised comes back unchanged.
 */
#include "features/conversation/presentation/report/utils/report_date_line.h"

#include "shared/delta/delta_insert_scanner.h"
#include "shared/delta/quill_delta_parser.h"
#include "utils/format/util_date_time_parser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringView>

namespace {

// The colon and the space are part of the match. mayHoldDateLine() spells out the same three
// words, so a prefix added here must be added there too, or splitSource() will skip bodies that
// use it.
const QString kReportFromPrefix = QStringLiteral("From: ");
const QString kReportToPrefix = QStringLiteral("To: ");
const QString kReportOldDatePrefix = QStringLiteral("Date: ");

// Compares with the ASCII range because QChar::isDigit() also accepts digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Digits where the pattern has 'd', the character itself elsewhere.
bool matchesStampPattern(QStringView text, QStringView pattern) {
    if (text.size() != pattern.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Every 'd' in a pattern stands for a digit, so a pattern cannot ask for a literal letter
        // d.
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
bool mayHoldDateLine(QStringView text) {
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        const char16_t c = data[i];
        if (c == u'\\') {
            if (data[i + 1] == u'u') {
                return true;
            }
            ++i; // the escaped character
        } else if (c == u':' && data[i + 1] == u' ') {
            const QStringView before = text.left(i);
            // This is only a hint: "From: " in the middle of a sentence matches too, and extract()
            // decides later.
            if (before.endsWith(u"From") || before.endsWith(u"To") || before.endsWith(u"Date")) {
                return true;
            }
        }
    }
    return false;
}

bool isJsonSpace(QChar c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

qsizetype skipJsonSpace(QStringView text, qsizetype i) {
    while (i < text.size() && isJsonSpace(text[i])) {
        ++i;
    }
    return i;
}

// The end of the value starting at `i`; the text is known to be strict JSON.
qsizetype endOfJsonValue(QStringView text, qsizetype i) {
    // For {"a":[1]} starting at 0, depth goes 1, 2, 1, 0 and the result is 9, one past the closing
    // brace.
    int depth = 0;
    bool inString = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (c == u'\\') {
                // Steps over the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == u'"') {
                inString = false;
                if (depth == 0) {
                    return i + 1;
                }
            }
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            // A closing bracket at depth 0 belongs to the enclosing array and ends a bare value:
            // in [12], starting at 1, the result is 3.
            if (depth == 0) {
                return i;
            }
            if (--depth == 0) {
                return i + 1;
            }
        } else if (depth == 0 && (c == u',' || isJsonSpace(c))) {
            return i;
        }
    }
    return i;
}

// Where each element of a strict JSON array lies in its text.
QList<std::pair<qsizetype, qsizetype>> elementSpans(QStringView text) {
    // Spans are half-open and leave out commas and spaces: [{"a":1}, 2] gives {1, 8} and {10, 11}.
    QList<std::pair<qsizetype, qsizetype>> spans;
    qsizetype i = skipJsonSpace(text, 0) + 1; // past '['
    while (true) {
        i = skipJsonSpace(text, i);
        if (i >= text.size() || text[i] == u']') {
            break;
        }
        const qsizetype end = endOfJsonValue(text, i);
        spans.append({i, end});
        i = skipJsonSpace(text, end);
        if (i < text.size() && text[i] == u',') {
            ++i;
        }
    }
    return spans;
}

// The three results choose the route in splitSource(): carry on, return the body unchanged, or
// decode it in full.
enum class ReportInsertKey { present, absent, escaped };

// Whether the object has the key "insert"; a key written with escapes is left to the
// full decoder.
ReportInsertKey objectInsertKey(QStringView object) {
    int depth = 0;
    for (qsizetype i = 0; i < object.size(); ++i) {
        const QChar c = object[i];
        if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            --depth;
        } else if (c == u'"') {
            const qsizetype start = i + 1;
            bool escaped = false;
            // Runs to the closing quote, so brackets inside a string never reach the depth count.
            for (++i; i < object.size() && object[i] != u'"'; ++i) {
                if (object[i] == u'\\') {
                    escaped = true;
                    ++i;
                }
            }
            // A string counts as a key of this object only at depth 1 and with a colon after it.
            // An "insert" in a nested object or used as a value is passed over.
            if (depth != 1 || skipJsonSpace(object, i + 1) >= object.size() ||
                object[skipJsonSpace(object, i + 1)] != u':') {
                continue;
            }
            if (escaped) {
                return ReportInsertKey::escaped;
            }
            if (object.mid(start, i - start) == QLatin1String("insert")) {
                return ReportInsertKey::present;
            }
        }
    }
    return ReportInsertKey::absent;
}

QJsonObject parseReportOp(QStringView text, const std::pair<qsizetype, qsizetype>& span) {
    return QJsonDocument::fromJson(text.mid(span.first, span.second - span.first).toUtf8())
        .object();
}

} // namespace

QDateTime ReportMoment::local() const {
    // A moment without a time becomes the start of its day in local time; seconds are dropped in
    // either case.
    return QDateTime(date, time ? QTime(time->hour(), time->minute()) : QTime(0, 0));
}

ReportMoment ReportMoment::now() {
    const QDateTime current = QDateTime::currentDateTime();
    const QTime clock = current.time();
    // Cut to the minute, the same precision parseStamp() gives back.
    return ReportMoment{current.date(), QTime(clock.hour(), clock.minute())};
}

bool ReportMoment::isBefore(const ReportMoment& other) const {
    // If either side has only a day, days are compared. Otherwise a day-only To would count as
    // midnight and fall before a From at 14:00 on the same day.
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
    // 14:05 gives 845, and -1 keeps a moment without a time apart from midnight, which gives 0.
    const int minutes = moment.time ? moment.time->hour() * 60 + moment.time->minute() : -1;
    return qHashMulti(seed, moment.date.toJulianDay(), minutes);
}

QString ReportDateLine::stamp(const ReportMoment& moment) {
    // A day without a time is written as it stands, with no conversion to UTC, so it reads back as
    // the same day in any time zone.
    if (!moment.time) {
        const QDate& d = moment.date;
        // The zero padding is what kReportDayPattern expects: year 987, month 3, day 5 becomes
        // 0987-03-05.
        return QStringLiteral("%1-%2-%3")
            .arg(d.year(), 4, 10, QLatin1Char('0'))
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    }
    return moment.local().toUTC().toString(Qt::ISODateWithMs);
}

std::optional<ReportMoment> ReportDateLine::parseStamp(const QString& text) {
    // The pattern fixes the exact shape and the parser then checks the values, so a month of 13
    // fits the pattern but yields nullopt.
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
        // Also ends the second pass when the From line was the whole of the only op.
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
            // Moves on instead of stopping, since a body may have a To line without a From line;
            // the next pass then looks at the same op.
            continue;
        }
        const qsizetype lineEnd = insert.indexOf(u'\n');
        // The line has to end within the same insert; if it does not, the op stays in the body and
        // the search stops.
        if (lineEnd < 0) {
            break;
        }
        const auto moment = parseStamp(insert.mid(prefix.size(), lineEnd - prefix.size()));
        // Ordinary text may open with a prefix too. "From: the office" holds no stamp, so it
        // remains body text.
        if (!moment) {
            break;
        }
        const QString rest = insert.mid(lineEnd + 1);
        // Both lines may share one op or have one each. From "From: A\nTo: B\nHello", where A and
        // B are valid stamps, the first pass leaves "To: B\nHello" and the second "Hello". An op
        // with nothing left is removed, and one with text left keeps its other keys.
        if (rest.isEmpty()) {
            ops.removeFirst();
        } else {
            first.insert(QStringLiteral("insert"), rest);
            ops.replace(0, first);
        }
        (pass == 0 ? out.from : out.to) = moment;
        // The older form has a single date, returned as from, so a "To: " line after it is left in
        // the body.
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
    // From has to come before To, because extract() looks for them in that order; with To first, a
    // From line after it would stay in the body.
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
    // The report list splits every body it paints, so only the ops a date line can
    // touch are decoded; the rest of the list is carried over as it stands.
    const QStringView view(*text);
    // The strict check has to come first: it guarantees a value to index here, and elementSpans()
    // and endOfJsonValue() rely on it.
    if (!isStrictJson(view) || view[skipJsonSpace(view, 0)] != u'[') {
        return unchanged;
    }
    const QList<std::pair<qsizetype, qsizetype>> spans = elementSpans(view);
    if (spans.isEmpty()) {
        return unchanged;
    }
    for (const auto& span : spans) {
        if (view[span.first] != u'{') {
            return unchanged;
        }
        switch (objectInsertKey(view.mid(span.first, span.second - span.first))) {
        case ReportInsertKey::present:
            break;
        case ReportInsertKey::absent:
            // One op without an insert key is enough to leave the whole body as it is.
            return unchanged;
        case ReportInsertKey::escaped:
            return splitDecoded(*text);
        }
    }
    QJsonArray head;
    // extract() takes at most one op per pass and makes two passes, so two ops are all it can use.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, spans.size()); ++i) {
        head.append(parseReportOp(view, spans[i]));
    }
    const Extracted extracted = extract(head);
    if (!extracted.from && !extracted.to) {
        return unchanged;
    }
    QString source = QStringLiteral("[");
    for (const QJsonValue& op : extracted.ops) {
        // A length above 1 means an op already follows the opening bracket, so a comma is due.
        if (source.size() > 1) {
            source += u',';
        }
        source += QString::fromUtf8(QJsonDocument(op.toObject()).toJson(QJsonDocument::Compact));
    }
    QJsonValue lastInsert;
    if (spans.size() > 2) {
        if (source.size() > 1) {
            source += u',';
        }
        // Everything from the third op to the end of the last is copied as one slice, with its own
        // commas and spacing.
        source += view.mid(spans[2].first, spans.last().second - spans[2].first);
        lastInsert = parseReportOp(view, spans.last()).value(QLatin1String("insert"));
    } else if (!extracted.ops.isEmpty()) {
        lastInsert = extracted.ops.last().toObject().value(QLatin1String("insert"));
    }
    // Keeps the remaining document ending in a line break, as Quill documents do. This also covers
    // a last insert that is an embed, and a body made up of date lines alone, which becomes
    // [{"insert":"\n"}].
    if (!lastInsert.isString() || !lastInsert.toString().endsWith(u'\n')) {
        if (source.size() > 1) {
            source += u',';
        }
        source += QStringLiteral("{\"insert\":\"\\n\"}");
    }
    source += u']';
    return ReportSplitSource{extracted.from, source, extracted.to};
}

ReportSplitSource ReportDateLine::splitDecoded(const QString& text) {
    const ReportSplitSource unchanged{std::nullopt, text, std::nullopt};
    // A body that cannot be decoded as a delta is returned as it came.
    const auto ops = QuillDeltaParser::tryDecodeDelta(text);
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
