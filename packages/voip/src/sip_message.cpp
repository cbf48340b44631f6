/*
 * Builds, parses and serialises SIP messages and picks apart header values. Header names are
 * turned into one canonical spelling when they are stored, by the parser as well as by addHeader,
 * and lookups canonicalise the name they are given, so "v", "via" and "Via" all find the same
 * header. Parsing goes line by line through a pending header that is flushed once the next one
 * starts, then checks the finished message; toBytes does the reverse and computes Content-Length
 * itself. The free functions at the end work on single header values and URIs and hold no state.
 */
#include "sip_message.h"

#include <array>
#include <cstring>

namespace {

// One row of the name table. A compact of 0 marks a header for which the table has no one-letter
// form.
struct SipNameForm {
    char compact;
    QByteArrayView name;
};

// Compact forms of RFC 3261 and its extensions, and the long names spelled as they go out.
constexpr std::array<SipNameForm, 22> kSipHeaderNames{{
    {'i', "Call-ID"},
    {'m', "Contact"},
    {'e', "Content-Encoding"},
    {'l', "Content-Length"},
    {'c', "Content-Type"},
    {'f', "From"},
    {'s', "Subject"},
    {'k', "Supported"},
    {'t', "To"},
    {'v', "Via"},
    {'o', "Event"},
    {'r', "Refer-To"},
    {'b', "Referred-By"},
    {'x', "Session-Expires"},
    {'u', "Allow-Events"},
    {0, "CSeq"},
    {0, "Max-Forwards"},
    {0, "Record-Route"},
    {0, "Route"},
    {0, "WWW-Authenticate"},
    {0, "Proxy-Authenticate"},
    {0, "User-Agent"},
}};

// These constants pick rows by index, so inserting or reordering rows in kSipHeaderNames means
// updating the indexes too. Row 9, for example, has to stay "Via".
constexpr QByteArrayView kSipViaName = kSipHeaderNames[9].name;
constexpr QByteArrayView kSipContactName = kSipHeaderNames[1].name;
constexpr QByteArrayView kSipContentLengthName = kSipHeaderNames[3].name;
constexpr QByteArrayView kSipRecordRouteName = kSipHeaderNames[17].name;
constexpr QByteArrayView kSipRouteName = kSipHeaderNames[18].name;

bool sameSipName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    // Canonical names share the table's text, so most lookups end at the pointer.
    if (a.data() == b.data())
        return true;
    // Equal sizes are already known, so an empty a means both are empty, and testing that first
    // keeps at(0) valid. Setting bit 0x20 folds the case of ASCII letters, which rejects most
    // differing names on the first letter before the full comparison runs.
    return a.isEmpty() ||
           ((a.at(0) | 0x20) == (b.at(0) | 0x20) && a.compare(b, Qt::CaseInsensitive) == 0);
}

// Headers whose comma-separated values are stored as separate entries. Others keep their commas:
// in a WWW-Authenticate value, for instance, commas separate the parameters of one challenge.
bool isSipListHeader(QByteArrayView canonical) {
    return sameSipName(canonical, kSipViaName) || sameSipName(canonical, kSipRouteName) ||
           sameSipName(canonical, kSipRecordRouteName) || sameSipName(canonical, kSipContactName);
}

// Splits a list header on the commas that sit outside quotes and angle brackets.
QList<QByteArray> splitSipList(const QByteArray& value) {
    QList<QByteArray> parts;
    bool quoted = false;
    int angle = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char ch = value.at(i);
        if (quoted) {
            // Skips the escaped character as well, so \" inside a quoted display name does not
            // close the quotes.
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                quoted = false;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == '<') {
            ++angle;
        } else if (ch == '>') {
            // Clamped at zero so that a stray '>' cannot push the depth negative and stop later
            // commas from splitting.
            angle = angle > 0 ? angle - 1 : 0;
        } else if (ch == ',' && angle == 0) {
            // Empty items are dropped: "<sip:a>,,<sip:b>" yields two parts, and a value of commas
            // alone yields none.
            const QByteArray part = value.mid(start, i - start).trimmed();
            if (!part.isEmpty())
                parts.append(part);
            start = i + 1;
        }
    }
    const QByteArray last = value.mid(start).trimmed();
    if (!last.isEmpty())
        parts.append(last);
    return parts;
}

} // namespace

// The long form of a known name, as a view of static text; other names come back as given.
static QByteArrayView canonicalSipView(QByteArrayView name) {
    if (name.size() == 1) {
        // Compact forms match in either case, so "V" and "v" both give "Via". A single letter that
        // is not in the table comes back unchanged.
        const char ch = static_cast<char>(QChar::toLower(static_cast<char16_t>(name.at(0))));
        for (const auto& form : kSipHeaderNames) {
            if (form.compact == ch)
                return form.name;
        }
        return name;
    }
    for (const auto& form : kSipHeaderNames) {
        if (sameSipName(name, form.name))
            return form.name;
    }
    return name;
}

// The result for a known name does not own its bytes. That is sound because the table's text is
// static and outlives any message; a name that canonicalSipView hands back as given is copied,
// since the caller's buffer may not last.
QByteArray SipMessage::canonicalName(QByteArrayView name) {
    const QByteArrayView canonical = canonicalSipView(name);
    // Known names share their static text instead of copying it.
    if (canonical.data() != name.data())
        return QByteArray::fromRawData(canonical.data(), canonical.size());
    return name.toByteArray();
}

SipMessage SipMessage::request(const QByteArray& method, const QByteArray& requestUri) {
    SipMessage message;
    message.method_ = method;
    message.requestUri_ = requestUri;
    return message;
}

SipMessage SipMessage::response(int statusCode, const QByteArray& reasonPhrase) {
    SipMessage message;
    message.statusCode_ = statusCode;
    message.reasonPhrase_ = reasonPhrase;
    return message;
}

// Gives the first match in stored order. An absent header and one with an empty value both come
// back empty; hasHeader tells them apart.
QByteArray SipMessage::header(QByteArrayView name) const {
    const QByteArrayView canonical = canonicalSipView(name);
    for (const auto& h : headers_) {
        if (sameSipName(h.name, canonical))
            return h.value;
    }
    return {};
}

bool SipMessage::hasHeader(QByteArrayView name) const {
    const QByteArrayView canonical = canonicalSipView(name);
    for (const auto& h : headers_) {
        if (sameSipName(h.name, canonical))
            return true;
    }
    return false;
}

// Values keep their stored order, which is significant for Via, Route and Record-Route.
QList<QByteArray> SipMessage::headerValues(QByteArrayView name) const {
    const QByteArrayView canonical = canonicalSipView(name);
    QList<QByteArray> values;
    for (const auto& h : headers_) {
        if (sameSipName(h.name, canonical))
            values.append(h.value);
    }
    return values;
}

void SipMessage::addHeader(QByteArrayView name, const QByteArray& value) {
    headers_.append({canonicalName(name), value});
}

// Removes all entries of that name, not just the first, and appends the new one at the end, so the
// header may change its position.
void SipMessage::setHeader(QByteArrayView name, const QByteArray& value) {
    removeHeader(name);
    addHeader(name, value);
}

void SipMessage::removeHeader(QByteArrayView name) {
    const QByteArrayView canonical = canonicalSipView(name);
    headers_.removeIf([&](const SipHeader& h) { return sameSipName(h.name, canonical); });
}

// A non-empty body without a contentType leaves any existing Content-Type in place; the header is
// removed only when both arguments are empty.
void SipMessage::setBody(const QByteArray& body, const QByteArray& contentType) {
    body_ = body;
    if (!contentType.isEmpty())
        setHeader("Content-Type", contentType);
    else if (body.isEmpty())
        removeHeader("Content-Type");
}

// For "314 INVITE" this gives 314. A missing or non-numeric CSeq gives 0.
int SipMessage::cseq() const {
    const QByteArray value = header("CSeq").trimmed();
    const qsizetype space = value.indexOf(' ');
    return value.left(space < 0 ? value.size() : space).toInt();
}

QByteArray SipMessage::cseqMethod() const {
    const QByteArray value = header("CSeq").trimmed();
    const qsizetype space = value.indexOf(' ');
    return space < 0 ? QByteArray() : value.mid(space + 1).trimmed();
}

QByteArray SipMessage::toBytes() const {
    // Sized once and filled by copies: appending piece by piece costs more than the parse.
    const QByteArray status = QByteArray::number(statusCode_);
    const QByteArray length = QByteArray::number(body_.size());
    // The 11 covers the fixed bytes of the start line: for a request one space plus " SIP/2.0\r\n"
    // (1 + 10), for a response "SIP/2.0 ", a space and the line end (8 + 1 + 2). The 4 added per
    // header is ": " plus "\r\n".
    qsizetype total = isRequest() ? method_.size() + requestUri_.size() + 11
                                  : status.size() + reasonPhrase_.size() + 11;
    for (const auto& h : headers_) {
        if (!sameSipName(h.name, kSipContentLengthName))
            total += h.name.size() + h.value.size() + 4;
    }
    // The extra 2 is the blank line that ends the headers. This sum must match the puts below byte
    // for byte, because they write into the buffer without bounds checks.
    total += kSipContentLengthName.size() + length.size() + 4 + 2 + body_.size();

    QByteArray out(total, Qt::Uninitialized);
    char* cursor = out.data();
    auto put = [&cursor](QByteArrayView piece) {
        // An empty piece (no body) may have no data at all, which memcpy must not be given.
        if (piece.isEmpty()) {
            return;
        }
        std::memcpy(cursor, piece.data(), piece.size());
        cursor += piece.size();
    };
    if (isRequest()) {
        put(method_);
        put(" ");
        put(requestUri_);
        put(" SIP/2.0\r\n");
    } else {
        put("SIP/2.0 ");
        put(status);
        put(" ");
        put(reasonPhrase_);
        put("\r\n");
    }
    for (const auto& h : headers_) {
        // A stored Content-Length is left out here and in the size count above; the one written
        // last comes from the actual body size.
        if (sameSipName(h.name, kSipContentLengthName))
            continue;
        put(h.name);
        put(": ");
        put(h.value);
        put("\r\n");
    }
    put(kSipContentLengthName);
    put(": ");
    put(length);
    put("\r\n\r\n");
    put(body_);
    Q_ASSERT(cursor == out.data() + out.size());
    return out;
}

// Repeated Via and Record-Route entries are copied in their original order, which the response
// needs to find its way back. To is copied as it stands, so no tag is added here. Exact name
// comparison works because stored names are canonical.
SipMessage SipMessage::makeResponse(int statusCode, const QByteArray& reasonPhrase) const {
    SipMessage reply = response(statusCode, reasonPhrase);
    for (const auto& h : headers_) {
        if (h.name == "Via" || h.name == "From" || h.name == "To" || h.name == "Call-ID" ||
            h.name == "CSeq" || h.name == "Record-Route")
            reply.headers_.append(h);
    }
    return reply;
}

// A message may be present even though parsing reported an error, so a faulty request can still
// get an error response if it has the headers makeResponse must copy. An ACK is excluded because
// SIP never responds to one.
bool SipParseResult::answerable() const {
    if (!message || !message->isRequest() || message->method() == "ACK")
        return false;
    for (const char* name : {"Via", "From", "To", "Call-ID", "CSeq"}) {
        if (!message->hasHeader(name))
            return false;
    }
    return true;
}

SipParseResult parseSipMessage(const QByteArray& data) {
    SipParseResult result;
    SipMessage message;
    message.headers_.reserve(16);
    qsizetype pos = 0;
    qsizetype bodyStart = data.size();
    bool first = true;
    // Lines up to the blank one that ends the headers.
    auto nextLine = [&](QByteArrayView& line) {
        if (pos >= data.size())
            return false;
        qsizetype end = data.indexOf('\n', pos);
        // A last line without a line feed still counts as a line. A bare "\n" is accepted as a
        // line end as well as "\r\n".
        if (end < 0)
            end = data.size();
        qsizetype stop = end;
        if (stop > pos && data.at(stop - 1) == '\r')
            --stop;
        line = QByteArrayView(data.constData() + pos, stop - pos);
        pos = end + 1;
        // The first line is exempt, so a leading blank line reaches the start-line check and fails
        // there. Otherwise a blank line fixes where the body begins, and moving pos to the end
        // makes further calls return false.
        if (line.isEmpty() && !first) {
            bodyStart = std::min(pos, data.size());
            pos = data.size();
            return false;
        }
        return true;
    };

    QByteArrayView line;
    QByteArray pendingName;
    QByteArray pendingValue;
    auto flush = [&]() {
        if (pendingName.isEmpty())
            return;
        // Splitting waits until flush so that a list folded over several lines is joined before
        // its commas are examined. The parts share the name and stay in order.
        if (isSipListHeader(pendingName) && pendingValue.contains(',')) {
            for (const auto& part : splitSipList(pendingValue))
                message.headers_.append({pendingName, part});
        } else {
            message.headers_.append({std::move(pendingName), std::move(pendingValue)});
        }
        pendingName = QByteArray();
        pendingValue = QByteArray();
    };

    while (nextLine(line)) {
        if (first) {
            first = false;
            const QByteArrayView start = line.trimmed();
            if (start.startsWith("SIP/2.0 ")) {
                const QByteArrayView rest = start.sliced(8);
                const qsizetype space = rest.indexOf(' ');
                bool ok = false;
                // For "SIP/2.0 180 Ringing" the rest is "180 Ringing", giving code 180 and phrase
                // "Ringing". The phrase may be missing altogether.
                const int code = rest.first(space < 0 ? rest.size() : space).toInt(&ok);
                if (!ok || code < 100 || code > 699) {
                    result.error = QStringLiteral("bad status line");
                    return result;
                }
                message.statusCode_ = code;
                message.reasonPhrase_ =
                    space < 0 ? QByteArray() : rest.sliced(space + 1).toByteArray();
            } else {
                const qsizetype a = start.indexOf(' ');
                const qsizetype b = a < 0 ? -1 : start.indexOf(' ', a + 1);
                // With "BYE sip:bob@host SIP/2.0", a is 3 and b is 16. The test refuses a missing
                // method, a missing second space, an empty URI (b equal to a + 1) and anything but
                // exactly "SIP/2.0" after the second space. Checking b first also keeps sliced
                // from seeing an out-of-range position.
                if (a <= 0 || b <= a + 1 || start.sliced(b + 1) != "SIP/2.0") {
                    result.error = QStringLiteral("bad start line");
                    return result;
                }
                for (char ch : start.first(a)) {
                    if (!QChar::isLetter(static_cast<char16_t>(ch))) {
                        result.error = QStringLiteral("bad start line");
                        return result;
                    }
                }
                message.method_ = start.first(a).toByteArray().toUpper();
                message.requestUri_ = start.sliced(a + 1, b - a - 1).toByteArray();
            }
            continue;
        }
        if (!line.isEmpty() && (line.at(0) == ' ' || line.at(0) == '\t')) {
            if (pendingName.isEmpty()) {
                result.error = QStringLiteral("folded line without a header");
                return result;
            }
            // A folded line continues the previous value, joined by a single space whatever its
            // indentation was.
            pendingValue.append(' ').append(line.trimmed());
            continue;
        }
        // Only now is the previous header known to be complete, because this line is not a
        // continuation of it.
        flush();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            result.error = QStringLiteral("bad header line");
            return result;
        }
        pendingName = SipMessage::canonicalName(line.first(colon).trimmed());
        pendingValue = line.sliced(colon + 1).trimmed().toByteArray();
    }
    // The last header has no successor to trigger its flush, so it is stored here.
    flush();
    if (first) {
        result.error = QStringLiteral("empty message");
        return result;
    }
    // Without a blank line bodyStart is still the data size, and the body comes out empty.
    message.body_ = data.mid(bodyStart);
    // The message is handed over before the checks below, so their failures return both a message
    // and an error, whereas the syntax errors above return an error alone. Callers must therefore
    // look at error even when a message is present.
    result.message = std::move(message);
    const SipMessage& parsed = *result.message;

    for (const char* name : {"Via", "Call-ID", "CSeq"}) {
        if (!parsed.hasHeader(name)) {
            result.error = QStringLiteral("missing %1").arg(QLatin1String(name));
            return result;
        }
    }
    const QByteArray cseq = parsed.header("CSeq").trimmed();
    bool cseqOk = false;
    cseq.left(cseq.indexOf(' ')).toUInt(&cseqOk);
    // A BYE carrying "2 INVITE" is refused, as is a CSeq without a method.
    if (!cseqOk || parsed.cseqMethod().isEmpty() ||
        (parsed.isRequest() && parsed.cseqMethod() != parsed.method() && parsed.method() != "ACK" &&
         parsed.method() != "CANCEL")) {
        result.error = QStringLiteral("bad CSeq");
        return result;
    }
    if (parsed.hasHeader("Content-Length")) {
        bool lengthOk = false;
        const qsizetype length = parsed.header("Content-Length").trimmed().toLongLong(&lengthOk);
        // The match must be exact, so surplus bytes after the body are refused just like a
        // truncated body. Without the header, everything after the blank line is the body.
        if (!lengthOk || length != parsed.body_.size()) {
            result.error = QStringLiteral("Content-Length does not match the body");
            return result;
        }
    }
    return result;
}

QByteArray sipHeaderParam(const QByteArray& value, QByteArrayView param) {
    // Parameters after the URI: skip a bracketed URI so its own parameters are not read.
    qsizetype from = value.lastIndexOf('>');
    // For "<sip:a@b;transport=tcp>;tag=77" the split starts at '>', giving ">" and "tag=77". Part
    // 0 is never a parameter, hence the loop from 1.
    from = from < 0 ? 0 : from;
    const QList<QByteArray> parts = value.mid(from).split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        const QByteArrayView name = QByteArrayView(part).first(eq < 0 ? part.size() : eq).trimmed();
        // A parameter without a value gives the same empty result as a missing one;
        // sipHeaderHasParam distinguishes them.
        if (sameSipName(name, param))
            return eq < 0 ? QByteArray() : part.mid(eq + 1).trimmed();
    }
    return {};
}

bool sipHeaderHasParam(const QByteArray& value, QByteArrayView param) {
    qsizetype from = value.lastIndexOf('>');
    from = from < 0 ? 0 : from;
    const QList<QByteArray> parts = value.mid(from).split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype eq = part.indexOf('=');
        if (sameSipName(QByteArrayView(part).first(eq < 0 ? part.size() : eq).trimmed(), param))
            return true;
    }
    return false;
}

// Inside angle brackets the URI keeps its own parameters; without brackets it is cut at the first
// ';', since what follows belongs to the header. If the closing bracket is missing, the rest of
// the value is taken.
QByteArray sipUriOf(const QByteArray& value) {
    const qsizetype open = value.indexOf('<');
    if (open >= 0) {
        const qsizetype close = value.indexOf('>', open);
        return value.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
    }
    const qsizetype semi = value.indexOf(';');
    return value.left(semi < 0 ? value.size() : semi).trimmed();
}

QString sipDisplayNameOf(const QByteArray& value) {
    const qsizetype open = value.indexOf('<');
    // No bracket, or a bracket at the very start, means there is no display name.
    if (open <= 0)
        return {};
    QByteArray name = value.left(open).trimmed();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) {
        name = name.mid(1, name.size() - 2);
        name.replace("\\\"", "\"").replace("\\\\", "\\");
    }
    return QString::fromUtf8(name);
}

QByteArray sipUserOf(const QByteArray& uri) {
    const qsizetype colon = uri.indexOf(':');
    const qsizetype at = uri.indexOf('@');
    // "sip:bob@host" gives "bob". A URI without a user, such as "sip:host", gives an empty result,
    // and so does "bob@host:5060", where the first colon comes after the '@' and so does not end a
    // scheme.
    if (colon < 0 || at < 0 || at < colon)
        return {};
    return uri.mid(colon + 1, at - colon - 1);
}
