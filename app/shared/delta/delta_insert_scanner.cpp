/*
 * Checks JSON text with a recursive descent reader and picks out the "insert" members of a
 * top-level array's elements on the way. scanDeltaInserts() starts the reader on an array and
 * passes a list to fill; isStrictJson() starts it on a value of any kind and collects nothing. The
 * same parsing methods serve both, with null output pointers meaning "check and skip". Both entry
 * points then require that nothing but white space follows.
 */
#include "shared/delta/delta_insert_scanner.h"

namespace {

// Deeper nesting is refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 512;

// Gives 0 to 15, or -1 for a character that is no hex digit.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// A cursor over the text. Each parsing method expects pos_ on the first character of its token
// and, on success, leaves it just past the last one. After a failure the position means nothing,
// so callers must give up at once. The text is viewed, not copied, and has to outlive the reader.
class Reader {
public:
    explicit Reader(QStringView text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }
    // The 0 given at the end matches no token, so callers can compare without testing for the end
    // first. A real NUL in the text is refused in the same way.
    char16_t peek() const { return atEnd() ? 0 : text_[pos_].unicode(); }

    void skipWhiteSpace() {
        while (!atEnd()) {
            const char16_t c = peek();
            if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') {
                return;
            }
            ++pos_;
        }
    }

    bool value(int depth) {
        // The outermost value has depth 1 and scalars count too: 512 nested arrays pass when the
        // innermost is empty, but a number inside it would be at depth 513 and fails.
        if (depth > kMaxDepth) {
            return false;
        }
        switch (peek()) {
        case u'{':
            return object(depth, nullptr);
        case u'[':
            return array(depth, nullptr);
        case u'"':
            return string(nullptr, nullptr);
        case u't':
            return literal(u"true");
        case u'f':
            return literal(u"false");
        case u'n':
            return literal(u"null");
        default:
            // Anything else, the end of the text included, fails here because a number needs a
            // digit.
            return number();
        }
    }

    // An array; with `elements`, what each element holds of a delta operation.
    bool array(int depth, QList<DeltaElementInsert>* elements) {
        ++pos_; // '['
        skipWhiteSpace();
        // The empty array is accepted only here. After a comma a value must follow, so [1,] fails
        // when value() meets the bracket.
        if (peek() == u']') {
            ++pos_;
            return true;
        }
        for (;;) {
            if (elements) {
                DeltaElementInsert element;
                if (peek() == u'{') {
                    element.isObject = true;
                    // object() is called directly to pass the element along, which bypasses the
                    // depth check in value(); it is repeated here.
                    if (depth + 1 > kMaxDepth || !object(depth + 1, &element)) {
                        return false;
                    }
                } else if (!value(depth + 1)) {
                    return false;
                }
                elements->append(std::move(element));
            } else if (!value(depth + 1)) {
                return false;
            }
            skipWhiteSpace();
            if (peek() == u',') {
                ++pos_;
                skipWhiteSpace();
                continue;
            }
            if (peek() == u']') {
                ++pos_;
                return true;
            }
            return false;
        }
    }

private:
    // An object; with `element`, its "insert" member is read.
    bool object(int depth, DeltaElementInsert* element) {
        ++pos_; // '{'
        skipWhiteSpace();
        if (peek() == u'}') {
            ++pos_;
            return true;
        }
        for (;;) {
            if (peek() != u'"') {
                return false;
            }
            bool isInsert = false;
            // Keys are compared only for an element of the top-level array. Objects nested deeper
            // come through value() with a null element, so an "insert" inside them is not
            // recorded.
            if (!string(nullptr, element ? &isInsert : nullptr)) {
                return false;
            }
            skipWhiteSpace();
            if (peek() != u':') {
                return false;
            }
            ++pos_;
            skipWhiteSpace();
            if (isInsert) {
                element->hasInsert = true;
                if (peek() == u'"') {
                    QString text;
                    if (!string(&text, nullptr)) {
                        return false;
                    }
                    element->textInsert = std::move(text);
                } else {
                    // Drops the text of an earlier duplicate: {"insert":"a","insert":1} ends with
                    // hasInsert true and no text.
                    element->textInsert.reset();
                    if (!value(depth + 1)) {
                        return false;
                    }
                }
            } else if (!value(depth + 1)) {
                return false;
            }
            skipWhiteSpace();
            if (peek() == u',') {
                ++pos_;
                skipWhiteSpace();
                continue;
            }
            if (peek() == u'}') {
                ++pos_;
                return true;
            }
            return false;
        }
    }

    // A string; decoded into `out` when given; `isInsertKey` tells whether it
    // reads "insert".
    bool string(QString* out, bool* isInsertKey) {
        ++pos_; // '"'
        const qsizetype start = pos_;
        bool escaped = false;
        QString* target = out;
        // Start of the plain stretch not yet copied. Stretches are appended whole, at an escape or
        // at the closing quote: ab\ncd is added as ab, a line feed, then cd.
        qsizetype run = pos_;
        for (;;) {
            if (atEnd()) {
                return false;
            }
            const char16_t c = peek();
            if (c == u'"') {
                if (target) {
                    target->append(text_.mid(run, pos_ - run));
                }
                ++pos_;
                break;
            }
            if (c < 0x20) {
                return false;
            }
            if (c != u'\\') {
                ++pos_;
                continue;
            }
            escaped = true;
            if (target) {
                target->append(text_.mid(run, pos_ - run));
            }
            ++pos_;
            if (atEnd()) {
                return false;
            }
            char16_t unit = 0;
            switch (peek()) {
            case u'"':
            case u'\\':
            case u'/':
                unit = peek();
                break;
            case u'b':
                unit = u'\b';
                break;
            case u'f':
                unit = u'\f';
                break;
            case u'n':
                unit = u'\n';
                break;
            case u'r':
                unit = u'\r';
                break;
            case u't':
                unit = u'\t';
                break;
            case u'u':
                // pos_ is on the u, so the last of the four digits is at pos_ + 4 and must lie
                // inside the text.
                if (pos_ + 4 >= text_.size()) {
                    return false;
                }
                for (int k = 1; k <= 4; ++k) {
                    const int digit = hexDigit(text_[pos_ + k].unicode());
                    if (digit < 0) {
                        return false;
                    }
                    unit = char16_t(unit * 16 + digit);
                }
                pos_ += 4;
                break;
            default:
                return false;
            }
            if (target) {
                target->append(QChar(unit));
            }
            ++pos_;
            run = pos_;
        }
        if (isInsertKey) {
            // pos_ is now one past the closing quote. In {"insert":1} start is 2 and pos_ is 9, so
            // the plain comparison takes 6 characters from 2. The second reader needs the quotes
            // as well, hence start - 1 and the longer length.
            if (escaped) {
                // Rare: decode the key once more to compare its value.
                Reader key(text_.mid(start - 1, pos_ - start + 1));
                QString decoded;
                key.string(&decoded, nullptr);
                *isInsertKey = decoded == QLatin1String("insert");
            } else {
                *isInsertKey = text_.mid(start, pos_ - 1 - start) == QLatin1String("insert");
            }
        }
        return true;
    }

    bool literal(const char16_t* word) {
        // What follows the word is not looked at here: in truex the x is refused by the caller,
        // which expects a separator, a closing bracket or the end.
        for (; *word; ++word, ++pos_) {
            if (peek() != *word) {
                return false;
            }
        }
        return true;
    }

    bool digits() {
        const qsizetype start = pos_;
        while (isDigit(peek())) {
            ++pos_;
        }
        // At least one digit is required, which is what refuses "1." and "1e".
        return pos_ > start;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        if (peek() == u'-') {
            ++pos_;
        }
        // A leading zero stands alone: 01 stops after the 0, and the caller then refuses the 1.
        if (peek() == u'0') {
            ++pos_;
        } else if (!digits()) {
            return false;
        }
        if (peek() == u'.') {
            ++pos_;
            if (!digits()) {
                return false;
            }
        }
        if (peek() == u'e' || peek() == u'E') {
            ++pos_;
            if (peek() == u'+' || peek() == u'-') {
                ++pos_;
            }
            if (!digits()) {
                return false;
            }
        }
        return true;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

} // namespace

std::optional<QList<DeltaElementInsert>> scanDeltaInserts(QStringView json) {
    Reader reader(json);
    reader.skipWhiteSpace();
    if (reader.peek() != u'[') {
        return std::nullopt;
    }
    QList<DeltaElementInsert> elements;
    // The list is filled as the array is read, so a failure halfway discards the elements already
    // collected.
    if (!reader.array(1, &elements)) {
        return std::nullopt;
    }
    reader.skipWhiteSpace();
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return elements;
}

// Scalars pass as well as arrays and objects; blank text does not.
bool isStrictJson(QStringView json) {
    Reader reader(json);
    reader.skipWhiteSpace();
    if (reader.atEnd() || !reader.value(1)) {
        return false;
    }
    reader.skipWhiteSpace();
    return reader.atEnd();
}
