/*
 * Rewrites mentions between two forms: the tokens "@[name](id)" and "#[name](id)" inside a text
 * insert, and custom embed objects. Going to embeds, splitAtTokens finds the tokens, payloadText
 * and customText write two nested JSON texts, and the callers append the results in order. Going
 * back, tokenForCustomText undoes both levels through tokenFor and MentionEmbed::parsePayload, and
 * tokenText writes the token. Both directions exist for a QJsonArray and for a list of
 * DeltaOperation over the same helpers. Reading a mention tries the flat reader first and turns to
 * Qt's parser when that gives up.
 */
#include "shared/delta/mention_embed.h"

#include "utils/common/json_text.h"
#include "utils/text/mention_parser.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QVarLengthArray>

namespace {

const QString kInsertKey = QStringLiteral("insert");
const QString kAttributesKey = QStringLiteral("attributes");
const QString kIdKey = QStringLiteral("id");
const QString kNameKey = QStringLiteral("name");
const QString kProfileKey = QStringLiteral("profile");

// The object in a JSON text, or nothing when the text is not JSON of an object.
std::optional<QJsonObject> mentionDecodeObject(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// A JSON object whose values are all texts or null, read without building a
// document: the payloads are small and a long note holds thousands of them. Gives
// nothing for anything else (other value types, \u escapes, repeated keys, bad
// JSON), and the caller then reads the text with the full parser, so the answer is
// always the full parser's.
struct FlatJsonObject {
    // A key or text value: a view of the source, or the unescaped copy when the
    // source held escapes.
    struct Text {
        // Points into the text being read, so that text must outlive the object.
        QStringView view;
        QString unescaped;
        bool escaped = false;
        // Chosen at each call instead of being stored, so a Text that was moved or copied does not
        // keep a view of another one's unescaped string.
        QStringView get() const { return escaped ? QStringView(unescaped) : view; }
    };
    struct Entry {
        Text key;
        std::optional<Text> value; // nothing for null

        // Null reads as an empty text, the same as QJsonValue::toString gives for a null on the
        // full parser's route.
        QString valueOrEmpty() const { return value ? value->get().toString() : QString(); }
    };
    // Four entries fit without a heap allocation. The payloads written here have at most three
    // keys, so walking the list in find is cheap.
    QVarLengthArray<Entry, 4> entries;

    const Entry* find(QLatin1String key) const {
        for (const Entry& entry : entries) {
            if (entry.key.get() == key) {
                return &entry;
            }
        }
        return nullptr;
    }
};

// Reads in one pass: the helpers move pos_ past what they accept. A reader serves one read, since
// pos_ is not set back. A failed string() may leave it part way, which does not matter because
// read then gives up.
class FlatJsonReader {
public:
    explicit FlatJsonReader(QStringView text) : text_(text) {}

    std::optional<FlatJsonObject> read() {
        FlatJsonObject object;
        skipSpace();
        if (!take(u'{')) {
            return std::nullopt;
        }
        skipSpace();
        // The empty object is handled apart because the loop asks for a key on each turn. That
        // same demand rejects a trailing comma, as in {"a":null,}.
        if (take(u'}')) {
            return atEnd() ? std::optional(object) : std::nullopt;
        }
        for (;;) {
            skipSpace();
            std::optional<FlatJsonObject::Text> key = string();
            skipSpace();
            if (!key || !take(u':')) {
                return std::nullopt;
            }
            for (const auto& entry : object.entries) {
                // Compared after unescaping, so "a\/b" and "a/b" count as the same key. Which of
                // the two values holds is left to the full parser.
                if (entry.key.get() == key->get()) {
                    return std::nullopt;
                }
            }
            skipSpace();
            FlatJsonObject::Entry entry{std::move(*key), std::nullopt};
            // Checking four letters is enough: in "nullx" the x is then neither "}" nor ",", and
            // the read fails below.
            if (text_.mid(pos_).startsWith(QLatin1String("null"))) {
                pos_ += 4;
            } else if (std::optional<FlatJsonObject::Text> value = string()) {
                entry.value = std::move(*value);
            } else {
                return std::nullopt;
            }
            object.entries.append(std::move(entry));
            skipSpace();
            if (take(u'}')) {
                return atEnd() ? std::optional(object) : std::nullopt;
            }
            if (!take(u',')) {
                return std::nullopt;
            }
        }
    }

private:
    bool take(char16_t c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == u' ' || text_[pos_] == u'\t' ||
                                       text_[pos_] == u'\n' || text_[pos_] == u'\r')) {
            ++pos_;
        }
    }
    bool atEnd() {
        skipSpace();
        return pos_ == text_.size();
    }
    std::optional<FlatJsonObject::Text> string() {
        if (!take(u'"')) {
            return std::nullopt;
        }
        FlatJsonObject::Text result;
        const qsizetype start = pos_;
        for (;;) {
            // Plain characters are passed in one run, so a string without escapes costs a view and
            // no copy. A quote, a backslash, a control character or a surrogate ends the run for a
            // closer look.
            const qsizetype runStart = pos_;
            while (pos_ < text_.size()) {
                const char16_t c = text_[pos_].unicode();
                if (c == u'"' || c == u'\\' || c < 0x20 || QChar::isSurrogate(c)) {
                    break;
                }
                ++pos_;
            }
            // Before the first escape the final view covers the run; after it, the run has to be
            // copied or its text would be lost.
            if (result.escaped) {
                result.unescaped += text_.mid(runStart, pos_ - runStart);
            }
            if (pos_ == text_.size()) {
                return std::nullopt;
            }
            const char16_t c = text_[pos_].unicode();
            if (c == u'"') {
                if (!result.escaped) {
                    result.view = text_.mid(start, pos_ - start);
                }
                ++pos_;
                return result;
            }
            // A proper pair is passed as two ordinary units. A surrogate without its partner falls
            // through to the check below and ends the read.
            if (QChar::isHighSurrogate(c) && pos_ + 1 < text_.size() &&
                QChar::isLowSurrogate(text_[pos_ + 1].unicode())) {
                if (result.escaped) {
                    result.unescaped += text_.mid(pos_, 2);
                }
                pos_ += 2;
                continue;
            }
            if (c != u'\\' || pos_ + 1 == text_.size()) {
                return std::nullopt; // control character, lone surrogate, cut escape
            }
            // At the first escape the text read so far moves into the copy. For a\"b that is "a";
            // the escape then adds the quote and the next run adds "b".
            if (!result.escaped) {
                result.escaped = true;
                result.unescaped = text_.mid(start, pos_ - start).toString();
            }
            const char16_t escaped = text_[pos_ + 1].unicode();
            pos_ += 2;
            switch (escaped) {
            case u'"':
                result.unescaped += u'"';
                break;
            case u'\\':
                result.unescaped += u'\\';
                break;
            case u'/':
                result.unescaped += u'/';
                break;
            case u'b':
                result.unescaped += u'\b';
                break;
            case u'f':
                result.unescaped += u'\f';
                break;
            case u'n':
                result.unescaped += u'\n';
                break;
            case u'r':
                result.unescaped += u'\r';
                break;
            case u't':
                result.unescaped += u'\t';
                break;
            default:
                return std::nullopt; // \u and anything unknown: the full parser decides
            }
        }
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

// Missing counts as null: both read as "no value".
bool isTextOrNull(const QJsonValue& value) {
    return value.isString() || value.isNull() || value.isUndefined();
}

QJsonObject textInsert(const QString& text, const std::optional<QJsonValue>& attributes) {
    QJsonObject op{{kInsertKey, text}};
    // Without attributes the key is left out altogether, so an operation that had none does not
    // gain one.
    if (attributes) {
        op.insert(kAttributesKey, *attributes);
    }
    return op;
}

QString tokenText(QLatin1Char sigil, const MentionPayload& payload) {
    QString token;
    // The 5 is the sigil and the four brackets.
    token.reserve(payload.name.size() + payload.id.size() + 5);
    token += sigil;
    token += u'[';
    token += payload.name;
    token += u']';
    token += u'(';
    token += payload.id;
    token += u')';
    return token;
}

// The custom-embed object (the decoded "custom" text) of a mention or keyword as
// its token operation; nothing when it names neither or its payload is no text.
std::optional<QString> tokenFor(const QJsonObject& custom) {
    const auto tokenOf = [](const QJsonValue& payload,
                            QLatin1Char sigil) -> std::optional<QString> {
        // A mention payload of another type, such as a number, gives nothing straight away,
        // without a look at the keyword. A null payload still gives a token with empty name and
        // id, "@[]()".
        if (!isTextOrNull(payload)) {
            return std::nullopt;
        }
        return tokenText(sigil, MentionEmbed::parsePayload(payload.toString()));
    };
    // A member mention wins over a keyword when an embed names both.
    if (const auto mention = custom.constFind(QLatin1String(MentionEmbed::kType));
        mention != custom.constEnd()) {
        return tokenOf(*mention, QLatin1Char('@'));
    }
    if (const auto keyword = custom.constFind(QLatin1String(KeywordMentionEmbed::kType));
        keyword != custom.constEnd()) {
        return tokenOf(*keyword, QLatin1Char('#'));
    }
    return std::nullopt;
}

// tokenFor for a custom text whose object the flat reader could read.
std::optional<QString> tokenFor(const FlatJsonObject& custom) {
    const auto tokenOf = [](const FlatJsonObject::Entry& entry, QLatin1Char sigil) {
        // No type check is needed here: the flat reader lets through texts and null alone, and
        // valueOrEmpty turns null into the same empty payload text.
        return tokenText(sigil, MentionEmbed::parsePayload(entry.valueOrEmpty()));
    };
    if (const FlatJsonObject::Entry* mention = custom.find(QLatin1String(MentionEmbed::kType))) {
        return tokenOf(*mention, QLatin1Char('@'));
    }
    if (const FlatJsonObject::Entry* keyword =
            custom.find(QLatin1String(KeywordMentionEmbed::kType))) {
        return tokenOf(*keyword, QLatin1Char('#'));
    }
    return std::nullopt;
}

// The "custom" text {<type>:<data>}: both levels compact JSON.
QString customText(QStringView type, QStringView data) {
    QString custom;
    // The data is JSON already and gets quoted a second time, so {"id":"u1"} is written as
    // "{\"id\":\"u1\"}". The added quarter is room for those backslashes; the string grows if it
    // needs more.
    custom.reserve(type.size() + data.size() + data.size() / 4 + 8);
    custom += u'{';
    appendJsonString(custom, type);
    custom += u':';
    appendJsonString(custom, data);
    custom += u'}';
    return custom;
}

// The payload texts, keys in the payload's order.
QString payloadText(QStringView id, QStringView name, const std::optional<QString>* profile) {
    // The profile pointer has three states: null leaves the key out, as for keywords, a pointer to
    // an empty optional writes "profile":null, and one to a text writes that text. The 36 covers
    // the fixed characters, which come to 34 with a null profile.
    QString text;
    text.reserve(id.size() + name.size() + (profile && *profile ? (*profile)->size() : 0) + 36);
    text += QLatin1String("{\"id\":");
    appendJsonString(text, id);
    text += QLatin1String(",\"name\":");
    appendJsonString(text, name);
    if (profile) {
        text += QLatin1String(",\"profile\":");
        if (*profile) {
            appendJsonString(text, **profile);
        } else {
            text += QLatin1String("null");
        }
    }
    text += u'}';
    return text;
}

QString keywordPayloadText(QStringView id, QStringView name) {
    return payloadText(id, name, nullptr);
}

QString memberPayloadText(QStringView id, QStringView name, const std::optional<QString>& profile) {
    return payloadText(id, name, &profile);
}

// The token of a "custom" embed text that holds a mention or keyword; nothing
// for any other embed, or when the mention's payload is no text.
std::optional<QString> tokenForCustomText(const QString& customText) {
    if (const std::optional<FlatJsonObject> flat = FlatJsonReader(customText).read()) {
        return tokenFor(*flat);
    }
    if (const std::optional<QJsonObject> inner = mentionDecodeObject(customText)) {
        return tokenFor(*inner);
    }
    return std::nullopt;
}

// Splits a text at its tokens: emitText(piece) for each non-empty run between
// them, emitEmbed(custom text) for each token. False, emitting nothing, when the
// text holds no token.
template <class EmitText, class EmitEmbed>
bool splitAtTokens(const QString& text, const MentionProfileResolver& resolveProfile,
                   EmitText&& emitText, EmitEmbed&& emitEmbed) {
    MentionTokenScanner scanner(text);
    // The first search is made before anything is emitted, so on false the caller can still add
    // its original operation. For "Hi @[Ann](u1)!" the calls are "Hi ", the embed and "!", in text
    // order.
    std::optional<MentionTokenMatch> match = scanner.next(0);
    if (!match) {
        return false;
    }
    static const QString keywordType = QString::fromLatin1(KeywordMentionEmbed::kType);
    static const QString mentionType = QString::fromLatin1(MentionEmbed::kType);
    qsizetype cursor = 0;
    for (; match; match = scanner.next(cursor)) {
        if (match->start > cursor) {
            emitText(text.mid(cursor, match->start - cursor));
        }
        const QStringView id = match->id(text);
        const QStringView name = match->name(text);
        if (match->sigil(text) == u'#') {
            emitEmbed(customText(keywordType, keywordPayloadText(id, name)));
        } else {
            // Asked for each member token, so a repeated id is resolved again. With no resolver
            // set, or no profile found, the payload says null.
            const std::optional<QString> profile =
                resolveProfile ? resolveProfile(id.toString()) : std::nullopt;
            emitEmbed(customText(mentionType, memberPayloadText(id, name, profile)));
        }
        // The next search starts behind this token, and text between the two is emitted first on
        // the next turn.
        cursor = match->end;
    }
    if (cursor < text.size()) {
        emitText(text.mid(cursor));
    }
    return true;
}

QJsonObject customEmbedObject(const QString& custom) {
    return QJsonObject{{QLatin1String(CustomBlockEmbed::kEmbedKey), custom}};
}

} // namespace

QJsonObject CustomBlockEmbed::toEmbedObject() const {
    return QJsonObject{{QLatin1String(kEmbedKey), customText(type_, data_)}};
}

QJsonObject CustomBlockEmbed::toOperation() const {
    return QJsonObject{{kInsertKey, toEmbedObject()}};
}

std::optional<CustomBlockEmbed> CustomBlockEmbed::fromEmbedObject(const QJsonObject& embed) {
    const QJsonValue custom = embed.value(QLatin1String(kEmbedKey));
    if (!custom.isString()) {
        return std::nullopt;
    }
    const std::optional<QJsonObject> inner = mentionDecodeObject(custom.toString());
    // The size is checked before begin is read, as an empty object has no first entry. Exactly one
    // key is required because the key becomes the type. tokenFor is looser and accepts further
    // keys beside the mention.
    if (!inner || inner->size() != 1 || !inner->begin().value().isString()) {
        return std::nullopt;
    }
    return CustomBlockEmbed(inner->begin().key(), inner->begin().value().toString());
}

MentionEmbed MentionEmbed::fromMention(const QString& id, const QString& name,
                                       const std::optional<QString>& profile) {
    // Without a profile the payload still has the key, with null, while a keyword's payload has no
    // such key.
    return MentionEmbed(memberPayloadText(id, name, profile));
}

MentionPayload MentionEmbed::parsePayload(const QString& data) {
    // Both routes have to give the same payload for the same text, so a change to the fields read
    // here is needed in the part below too.
    if (const std::optional<FlatJsonObject> flat = FlatJsonReader(data).read()) {
        const auto text = [&](const char* key) -> std::optional<QString> {
            const FlatJsonObject::Entry* entry = flat->find(QLatin1String(key));
            // A missing key and a null value are treated alike, as isTextOrNull does on the other
            // route.
            if (!entry || !entry->value) {
                return std::nullopt;
            }
            // Copied, because the view may point into data or into flat, and the payload is
            // returned past both.
            return entry->value->get().toString();
        };
        return MentionPayload{text("id").value_or(QString()), text("name").value_or(QString()),
                              text("profile")};
    }
    const std::optional<QJsonObject> object = mentionDecodeObject(data);
    if (!object) {
        return {};
    }
    const QJsonValue id = object->value(kIdKey);
    const QJsonValue name = object->value(kNameKey);
    const QJsonValue profile = object->value(kProfileKey);
    // One field of a wrong type empties the whole payload, so a half-read mention does not get
    // out. Other keys are not looked at: {"id":"u1","name":"Ann","n":1} stops the flat reader at
    // the number but is read in full here.
    if (!isTextOrNull(id) || !isTextOrNull(name) || !isTextOrNull(profile)) {
        return {};
    }
    MentionPayload payload{id.toString(), name.toString(), std::nullopt};
    if (profile.isString()) {
        payload.profile = profile.toString();
    }
    return payload;
}

KeywordMentionEmbed KeywordMentionEmbed::fromKeyword(const QString& id, const QString& name) {
    return KeywordMentionEmbed(keywordPayloadText(id, name));
}

// One operation in gives one out, at the same place. A converted one is built anew with its insert
// alone, so attributes it had are dropped, and it is not merged with the text beside it.
QJsonArray mentionEmbedsToTokens(const QJsonArray& ops) {
    QJsonArray result;
    for (const QJsonValue& element : ops) {
        // For a value that is not an object, toObject gives an empty one, so the lookups find
        // nothing and the element is passed on unchanged.
        const QJsonValue insert = element.toObject().value(kInsertKey);
        const QJsonValue custom =
            insert.toObject().value(QLatin1String(CustomBlockEmbed::kEmbedKey));
        std::optional<QString> token;
        if (element.isObject() && insert.isObject() && custom.isString()) {
            token = tokenForCustomText(custom.toString());
        }
        result.append(token ? QJsonValue(QJsonObject{{kInsertKey, *token}}) : element);
    }
    return result;
}

QList<DeltaOperation> mentionEmbedsToTokens(const QList<DeltaOperation>& ops) {
    QList<DeltaOperation> result;
    result.reserve(ops.size());
    for (const DeltaOperation& op : ops) {
        std::optional<QString> token;
        if (op.isEmbed()) {
            const QJsonValue custom =
                op.embedValue().value(QLatin1String(CustomBlockEmbed::kEmbedKey));
            if (custom.isString()) {
                token = tokenForCustomText(custom.toString());
            }
        }
        // As in the array form, the token's text operation is made without the embed's attributes.
        result.append(token ? DeltaOperation::text(*token) : op);
    }
    return result;
}

QJsonArray mentionTokensToEmbeds(const QJsonArray& ops,
                                 const MentionProfileResolver& resolveProfile) {
    QJsonArray result;
    for (const QJsonValue& element : ops) {
        const QJsonObject op = element.toObject();
        const QJsonValue insert = op.value(kInsertKey);
        // Embeds and elements of an unexpected shape pass through untouched, so running this on
        // its own result does not convert a mention twice.
        if (!element.isObject() || !insert.isString()) {
            result.append(element);
            continue;
        }
        std::optional<QJsonValue> attributes;
        // constFind tells a missing key from a present one. The value is carried over whatever its
        // type.
        if (const auto found = op.constFind(kAttributesKey); found != op.constEnd()) {
            attributes = *found;
        }
        // Text pieces keep the attributes and the embed gets none: a bold "Hi @[Ann](u1)!" becomes
        // a bold "Hi ", an embed without attributes and a bold "!".
        const bool split = splitAtTokens(
            insert.toString(), resolveProfile,
            [&](const QString& piece) { result.append(textInsert(piece, attributes)); },
            [&](const QString& custom) {
                result.append(QJsonObject{{kInsertKey, customEmbedObject(custom)}});
            });
        // Without a token the original element is added, not a rebuilt one, so keys other than
        // insert and attributes survive.
        if (!split) {
            result.append(element);
        }
    }
    return result;
}

QList<DeltaOperation> mentionTokensToEmbeds(const QList<DeltaOperation>& ops,
                                            const MentionProfileResolver& resolveProfile) {
    QList<DeltaOperation> result;
    // A lower bound: an operation yields at least one, and more when text surrounds a token.
    result.reserve(ops.size());
    for (const DeltaOperation& op : ops) {
        // isText is tested first, so textValue is not asked of an embed. An embed leaves split
        // false and is added as it is.
        const bool split =
            op.isText() && splitAtTokens(
                               op.textValue(), resolveProfile,
                               [&](const QString& piece) {
                                   result.append(DeltaOperation::text(piece, op.attributes()));
                               },
                               [&](const QString& custom) {
                                   result.append(DeltaOperation::embed(customEmbedObject(custom)));
                               });
        if (!split) {
            result.append(op);
        }
    }
    return result;
}
