/*
 * Turns the bytes of an .xlsx package into grids of display texts. The workbook part gives the
 * date epoch and the sheet order, the relationships lead from each sheet entry to its part, and
 * each cell then becomes text by its declared type. A number goes through its style: the style
 * index picks a date, time or plain kind, which decides between a formatted date and plain digits.
 * Shared strings and styles are read once, when a cell first needs them, and serve the sheets that
 * follow. The date epoch has to be known before the first sheet is read.
 */
#include "features/document/data/parsers/xlsx_parser.h"

#include "core/logging/dev_log.h"
#include "features/document/data/parsers/ooxml_attributes.h"
#include "features/document/data/parsers/ooxml_package.h"
#include "utils/format/util_date_time_parser.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

const QString kWorkbookPart = QStringLiteral("xl/workbook.xml");
const QString kSharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
const QString kStylesPart = QStringLiteral("xl/styles.xml");
const QString kLogName = QStringLiteral("XlsxParser");

using ooxml::anyPrefix;
using ooxml::child;
using ooxml::forEachDescendant;
using ooxml::innerText;
using ooxml::isNamed;
using ooxml::qualified;
using ooxml::toQString;
using ooxml::Walk;

// How a cell's number is to be shown. plain is also the fallback wherever a style, a format id or
// a format code gives no answer.
enum class NumericKind { plain, date, time, dateTime };

// An absent attribute and one that is not a whole number in int range both give nothing, so
// callers need a single fallback: the running row count, the plain kind or format id 0.
std::optional<int> readInt(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = toQString(*text).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Classifies a custom format code by the letters left once literal parts are removed.
// "yyyy\-mm\-dd hh:mm" keeps y, d and h and is a dateTime, while "0.00" keeps none of the letters
// tested and is plain. The letter m is not consulted, since it can mean months or minutes.
NumericKind kindOfCode(QString code) {
    QString rest;
    rest.reserve(code.size());
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar c = code[at];
        // Quoted text is literal and must not be searched: the word in 0 "days" would otherwise
        // read as a date. A quote that is never closed is kept as an ordinary character.
        if (c == QLatin1Char('"')) {
            const qsizetype close = code.indexOf(QLatin1Char('"'), at + 1);
            if (close >= 0) {
                at = close;
                continue;
            }
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = code.indexOf(QLatin1Char(']'), at + 1);
            if (close >= 0) {
                at = close;
                continue;
            }
        } else if (c == QLatin1Char('\\') && at + 1 < code.size()) {
            ++at;
            continue;
        }
        rest += c;
    }
    rest = rest.toLower();
    const bool hasDate = rest.contains(QLatin1Char('y')) || rest.contains(QLatin1Char('d'));
    const bool hasTime = rest.contains(QLatin1Char('h')) || rest.contains(QLatin1Char('s'));
    if (hasDate && hasTime) {
        return NumericKind::dateTime;
    }
    if (hasDate) {
        return NumericKind::date;
    }
    return hasTime ? NumericKind::time : NumericKind::plain;
}

// Ids below 164 are decided by this table alone, whatever the styles part declares for them, and
// those not listed count as plain. From 164 on the declared code decides, and an id without one is
// plain.
NumericKind kindOfId(int id, const QHash<int, QString>& custom) {
    switch (id) {
    case 14:
    case 15:
    case 16:
    case 17:
        return NumericKind::date;
    case 18:
    case 19:
    case 20:
    case 21:
    case 45:
    case 46:
    case 47:
        return NumericKind::time;
    case 22:
        return NumericKind::dateTime;
    default:
        break;
    }
    if (id >= 164) {
        const auto found = custom.constFind(id);
        return found == custom.constEnd() ? NumericKind::plain : kindOfCode(*found);
    }
    return NumericKind::plain;
}

// "si" and "is": their own "t" and the "t"s of their runs; phonetic runs add nothing.
QString richText(const pugi::xml_node& element) {
    QString text;
    for (const pugi::xml_node& node : element.children()) {
        if (isNamed(node, "t")) {
            text += innerText(node);
        } else if (isNamed(node, "r")) {
            for (const pugi::xml_node& part : node.children()) {
                if (isNamed(part, "t")) {
                    text += innerText(part);
                }
            }
        }
    }
    return text;
}

// A decimal written with at most ten significant digits and a decimal exponent from -6 to 9
// reads as itself without its redundant zeros, as ten-digit precision would give it.
std::optional<QString> shortDecimal(const QString& text) {
    // Works on the text alone, in one pass: optional minus, digits, a point, digits, and nothing
    // after them. "-007.250" loses two leading zeros and one trailing zero and gives "-7.25".
    // Anything else, an exponent or a blank included, returns nothing, and numericText falls back
    // to plainNumber.
    const qsizetype n = text.size();
    qsizetype at = 0;
    const bool negative = n > 0 && text[0] == QLatin1Char('-');
    at += negative ? 1 : 0;
    const qsizetype intStart = at;
    while (at < n && text[at].isDigit()) {
        ++at;
    }
    const qsizetype intEnd = at;
    if (intEnd == intStart || at >= n || text[at] != QLatin1Char('.')) {
        return std::nullopt;
    }
    ++at;
    const qsizetype fracStart = at;
    while (at < n && text[at].isDigit()) {
        ++at;
    }
    if (at != n || at == fracStart) {
        return std::nullopt;
    }
    // Stops before the last integer digit, so "000.5" keeps one zero in front of the point.
    qsizetype intFrom = intStart;
    while (intFrom < intEnd - 1 && text[intFrom] == QLatin1Char('0')) {
        ++intFrom;
    }
    qsizetype fracEnd = n;
    while (fracEnd > fracStart && text[fracEnd - 1] == QLatin1Char('0')) {
        --fracEnd;
    }
    const bool zeroInteger = intEnd - intFrom == 1 && text[intFrom] == QLatin1Char('0');
    qsizetype significant = 0;
    // With a zero integer part, the zeros after the point are not significant: "0.00123" has two
    // of them and three significant digits. Five are still accepted, as in "0.000001", which
    // plainNumber also writes without an exponent.
    if (zeroInteger) {
        qsizetype leading = fracStart;
        while (leading < fracEnd && text[leading] == QLatin1Char('0')) {
            ++leading;
        }
        if (leading == fracEnd || leading - fracStart > 5) {
            // Zero, or below 10^-6: the general path.
            return std::nullopt;
        }
        significant = fracEnd - leading;
    } else {
        significant = (intEnd - intFrom) + (fracEnd - fracStart);
    }
    // More digits than this need rounding, which is left to plainNumber: "0.30000000000000004" has
    // 17 and comes out there as "0.3".
    if (significant > 10 || intEnd - intFrom > 10) {
        return std::nullopt;
    }
    QString result;
    result.reserve(n);
    if (negative) {
        result += QLatin1Char('-');
    }
    result += QStringView(text).sliced(intFrom, intEnd - intFrom);
    if (fracEnd > fracStart) {
        result += QLatin1Char('.');
        result += QStringView(text).sliced(fracStart, fracEnd - fracStart);
    }
    return result;
}

// Holds the package and what its sheets share for the length of one parse. The exceptions of
// OoxmlPackage pass through, so one sheet part that is not well-formed XML fails the whole
// workbook.
class XlsxParser {
public:
    explicit XlsxParser(OoxmlPackage package) : package_(std::move(package)) {}

    SpreadsheetWorkbook parse() {
        const std::unique_ptr<pugi::xml_document> workbook = package_.requireXml(kWorkbookPart);
        const QHash<QString, OoxmlRelationship> relationships =
            package_.relationships(kWorkbookPart);
        // This walk has to come before the one over the sheets, because dateFromSerial takes its
        // epoch from uses1904_ while cells are being read.
        forEachDescendant(*workbook, [&](const pugi::xml_node& node) {
            if (!isNamed(node, "workbookPr")) {
                return true;
            }
            const std::string_view value = qualified(node, "date1904").value_or("");
            uses1904_ = value == "1" || value == "true";
            return false;
        });
        SpreadsheetWorkbook result;
        int index = 0;
        forEachDescendant(*workbook, [&](const pugi::xml_node& node) {
            if (!isNamed(node, "sheet")) {
                return true;
            }
            // Counts skipped sheets too, so the number in the log is the position in the workbook
            // and not in the result.
            const int i = index++;
            const QString name = toQString(qualified(node, "name").value_or(""));
            // The relationship id is an attribute with a namespace prefix that the file may choose
            // freely, hence the lookup by any prefix.
            const std::optional<std::string_view> id = anyPrefix(node, "id");
            const auto found = id ? relationships.constFind(toQString(*id)) : relationships.cend();
            if (found == relationships.cend() || found->isExternal) {
                devLog(QStringLiteral("Sheet %1 has no resolvable part; skipped").arg(i), kLogName);
                return true;
            }
            // The target is already a path inside the package. A relationship to an absent part
            // gives null, and the sheet is left out without failing the others.
            const std::unique_ptr<pugi::xml_document> sheet = package_.partAsXml(found->target);
            if (sheet) {
                result.sheets.append(readSheet(i, name, *sheet));
            }
            return true;
        });
        return result;
    }

private:
    // Collects the rows that hold text in a sparse map, then spreads them into the dense grid.
    // Texts in B1 and A3 alone give three rows of two columns, the middle one empty. Rows after
    // the last text are not kept.
    SpreadsheetSheet readSheet(int i, const QString& name, const pugi::xml_document& part) {
        SpreadsheetSheet sheet;
        sheet.name = name;
        // Sparse while reading: each kept row up to its last text.
        QMap<int, QStringList> cells;
        int rowIndex = 0;
        forEachDescendant(part, [&](const pugi::xml_node& row) {
            if (!isNamed(row, "row")) {
                return Walk::next;
            }
            // A row may omit its number and then follows the one before it. The counter moves on
            // even for rows that are skipped, so later unnumbered rows keep their place.
            if (const std::optional<int> r = readInt(qualified(row, "r"))) {
                rowIndex = *r - 1;
            }
            const int thisRow = rowIndex;
            rowIndex = thisRow + 1;
            // A row number of 0 or less has no place in the grid.
            if (thisRow < 0) {
                return Walk::skipChildren;
            }
            if (thisRow >= kXlsxMaxRows) {
                sheet.truncated = true;
                return Walk::skipChildren;
            }
            QStringList stored;
            int column = 0;
            for (const pugi::xml_node& cell : row.children()) {
                if (!isNamed(cell, "c")) {
                    continue;
                }
                // A cell without a usable reference takes the column after the previous cell.
                // References may leave gaps, and the cells in between stay empty.
                if (const std::optional<std::string_view> r = qualified(cell, "r")) {
                    const int at = xlsx::columnIndexOf(toQString(*r));
                    if (at >= 0) {
                        column = at;
                    }
                }
                // The flag is set without looking at the cell's text, so an empty cell past the
                // limit counts as truncation too.
                if (column >= kXlsxMaxColumns) {
                    sheet.truncated = true;
                } else {
                    QString text = cellText(cell);
                    // Empty texts do not widen the row or the sheet, so cells that carry only a
                    // style add no columns.
                    if (!text.isEmpty()) {
                        if (stored.size() <= column) {
                            stored.resize(column + 1);
                        }
                        stored[column] = std::move(text);
                        sheet.columnCount = std::max(sheet.columnCount, column + 1);
                    }
                }
                ++column;
            }
            if (!stored.isEmpty()) {
                // A later row with the same number replaces the earlier one, provided it holds any
                // text.
                cells.insert(thisRow, std::move(stored));
            }
            return Walk::skipChildren;
        });
        if (sheet.truncated) {
            devLog(QStringLiteral("Sheet %1 exceeded 5000 rows or 100 columns; the excess was "
                                  "dropped")
                       .arg(i),
                   kLogName);
        }
        if (cells.isEmpty() || sheet.columnCount == 0) {
            return sheet;
        }
        const int last = cells.lastKey();
        sheet.rows.reserve(last + 1);
        for (int r = 0; r <= last; ++r) {
            auto found = cells.find(r);
            QStringList row = found != cells.end() ? std::move(*found) : QStringList();
            // Stored rows end at their last text and are never longer than columnCount, so this
            // only pads with empty texts and cuts nothing.
            row.resize(sheet.columnCount);
            sheet.rows.append(std::move(row));
        }
        return sheet;
    }

    // Picks the reading by the cell's type attribute. A cell without one is numeric, and an
    // unknown type is tried as a number too, which returns the raw text if it is none.
    QString cellText(const pugi::xml_node& cell) {
        const std::string_view type = qualified(cell, "t").value_or("");
        const pugi::xml_node valueNode = child(cell, "v");
        const std::optional<QString> value =
            valueNode ? std::optional<QString>(innerText(valueNode)) : std::nullopt;
        if (type == "s") {
            bool ok = false;
            // The value is an index into the shared strings. A missing, malformed or out-of-range
            // index gives an empty text, which readSheet treats as no text at all.
            const qsizetype n = value ? value->toLongLong(&ok) : -1;
            const QStringList& strings = sharedStrings();
            return ok && n >= 0 && n < strings.size() ? strings[n] : QString();
        }
        if (type.empty() || type == "n") {
            return numericText(cell, value);
        }
        if (type == "inlineStr") {
            const pugi::xml_node inlineString = child(cell, "is");
            return inlineString ? richText(inlineString) : QString();
        }
        if (type == "str" || type == "e") {
            return value.value_or(QString());
        }
        if (type == "b") {
            return value && *value == QLatin1String("1") ? QStringLiteral("TRUE")
                                                         : QStringLiteral("FALSE");
        }
        if (type == "d") {
            // A date stored as ISO text rather than as a serial number. Text that does not parse
            // is shown as written.
            const QString text = value.value_or(QString());
            const QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
            return time.isValid() ? UtilDateTimeParser::formatDateShort(time) : text;
        }
        return numericText(cell, value);
    }

    // Reads the value, then lets the cell's style choose between a number and a date. Text that
    // cannot be read as a finite number is returned unchanged, so the reader still sees what the
    // file holds.
    QString numericText(const pugi::xml_node& cell, const std::optional<QString>& value) {
        if (!value || value->isEmpty()) {
            return QString();
        }
        double x = 0;
        const QByteArray latin = value->toLatin1();
        const char* end = latin.constData() + latin.size();
        // from_chars ignores the locale and must consume the whole text. A character outside
        // Latin-1 has become a question mark by now, which stops it early and leads to the lenient
        // reading of the original text.
        const auto [stop, error] = std::from_chars(latin.constData(), end, x);
        if (error != std::errc() || stop != end) {
            // Blanks around it, a plus sign and the like: the lenient reading decides.
            bool ok = false;
            x = value->trimmed().toDouble(&ok);
            if (!ok) {
                return *value;
            }
        }
        // from_chars also accepts words such as "inf" and "nan", and neither a date nor
        // plainNumber can be made from those.
        if (!std::isfinite(x)) {
            return *value;
        }
        NumericKind kind = NumericKind::plain;
        if (const std::optional<int> style = readInt(qualified(cell, "s"))) {
            const QList<NumericKind>& formats = cellFormats();
            if (*style >= 0 && *style < formats.size()) {
                kind = formats[*style];
            }
        }
        if (kind == NumericKind::plain) {
            // Whole numbers skip the shortcut, so "12.0" becomes "12" through plainNumber.
            if (x != std::floor(x)) {
                // Most stored numbers are short decimals that need no rounding.
                if (std::optional<QString> text = shortDecimal(*value)) {
                    return *text;
                }
            }
            return xlsx::plainNumber(x);
        }
        const std::optional<QDateTime> time = dateFromSerial(x);
        // Out of calendar range: the number itself is more use than an empty cell.
        if (!time) {
            return xlsx::plainNumber(x);
        }
        switch (kind) {
        case NumericKind::date:
            return UtilDateTimeParser::formatDateShort(*time);
        case NumericKind::time:
            return UtilDateTimeParser::formatClockTimeAmPm(*time);
        case NumericKind::dateTime:
        // Plain numbers have returned above; the case only completes the switch.
        case NumericKind::plain:
            break;
        }
        return UtilDateTimeParser::formatDate(*time);
    }

    // Whole days are calendar days from the epoch date and the fraction a wall-clock time on
    // that day, so daylight saving and old zone offsets move nothing. A serial whose date has
    // no four-digit year shows as the number.
    std::optional<QDateTime> dateFromSerial(double x) const {
        // Year 9999 ends near serial 2958465, so this bound loses no date that could be shown and
        // keeps the conversion to whole days far from overflow.
        if (std::abs(x) > 3.0e6) {
            return std::nullopt;
        }
        // Floor, not truncation, keeps the fraction from 0 up for negative serials: -0.25 is day
        // -1 plus 0.75, 18:00 on the day before the epoch.
        const double floorDays = std::floor(x);
        qint64 days = static_cast<qint64>(floorDays);
        qint64 msecs = std::llround((x - floorDays) * 86400000.0);
        // Rounding can reach a full day: a fraction of 0.999999999 gives 86400000 ms, which is no
        // valid time of day and becomes midnight of the next day.
        if (msecs >= 86400000) {
            ++days;
            msecs -= 86400000;
        }
        // Serial 45292.5 is noon on 2024-01-01 from the 1899 epoch; from the 1904 one the same
        // number falls 1462 days later.
        const QDate epoch = uses1904_ ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
        const QDate date = epoch.addDays(days);
        if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
            return std::nullopt;
        }
        return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
    }

    const QStringList& sharedStrings() {
        if (!sharedStrings_) {
            // Made before the part is looked up, so a workbook without shared strings keeps an
            // empty list and does not search again for each cell.
            sharedStrings_.emplace();
            if (const std::unique_ptr<pugi::xml_document> part =
                    package_.partAsXml(kSharedStringsPart)) {
                forEachDescendant(*part, [&](const pugi::xml_node& node) {
                    if (isNamed(node, "si")) {
                        sharedStrings_->append(richText(node));
                        return Walk::skipChildren;
                    }
                    return Walk::next;
                });
            }
        }
        return *sharedStrings_;
    }

    const QList<NumericKind>& cellFormats() {
        if (!cellFormats_) {
            cellFormats_ = readCellFormats();
        }
        return *cellFormats_;
    }

    // Resolves each cell style to its kind up front, so a cell costs only a list lookup. Without a
    // styles part or a cellXfs element the list is empty and numbers stay plain.
    QList<NumericKind> readCellFormats() {
        QList<NumericKind> result;
        const std::unique_ptr<pugi::xml_document> part = package_.partAsXml(kStylesPart);
        if (!part) {
            return result;
        }
        QHash<int, QString> custom;
        // A handle into the document held by part, which must therefore outlive the loop below.
        pugi::xml_node cellXfs;
        forEachDescendant(*part, [&](const pugi::xml_node& node) {
            if (isNamed(node, "numFmt")) {
                const std::optional<int> id = readInt(qualified(node, "numFmtId"));
                const std::optional<std::string_view> code = qualified(node, "formatCode");
                if (id && code) {
                    custom.insert(*id, toQString(*code));
                }
            } else if (!cellXfs && isNamed(node, "cellXfs")) {
                cellXfs = node;
            }
            return true;
        });
        if (!cellXfs) {
            return result;
        }
        for (const pugi::xml_node& xf : cellXfs.children()) {
            if (isNamed(xf, "xf")) {
                // A cell's style attribute is a position in this list, so an xf without a format
                // id still has to add an entry, as id 0. Resolving waits until the walk is over
                // and the custom codes are all known.
                result.append(kindOfId(readInt(qualified(xf, "numFmtId")).value_or(0), custom));
            }
        }
        return result;
    }

    OoxmlPackage package_;
    bool uses1904_ = false;
    // Empty until the first cell that needs it; an empty list inside means it was looked up and
    // nothing was found.
    std::optional<QStringList> sharedStrings_;
    std::optional<QList<NumericKind>> cellFormats_;
};

} // namespace

SpreadsheetWorkbook parseXlsxBytes(const QByteArray& bytes) {
    XlsxParser parser(OoxmlPackage::open(bytes));
    return parser.parse();
}

// Expects a finite value, which numericText ensures: the digit handling below relies on a printed
// mantissa and exponent.
QString xlsx::plainNumber(double value) {
    // The bound keeps the cast exact and in range, and negative zero comes out as "0".
    if (value == std::floor(value) && (value == 0 || std::abs(value) < 1e15)) {
        return QString::number(static_cast<qint64>(value));
    }
    // Ten significant digits, a tie rounded up as toPrecision does (printf would round it to
    // even); 40 digits of the exact expansion are enough to tell.
    const auto expansion = [value](int digitsAfterPoint, int& exponent) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", digitsAfterPoint, std::abs(value));
        const QByteArray scientific(buffer);
        const qsizetype e = scientific.indexOf('e');
        exponent = scientific.mid(e + 1).toInt();
        QByteArray digits = scientific.left(e);
        digits.remove(1, 1);
        return digits;
    };
    int exponent = 0;
    // Eighteen digits decide, unless they read as a tie: then the exact expansion does.
    QByteArray digits = expansion(17, exponent);
    // Index 10 is the eleventh digit. 12345678.125 is an exact tie and becomes 12345678.13,
    // whereas a value a hair below a tie shows a 4 here in the longer expansion and is rounded
    // down.
    if (digits[10] == '5' && digits.mid(11).count('0') == digits.size() - 11) {
        digits = expansion(40, exponent);
    }
    const bool roundUp = digits[10] >= '5';
    digits.truncate(10);
    if (roundUp) {
        // Carries through trailing nines. If all ten are nines, as for 99999999.999, the digits
        // become a one with nine zeros and the exponent grows by one, giving "100000000".
        qsizetype at = 9;
        while (at >= 0 && digits[at] == '9') {
            digits[at] = '0';
            --at;
        }
        if (at < 0) {
            digits = "1000000000";
            ++exponent;
        } else {
            digits[at] = char(digits[at] + 1);
        }
    }
    QByteArray text;
    if (exponent < -6 || exponent >= 10) {
        text = digits.left(1) + '.' + digits.mid(1) + 'e' + (exponent < 0 ? '-' : '+') +
               QByteArray::number(std::abs(exponent));
    } else if (exponent >= 0) {
        // The exponent is 0 to 9 here, so the ten digits reach at least to the units and no zeros
        // have to be added.
        text = digits.left(exponent + 1);
        if (exponent + 1 < digits.size()) {
            text += '.' + digits.mid(exponent + 1);
        }
    } else {
        // 0.00123 has exponent -3: two zeros go between the point and the digits.
        text = "0." + QByteArray(-exponent - 1, '0') + digits;
    }
    if (value < 0) {
        text.prepend('-');
    }
    // Only the fixed notation loses its trailing zeros; the exponent form keeps all ten digits.
    if (text.contains('.') && !text.contains('e')) {
        while (text.endsWith('0')) {
            text.chop(1);
        }
        if (text.endsWith('.')) {
            text.chop(1);
        }
    }
    return QString::fromLatin1(text);
}

// Reads the letters as a base-26 number whose digits run from 1 to 26: "CV" is 3 * 26 + 22 = 100,
// so index 99, the last column kept. Reading stops at the first character that is not a capital,
// so the row number is ignored.
int xlsx::columnIndexOf(const QString& reference) {
    qint64 value = 0;
    qsizetype at = 0;
    while (at < reference.size() && reference[at] >= QLatin1Char('A') &&
           reference[at] <= QLatin1Char('Z')) {
        value = value * 26 + (reference[at].unicode() - 64);
        if (value > (1 << 24)) {
            // Far past the column limit; keep it past without overflowing.
            value = 1 << 24;
        }
        ++at;
    }
    return at == 0 ? -1 : int(value - 1);
}
