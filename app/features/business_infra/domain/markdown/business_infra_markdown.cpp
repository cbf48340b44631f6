/*
 * Writes a canvas as Markdown and reads such text back. Export emits the view, then each card with
 * its fields and entities, then the links. Parsing walks the lines once, collecting raw cards,
 * entities and links; sanitized() then settles ids, positions and links, which need the whole
 * file, and builds the final state. Writer and reader share the card label table and the "-
 * **key:** value" form, so a change to one side must be matched in the other.
 */
#include "features/business_infra/domain/markdown/business_infra_markdown.h"

#include "utils/format/date_time_context.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <utility>

namespace {

// U+1F5C2 U+FE0F, U+1F3E2, U+1F4E6, U+1F517.
const QString kTitle = QStringLiteral("# \U0001F5C2\uFE0F Business Domain Knowledge Canvas");
const QString kCardEmoji = QStringLiteral("\U0001F3E2");
const QString kEntitiesHeading = QStringLiteral("### \U0001F4E6 Entities");
const QString kLinksHeading = QStringLiteral("## \U0001F517 Connections");
const QString kLineBreak = QStringLiteral("<br>");

// The card field lines, in the order they are written and tried.
enum class CardField {
    ownershipType,
    ownershipDesc,
    owner,
    contact,
    contract,
    expiry,
    autoRenew,
    reminder,
    pic
};

struct CardFieldLine {
    CardField field;
    const char* label;
};

// Drives both the writer and the reader. A new card field needs a row here and a case in both
// cardFieldValue() and storeCardField().
constexpr CardFieldLine kCardFieldLines[] = {
    {CardField::ownershipType, "Ownership Type"},
    {CardField::ownershipDesc, "Ownership Desc"},
    {CardField::owner, "Owner"},
    {CardField::contact, "Contact"},
    {CardField::contract, "Contract"},
    {CardField::expiry, "Expiry"},
    {CardField::autoRenew, "Auto Renewal"},
    {CardField::reminder, "Reminder"},
    {CardField::pic, "Internal PIC"},
};

// One written line per value: line breaks travel as "<br>".
QString flattened(const QString& value) {
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'))) {
        return value;
    }
    QString text = value;
    // The pair goes first: replacing the single characters first would turn one "\r\n" into two
    // "<br>".
    text.replace(QLatin1String("\r\n"), kLineBreak);
    text.replace(QLatin1Char('\n'), kLineBreak);
    text.replace(QLatin1Char('\r'), kLineBreak);
    return text;
}

// Every "<br>" comes back as "\n", so a value written with "\r\n" returns with plain "\n".
QString unflattened(QString value) {
    value.replace(kLineBreak, QStringLiteral("\n"));
    return value;
}

// Halves away from zero; a value that is no number is written as 0.
QString roundedText(double value) {
    // The test comes before the rounding because llround() has no defined result for NaN or
    // infinity. 12.5 is written as 13 and -12.5 as -13; the reader's position and pan patterns
    // accept whole numbers only.
    return std::isfinite(value) ? QString::number(std::llround(value)) : QStringLiteral("0");
}

// An unset date is written as an empty value, which parseDate() reads back as unset.
QString dateText(const std::optional<QDate>& date) {
    return date ? BusinessInfraMarkdown::ymd(*date) : QString();
}

void appendField(QString& out, const QString& key, const QString& value) {
    out += QLatin1String("- **") + key + QLatin1String(":** ") + value + QLatin1Char('\n');
}

// Only the fields of the entity's own category are listed, in the order they are written; values
// held for other categories do not reach the file. The reader lower-cases keys, so a key added
// here must be looked up in lower case in builtEntity().
QList<std::pair<QString, QString>> entityFields(const BusinessEntity& entity) {
    switch (entity.category) {
    case EntityCategory::server:
        return {{QStringLiteral("domain"), entity.domain},  {QStringLiteral("ip"), entity.ip},
                {QStringLiteral("ssl"), entity.ssl},        {QStringLiteral("cred"), entity.cred},
                {QStringLiteral("cpu"), entity.cpu},        {QStringLiteral("ram"), entity.ram},
                {QStringLiteral("storage"), entity.storage}};
    case EntityCategory::software:
        return {{QStringLiteral("platform"), entity.platform},
                {QStringLiteral("version"), entity.version},
                {QStringLiteral("releaseDate"), dateText(entity.releaseDate)},
                {QStringLiteral("link"), entity.link},
                {QStringLiteral("shortDesc"), entity.shortDesc}};
    case EntityCategory::business:
        return {{QStringLiteral("targetDate"), dateText(entity.targetDate)},
                {QStringLiteral("status"), entity.status},
                {QStringLiteral("shortDesc"), entity.shortDesc}};
    }
    return {};
}

QString cardFieldValue(const BusinessCard& card, CardField field) {
    switch (field) {
    case CardField::ownershipType:
        return ownership_type::storageKey(card.ownershipType);
    case CardField::ownershipDesc:
        return card.ownershipDesc;
    case CardField::owner:
        return card.owner;
    case CardField::contact:
        return card.contact;
    case CardField::contract:
        return card.contract;
    case CardField::expiry:
        return dateText(card.expiry);
    case CardField::autoRenew:
        return card.autoRenew ? QStringLiteral("Yes") : QStringLiteral("No");
    case CardField::reminder:
        return dateText(card.reminder);
    case CardField::pic:
        return card.pic;
    }
    return {};
}

// An entity as read: raw texts under lower-cased keys. Conversion waits for builtEntity(), so the
// order of the lines does not matter and unknown keys do no harm.
struct MutableEntity {
    QString name;
    QHash<QString, QString> values;
};

// A card while the file is still being read. Its field lines are stored converted in `fields`; id,
// position, name and entities stay apart until sanitized() has seen every card.
struct MutableCard {
    std::optional<QString> id;
    double x = 60;
    double y = 60;
    bool positionSeen = false;
    int fieldLines = 0;
    QString name;
    BusinessCard fields;
    QList<MutableEntity> entities;
};

// A repeated label overwrites the earlier value, and a date that cannot be parsed leaves the field
// unset.
void storeCardField(BusinessCard& card, CardField field, const QString& value) {
    switch (field) {
    case CardField::ownershipType:
        card.ownershipType = ownership_type::fromStorageKey(value);
        break;
    case CardField::ownershipDesc:
        card.ownershipDesc = unflattened(value);
        break;
    case CardField::owner:
        card.owner = unflattened(value);
        break;
    case CardField::contact:
        card.contact = unflattened(value);
        break;
    case CardField::contract:
        card.contract = unflattened(value);
        break;
    case CardField::expiry:
        card.expiry = BusinessInfraMarkdown::parseDate(value);
        break;
    case CardField::autoRenew:
        // Looser than the writer's "Yes" or "No": a value containing "yes" in whatever case turns
        // renewal on, and other text turns it off.
        card.autoRenew = value.contains(QLatin1String("yes"), Qt::CaseInsensitive);
        break;
    case CardField::reminder:
        card.reminder = BusinessInfraMarkdown::parseDate(value);
        break;
    case CardField::pic:
        card.pic = unflattened(value);
        break;
    }
}

// Reads every known key whatever the category, so a "cpu" line under a software entity is kept in
// the entity though the writer would not emit it.
BusinessEntity builtEntity(const MutableEntity& entity) {
    const auto value = [&](const char* key) {
        return unflattened(entity.values.value(QLatin1String(key)));
    };
    // The fallback key counts only when the first is absent; a present but empty "cred" still wins
    // over "credentials".
    const auto firstOf = [&](const char* key, const char* fallback) {
        const auto found = entity.values.constFind(QLatin1String(key));
        return unflattened(
            found != entity.values.cend() ? *found : entity.values.value(QLatin1String(fallback)));
    };
    BusinessEntity built;
    built.category =
        entity_category::fromStorageKey(entity.values.value(QStringLiteral("appcategory")));
    built.name = unflattened(entity.name);
    built.domain = value("domain");
    built.ip = value("ip");
    built.ssl = value("ssl");
    built.cred = firstOf("cred", "credentials");
    built.cpu = value("cpu");
    built.ram = value("ram");
    built.storage = value("storage");
    built.platform = value("platform");
    built.version = value("version");
    built.link = value("link");
    built.releaseDate =
        BusinessInfraMarkdown::parseDate(entity.values.value(QStringLiteral("releasedate")));
    built.status = value("status");
    built.targetDate =
        BusinessInfraMarkdown::parseDate(entity.values.value(QStringLiteral("targetdate")));
    built.shortDesc = firstOf("shortdesc", "short description");
    return built;
}

// A number of a view or position line; the patterns let only digits through, so only a
// scale such as "1.2.3" fails, and it falls back to 1.
double numberOr(const QString& text, double fallback) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : fallback;
}

// The start of the value of a field line "- **" key ":**" value, past at most one blank
// (the key holds no colon); -1 when the line is not of that form.
const QLatin1String kFieldStart("- **");

// What \s matches in the reader's patterns.
bool isAsciiSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// For "- **Owner:** X" the key starts at 4, the colon is at 9, the value would start at 12, and
// skipping the blank gives 13. A line with an empty key is refused.
qsizetype fieldValueStart(const QString& line) {
    if (!line.startsWith(kFieldStart)) {
        return -1;
    }
    const qsizetype colon = line.indexOf(QLatin1Char(':'), kFieldStart.size());
    if (colon <= kFieldStart.size() || !QStringView(line).mid(colon).startsWith(u":**")) {
        return -1;
    }
    qsizetype at = colon + 3;
    if (at < line.size()) {
        if (isAsciiSpace(line.at(at))) {
            ++at;
        }
    }
    return at;
}

struct LinkLine {
    QString id;
    QString fromId;
    QString toId;
};

// Turns the raw cards into a valid state, or gives nothing when there is no usable canvas. The
// steps depend on their order: ids must be final before the links are checked against them.
std::optional<BusinessInfraImportData> sanitized(QList<MutableCard>& cards,
                                                 const QList<LinkLine>& links,
                                                 std::optional<BusinessInfraCanvasTransform> view) {
    // The limit counts every card heading read, before cards are filtered.
    if (cards.isEmpty() || cards.size() > BusinessInfraMarkdown::kMaxCards) {
        return std::nullopt;
    }
    // Headings alone do not make a canvas: at least one card needs a recognised field line or an
    // entity. This keeps an ordinary Markdown document with "##" headings from being imported as
    // cards.
    bool anyContent = false;
    for (const MutableCard& card : cards) {
        anyContent = anyContent || card.fieldLines > 0 || !card.entities.isEmpty();
    }
    if (!anyContent) {
        return std::nullopt;
    }
    // Holds pointers into `cards`, so that list must not grow or shrink from here on.
    QList<MutableCard*> kept;
    for (MutableCard& card : cards) {
        if (!card.name.trimmed().isEmpty()) {
            kept.append(&card);
        }
    }
    if (kept.isEmpty()) {
        return std::nullopt;
    }

    // The first holder of an id keeps it; k only rises, so later fresh ids never go back.
    QSet<QString> used;
    int k = 1;
    for (MutableCard* card : kept) {
        // Three cards with the ids n1, n1 and none end up as n1, n2 and n3: the second finds n1
        // taken and moves k to 2, the third moves it to 3.
        if (!card->id || used.contains(*card->id)) {
            while (used.contains(QStringLiteral("n%1").arg(k))) {
                ++k;
            }
            card->id = QStringLiteral("n%1").arg(k);
        }
        used.insert(*card->id);
    }

    int unplaced = 0;
    QList<BusinessCard> built;
    built.reserve(kept.size());
    for (MutableCard* card : kept) {
        // Cards without a position line are laid out on a diagonal so they do not cover each
        // other: (60, 60), (100, 100), (140, 140). Cards that have a position do not advance the
        // count.
        if (!card->positionSeen) {
            card->x = card->y = 60 + 40 * unplaced;
            ++unplaced;
        }
        BusinessCard result = card->fields;
        result.id = *card->id;
        result.position = QPointF(card->x, card->y);
        // Trimmed before the breaks are restored, so a line break at either end of the name
        // survives.
        result.name = unflattened(card->name.trimmed());
        result.entities.reserve(card->entities.size());
        for (const MutableEntity& entity : card->entities) {
            result.entities.append(builtEntity(entity));
        }
        built.append(std::move(result));
    }

    QList<BusinessConnection> keptLinks;
    for (const LinkLine& link : links) {
        // Drops links from a card to itself and links to ids that no kept card holds. Fresh ids
        // given above count as known too.
        if (link.fromId == link.toId || !used.contains(link.fromId) || !used.contains(link.toId)) {
            continue;
        }
        bool duplicate = false;
        // Direction is ignored here: after "n1 -> n2", a later "n2 -> n1" is dropped and the first
        // one keeps its direction.
        for (const BusinessConnection& earlier : keptLinks) {
            if (earlier.linksSamePair(link.fromId, link.toId)) {
                duplicate = true;
                break;
            }
        }
        if (!duplicate) {
            keptLinks.append({link.id, link.fromId, link.toId});
        }
    }
    return BusinessInfraImportData{{std::move(built), std::move(keptLinks)}, view};
}

} // namespace

QString BusinessInfraMarkdown::ymd(const QDate& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Accepts ISO-like dates with or without dashes, optionally with a time and a zone; "20240501"
// works because the year group gives back digits until month and day fit. Empty or unmatched text
// gives nothing. With a zone the result is the day in DateTimeContext's zone, otherwise the day as
// written. Fractions of a second are matched but ignored.
std::optional<QDate> BusinessInfraMarkdown::parseDate(const QString& text) {
    static const QRegularExpression iso(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = iso.match(trimmed);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Out-of-range parts roll over into the next unit, as ISO readers that build the value
    // from its parts do ("2026-02-30" is the 2nd of March).
    const int year = match.captured(1).toInt();
    // Starting from 1 January and adding months and days allows the rollover; building the date
    // directly would make it invalid. Year 0 is refused here, since QDate has no such year.
    const QDate first(year, 1, 1);
    if (!first.isValid()) {
        return std::nullopt;
    }
    const QDate day =
        first.addMonths(match.captured(2).toInt() - 1).addDays(match.captured(3).toInt() - 1);
    // Parts that are absent are captured as empty text and count as 0.
    const qint64 seconds = match.captured(4).toLongLong() * 3600 +
                           match.captured(5).toLongLong() * 60 + match.captured(6).toLongLong();
    // Without a zone the time matters only in whole days: "2024-05-01T24:00" is 86400 seconds, one
    // day, and gives 2 May.
    if (match.captured(8).isEmpty()) {
        return day.addDays(seconds / 86400);
    }
    qint64 offset = 0;
    // No sign was captured for "Z", so its offset stays 0.
    if (!match.captured(9).isEmpty()) {
        offset = match.captured(10).toLongLong() * 3600 + match.captured(11).toLongLong() * 60;
        if (match.captured(9) == QLatin1String("-")) {
            offset = -offset;
        }
    }
    // "2024-05-01T01:00+07:00" is 3600 - 25200 = -21600 seconds from midnight, so 18:00 UTC on 30
    // April; in a zone seven hours ahead of UTC that is 1 May again.
    const QDateTime utc = QDateTime(day, QTime(0, 0), QTimeZone::utc()).addSecs(seconds - offset);
    return utc.toTimeZone(DateTimeContext::zone()).date();
}

QString BusinessInfraMarkdown::exportText(const BusinessInfraState& state, const QDateTime& time,
                                          const BusinessInfraCanvasTransform& transform) {
    QString out;
    // Only an estimate to save reallocations; longer text still grows the string.
    out.reserve(256 + state.cards.size() * 900);
    out += kTitle + QLatin1Char('\n');
    out += QLatin1String("> Exported: ") + ymd(DateTimeContext::toLocal(time).date()) +
           QLatin1String("\n\n");
    // The 'f' format keeps the scale in plain digits, since the reader's pattern takes digits and
    // dots but no exponent.
    out += QLatin1String("<!-- CANVAS scale=") + QString::number(transform.scale, 'f', 3) +
           QLatin1String(" panX=") + roundedText(transform.panX) + QLatin1String(" panY=") +
           roundedText(transform.panY) + QLatin1String(" -->\n\n");
    for (const BusinessCard& card : state.cards) {
        out += QLatin1String("## ") + kCardEmoji + QLatin1Char(' ') + flattened(card.name) +
               QLatin1Char('\n');
        // The id is written as it stands, and the reader takes only letters, digits and
        // underscores, so ids must keep to those to be read back whole.
        out += QLatin1String("<!-- node id=") + card.id + QLatin1String(" x=") +
               roundedText(card.position.x()) + QLatin1String(" y=") +
               roundedText(card.position.y()) + QLatin1String(" -->\n");
        for (const CardFieldLine& line : kCardFieldLines) {
            appendField(out, QLatin1String(line.label),
                        flattened(cardFieldValue(card, line.field)));
        }
        out += QLatin1Char('\n') + kEntitiesHeading + QLatin1Char('\n');
        for (const BusinessEntity& entity : card.entities) {
            out += QLatin1String("#### ") + flattened(entity.name) + QLatin1Char('\n');
            appendField(out, QStringLiteral("appCategory"),
                        entity_category::storageKey(entity.category));
            for (const auto& [key, value] : entityFields(entity)) {
                appendField(out, key, flattened(value));
            }
        }
        out += QLatin1Char('\n');
    }
    out += kLinksHeading + QLatin1Char('\n');
    // Link ids are not written; the reader numbers the links anew as c1, c2 and so on.
    for (const BusinessConnection& link : state.connections) {
        out += QLatin1String("- ") + link.fromId + QLatin1String(" -> ") + link.toId +
               QLatin1Char('\n');
    }
    return out;
}

// Reads line by line with three pieces of state: the current card, the current entity and whether
// the links section has begun. The order of the tests matters, since several patterns can fit the
// same line. Lines that fit none are skipped, and the collected pieces go to sanitized() at the
// end.
std::optional<BusinessInfraImportData> BusinessInfraMarkdown::parse(const QString& text) {
    static const QRegularExpression viewLine(
        QStringLiteral(R"(<!--\s*CANVAS\s+scale=([\d.]+)\s+panX=(-?\d+)\s+panY=(-?\d+))"));
    static const QRegularExpression linksHeading(
        QStringLiteral("^##\\s+(?:\U0001F517)?\\s*connections"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression linkLine(
        QStringLiteral("^-\\s*(\\w+)\\s*(?:->|\u2192)\\s*(\\w+)"));
    static const QRegularExpression cardHeading(QStringLiteral("^##\\s+(?:\U0001F3E2\\s*)?(.+)"));
    static const QRegularExpression positionLine(
        QStringLiteral(R"(<!--\s*node\s+id=(\w+)\s+x=(-?\d+)\s+y=(-?\d+))"));

    std::optional<BusinessInfraCanvasTransform> view;
    QList<MutableCard> cards;
    QList<LinkLine> links;
    int linkLines = 0;
    // Both point at the last element of a list that may reallocate when it grows, so they are set
    // again after each append. A null entity sends field lines to the card.
    MutableCard* card = nullptr;
    MutableEntity* entity = nullptr;
    bool inLinks = false;

    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        qsizetype end = line.size();
        // Trimming the end also turns "#### ", written for an entity without a name, into the bare
        // "####" tested below.
        while (end > 0 && line.at(end - 1).isSpace()) {
            --end;
        }
        line.truncate(end);

        // Each pattern is tried only where its fixed start can be: a regular expression
        // costs far more than the test that rules it out.
        const bool comment = line.contains(QLatin1String("<!--"));
        const bool heading = line.startsWith(QLatin1String("##"));
        // "##" and a blank: the only start the links and card headings can have.
        const bool sectionHeading = heading && line.size() > 2 && isAsciiSpace(line.at(2));
        // Tested before the sections, so a view line is accepted anywhere; if there are several,
        // the last one wins.
        if (const auto match = comment ? viewLine.match(line) : QRegularExpressionMatch();
            match.hasMatch()) {
            view = BusinessInfraCanvasTransform{numberOr(match.captured(1), 1.0),
                                                numberOr(match.captured(2), 0.0),
                                                numberOr(match.captured(3), 0.0)};
            continue;
        }
        // Must come before the card heading test, whose pattern would also match this heading and
        // make a card of it.
        if (sectionHeading && linksHeading.match(line).hasMatch()) {
            inLinks = true;
            card = nullptr;
            entity = nullptr;
            continue;
        }
        // The links section runs to the end of the text: no later heading opens a card again.
        if (inLinks) {
            if (const auto match = line.startsWith(QLatin1Char('-')) ? linkLine.match(line)
                                                                     : QRegularExpressionMatch();
                match.hasMatch()) {
                // Counts every link line read, including those sanitized() drops later, so the
                // remaining ids stay unique but may have gaps.
                ++linkLines;
                links.append(
                    {QStringLiteral("c%1").arg(linkLines), match.captured(1), match.captured(2)});
            }
            continue;
        }
        if (const auto match = sectionHeading ? cardHeading.match(line) : QRegularExpressionMatch();
            match.hasMatch()) {
            cards.append(MutableCard{});
            card = &cards.last();
            card->name = match.captured(1).trimmed();
            entity = nullptr;
            continue;
        }
        // Text before the first card, such as the title and the export date, is ignored.
        if (!card) {
            continue;
        }
        if (const auto match = comment ? positionLine.match(line) : QRegularExpressionMatch();
            match.hasMatch()) {
            card->id = match.captured(1);
            card->x = numberOr(match.captured(2), 60);
            card->y = numberOr(match.captured(3), 60);
            card->positionSeen = true;
            continue;
        }
        // The blank at index 3 tells this heading from "####". It closes the current entity, so
        // field lines after it belong to the card again.
        if (line.startsWith(QLatin1String("###")) && line.size() > 3 && isAsciiSpace(line.at(3))) {
            entity = nullptr;
            continue;
        }
        // A bare "####" is the heading of an entity without a name.
        if (line == QLatin1String("####")) {
            card->entities.append(MutableEntity{});
            entity = &card->entities.last();
            continue;
        }
        if (line.startsWith(QLatin1String("####")) && line.size() > 4 && isAsciiSpace(line.at(4))) {
            card->entities.append(MutableEntity{line.mid(4).trimmed(), {}});
            entity = &card->entities.last();
            continue;
        }
        if (!line.startsWith(QLatin1String("- **"))) {
            continue;
        }
        if (!entity) {
            // Built once, in table order, so index i addresses both lists. The colon is part of
            // the prefix and the case must match.
            static const QStringList prefixes = [] {
                QStringList all;
                for (const CardFieldLine& field : kCardFieldLines) {
                    all << QLatin1String("- **") + QLatin1String(field.label) + QLatin1Char(':');
                }
                return all;
            }();
            for (qsizetype i = 0; i < prefixes.size(); ++i) {
                const CardFieldLine& field = kCardFieldLines[i];
                if (!line.startsWith(prefixes.at(i))) {
                    continue;
                }
                const qsizetype valueAt = fieldValueStart(line);
                const QString value = valueAt < 0 ? line : line.mid(valueAt);
                storeCardField(card->fields, field.field, value.trimmed());
                // Counted even when the value is empty: the line alone shows that this is a canvas
                // card.
                ++card->fieldLines;
                break;
            }
            continue;
        }
        if (const qsizetype valueAt = fieldValueStart(line); valueAt >= 0) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'), kFieldStart.size());
            // The lower-cased key lets "appCategory" be found as "appcategory". Inserting replaces
            // an earlier value, so the last of two equal keys wins.
            entity->values.insert(
                line.mid(kFieldStart.size(), colon - kFieldStart.size()).trimmed().toLower(),
                line.mid(valueAt).trimmed());
        }
    }
    return sanitized(cards, links, view);
}
