/*
 * Checks BusinessInfraMarkdown's reader (parse) and writer (exportText) against each other and
 * against hand-written text. Small helpers assemble canvas text from card blocks and link lines,
 * and flatten the parsed cards and connections into string lists that compare in one step. The
 * first three tests go through the writer, so they pin the time zone held by DateTimeContext for
 * as long as they run. The remaining ones only read: they walk tables of named cases, each pairing
 * an input text with what the reader must make of it.
 */
#include "features/business_infra/domain/markdown/business_infra_markdown.h"
#include "utils/format/date_time_context.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString fixture(const char* name) {
    // The directory comes from the environment, so it must be set before the run. A failed open is
    // reported without stopping; the empty text then returned is refused by parse, and the
    // caller's ASSERT ends the test.
    QFile file(qEnvironmentVariable("BUSINESS_INFRA_FIXTURES_DIR") + QLatin1Char('/') +
               QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The export moment of the example file, in the zone the tests pin.
class PinnedZone {
public:
    // Held as a local object so the zone is released even when an ASSERT leaves the test early.
    // The destructor clears the zone and does not bring back an earlier one, so two of these
    // should not overlap.
    PinnedZone() { DateTimeContext::setTimeZone(QTimeZone("Asia/Yangon")); }
    ~PinnedZone() { DateTimeContext::setTimeZone(std::nullopt); }
};

// Must stay equal to the moment recorded in the example file, because the round trip compares the
// whole text.
QDateTime exampleMoment() {
    return QDateTime(QDate(2026, 3, 5), QTime(9, 30), QTimeZone("Asia/Yangon"));
}

// A file of card blocks (each a heading plus its lines) and an optional links section.
QString file(const QStringList& blocks, const QStringList& links = {}, bool linksHeading = true) {
    QString text = QStringLiteral("# \U0001F5C2\uFE0F Business Domain Knowledge Canvas\n\n");
    for (const QString& block : blocks) {
        text += block + QLatin1Char('\n');
    }
    // Passing false lets a case append its own spelling of the heading; any links given are still
    // written, and then stand before it.
    if (linksHeading) {
        text += QStringLiteral("## \U0001F517 Connections\n");
    }
    for (const QString& link : links) {
        text += link + QLatin1Char('\n');
    }
    return text;
}

// The default line matters: a heading with nothing under it is not enough for the reader to accept
// a card.
QString card(const QString& name, const QString& lines = QStringLiteral("- **Owner:** x")) {
    return QStringLiteral("## \U0001F3E2 ") + name + QLatin1Char('\n') + lines;
}

QString placed(const QString& name, const QString& id, int x = 0, int y = 0) {
    return card(
        name,
        QStringLiteral("<!-- node id=%1 x=%2 y=%3 -->\n- **Owner:** x").arg(id).arg(x).arg(y));
}

// Keeps the order of the state's cards, so comparisons check order as well as content.
QStringList ids(const BusinessInfraState& state) {
    QStringList out;
    for (const BusinessCard& c : state.cards) {
        out << c.id;
    }
    return out;
}

QStringList links(const BusinessInfraState& state) {
    QStringList out;
    for (const BusinessConnection& c : state.connections) {
        // Gives for example "c1:n1>n2": connection id, source card, target card.
        out << c.id + QLatin1Char(':') + c.fromId + QStringLiteral(">") + c.toId;
    }
    return out;
}

} // namespace

TEST(BusinessInfraMarkdownTest, ExampleFileRoundTripsByteForByte) {
    PinnedZone zone;
    const QString text = fixture("example_canvas.md");
    const auto data = BusinessInfraMarkdown::parse(text);
    ASSERT_TRUE(data);
    // The view is optional in the result, and it is dereferenced below and again for the export.
    ASSERT_TRUE(data->transform);
    EXPECT_DOUBLE_EQ(data->transform->scale, 0.833);
    EXPECT_EQ(data->transform->panX, -40);
    EXPECT_EQ(data->transform->panY, 96);

    const BusinessInfraState& state = data->state;
    // Fatal on purpose, since the at() calls that follow need both cards to exist.
    ASSERT_EQ(state.cards.size(), 2);
    const BusinessCard& harbour = state.cards.at(0);
    EXPECT_EQ(harbour.id, "n1");
    EXPECT_EQ(harbour.name, "Harbour Logistics");
    EXPECT_EQ(harbour.ownershipType, OwnershipType::corporateProfitSharing);
    EXPECT_EQ(harbour.expiry, QDate(2026, 12, 31));
    EXPECT_TRUE(harbour.autoRenew);
    EXPECT_EQ(harbour.pic, "Project Manager");
    ASSERT_EQ(harbour.entities.size(), 2);
    EXPECT_EQ(harbour.entities.at(0).cred, "Vault: booking-api");
    EXPECT_EQ(harbour.entities.at(0).domain, "");
    EXPECT_EQ(harbour.entities.at(1).category, EntityCategory::software);
    EXPECT_EQ(harbour.entities.at(1).releaseDate, QDate(2026, 2, 20));
    const BusinessCard& warehouse = state.cards.at(1);
    EXPECT_EQ(warehouse.position, QPointF(420, 0));
    EXPECT_FALSE(warehouse.autoRenew);
    EXPECT_EQ(warehouse.expiry, std::nullopt);
    EXPECT_EQ(warehouse.entities.at(0).targetDate, QDate(2026, 6, 30));
    EXPECT_EQ(links(state), QStringList{"c1:n1>n2"});

    // The view can survive this comparison because its scale has three decimals and its pans are
    // whole numbers, which is the precision the writer keeps.
    EXPECT_EQ(BusinessInfraMarkdown::exportText(state, exampleMoment(), *data->transform), text);
}

TEST(BusinessInfraMarkdownTest, WriterRoundsTheViewAndWritesEmptyCanvasParts) {
    PinnedZone zone;
    BusinessCard lone;
    lone.id = QStringLiteral("n7");
    lone.name = QStringLiteral("Lone");
    // Halves on both sides of zero show the rounding direction: -12.5 becomes -13 and 12.5 becomes
    // 13, so halves go away from zero.
    lone.position = QPointF(-12.5, 12.5);
    const QString text =
        BusinessInfraMarkdown::exportText({{lone}, {}}, exampleMoment(), {0.57851, -40.5, 96.49});
    // The scale keeps three decimals (0.57851 gives 0.579) while the pans become whole: -40.5
    // gives -41 and 96.49 gives 96.
    EXPECT_TRUE(text.contains("<!-- CANVAS scale=0.579 panX=-41 panY=96 -->\n"));
    EXPECT_TRUE(text.contains("<!-- node id=n7 x=-13 y=13 -->\n"));
    // A missing date still writes its key, with the blank after the colon kept.
    EXPECT_TRUE(text.contains("- **Expiry:** \n- **Auto Renewal:** No\n"));
    EXPECT_TRUE(text.endsWith("### \U0001F4E6 Entities\n\n## \U0001F517 Connections\n"))
        << "the entities heading and the links heading stand even when empty";
}

TEST(BusinessInfraMarkdownTest, MultiLineValuesAndUnnamedEntitiesRoundTrip) {
    PinnedZone zone;
    BusinessEntity unnamed;
    unnamed.category = EntityCategory::business;
    unnamed.status = QStringLiteral("Open");
    // The last line has the shape of a field line, yet it must come back as part of the
    // description and leave the status at "Open".
    unnamed.shortDesc = QStringLiteral("first\nsecond\n- **status:** not a field");
    BusinessEntity named;
    named.name = QStringLiteral("After");
    named.ip = QStringLiteral("10.0.0.2");
    BusinessCard c;
    c.id = QStringLiteral("n1");
    c.name = QStringLiteral("Multi");
    // Mixes a CRLF break with a line shaped like a card heading. The text returns with plain line
    // feeds, and the heading-like line stays inside the value.
    c.ownershipDesc = QStringLiteral("line one\r\nline two\n## \U0001F3E2 Not a card");
    c.entities = {unnamed, named};
    const BusinessInfraState state{{c}, {}};
    const QString text = BusinessInfraMarkdown::exportText(state, exampleMoment(), {});
    EXPECT_TRUE(text.contains("\n#### \n")) << "an unnamed entity's heading";
    const auto back = BusinessInfraMarkdown::parse(text);
    ASSERT_TRUE(back);
    // A count of two would mean the heading-like line in the ownership description had started a
    // card.
    ASSERT_EQ(back->state.cards.size(), 1);
    const BusinessCard& read = back->state.cards.at(0);
    EXPECT_EQ(read.ownershipDesc, "line one\nline two\n## \U0001F3E2 Not a card");
    ASSERT_EQ(read.entities.size(), 2);
    EXPECT_EQ(read.entities.at(0).name, "");
    EXPECT_EQ(read.entities.at(0).status, "Open");
    EXPECT_EQ(read.entities.at(0).shortDesc, unnamed.shortDesc);
    // Comparing the whole entity also shows that the multi-line description before it ended at the
    // next entity heading.
    EXPECT_EQ(read.entities.at(1), named);
}

TEST(BusinessInfraMarkdownTest, ReaderRejectsFilesWithoutUsableCards) {
    QStringList many;
    // One more than the accepted maximum, so the same list serves both sides of the limit.
    for (int i = 0; i < 301; ++i) {
        many << card(QStringLiteral("C%1").arg(i));
    }
    const QStringList exactly300 = many.mid(0, 300);
    struct Case {
        const char* what;
        QString text;
        bool read;
    };
    // A card needs a named heading plus some content: an owner line counts even when its value is
    // blank, and so does an entity heading. The emoji alone passes as a name, but a bare "## "
    // does not. The binary sample passes its length of 11 explicitly because its first byte is
    // zero; without it the array would be empty and repeat the first case.
    const Case cases[] = {
        {"empty", QString(), false},
        {"binary", QString::fromUtf8(QByteArray("\x00\xff\xfe\x01garbage", 11)), false},
        {"heading only", file({card("A", QString())}), false},
        {"heading with an owner line", file({card("A", "- **Owner:** ")}), true},
        {"heading with an entity", file({card("A", "#### Box")}), true},
        {"the emoji alone is the name", file({QStringLiteral("## \U0001F3E2 \n- **Owner:** x")}),
         true},
        {"no named card", file({QStringLiteral("## \n- **Owner:** x")}), false},
        {"300 headings", file(exactly300), true},
        {"301 headings", file(many), false},
        {"field lines of a links section only", file({}, {"- **Owner:** x"}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BusinessInfraMarkdown::parse(c.text).has_value(), c.read) << c.what;
    }
}

TEST(BusinessInfraMarkdownTest, ReaderRepairsIdsPositionsAndLinks) {
    struct Case {
        const char* what;
        QString text;
        // Expected card ids in file order. A card without an id, or repeating one, gets the lowest
        // free number: with n2 held by A, B becomes n1 and C becomes n3.
        QStringList ids;
        // Expected links. Each well-formed line under the links heading uses up a number even if
        // it is then dropped for repeating a pair in reverse, joining a card to itself or naming
        // an unknown card; hence c1 is followed by c5. A malformed line such as "- n1 - > n3" uses
        // none, so the next link is c3.
        QStringList links;
    };
    // In the last case the position line under the bare "## " replaces A's id n1 with n2. The link
    // from n1 then has no source card and is dropped as c1, leaving c2.
    const Case cases[] = {
        {"a repeated id stays with its first holder",
         file({placed("A", "n2"), placed("B", "n2"), card("C")}),
         {"n2", "n1", "n3"},
         {}},
        {"links with fresh line ids, dropped ones leaving gaps",
         file({placed("A", "n1"), placed("B", "n2"), placed("C", "n3")},
              {"- n1 -> n2", "- n2 -> n1", "- n1 -> n1", "- n1 -> n9", "- n3 -> n1"}),
         {"n1", "n2", "n3"},
         {"c1:n1>n2", "c5:n3>n1"}},
        {"a link line before the links heading and a card after it are ignored",
         file({placed("A", "n1"), placed("B", "n2") + "\n- n1 -> n2"},
              {"## \U0001F3E2 Late", "- **Owner:** x", "- n2 -> n1"}),
         {"n1", "n2"},
         {"c1:n2>n1"}},
        {"arrows and blanks",
         file({placed("A", "n1"), placed("B", "n2"), placed("C", "n3"), placed("D", "n4")},
              {"-n1\u2192n2", "- n3->n4 trailing", "- n1 - > n3", "-  n2 ->  n3"}),
         {"n1", "n2", "n3", "n4"},
         {"c1:n1>n2", "c2:n3>n4", "c3:n2>n3"}},
        {"a bare \"## \" is no heading: its position line is the card's before it",
         file({placed("A", "n1"), QStringLiteral("## \n<!-- node id=n2 x=0 y=0 -->"),
               placed("C", "n3")},
              {"- n1 -> n3", "- n2 -> n3"}),
         {"n2", "n3"},
         {"c2:n2>n3"}},
    };
    for (const Case& c : cases) {
        const auto data = BusinessInfraMarkdown::parse(c.text);
        ASSERT_TRUE(data) << c.what;
        EXPECT_EQ(ids(data->state), c.ids) << c.what;
        EXPECT_EQ(links(data->state), c.links) << c.what;
        EXPECT_FALSE(data->transform) << "no view line";
    }

    // Default places step by 40 from (60, 60) and count only the cards without a position line. B
    // has its own place, so C is the second such card at (100, 100) and D the third at (140, 140).
    const auto placedLater = BusinessInfraMarkdown::parse(
        file({card("A"), placed("B", "n5", 7, -8), card("C"), card("D")}));
    ASSERT_TRUE(placedLater);
    const QList<BusinessCard>& cards = placedLater->state.cards;
    EXPECT_EQ(cards.at(0).position, QPointF(60, 60));
    EXPECT_EQ(cards.at(1).position, QPointF(7, -8));
    EXPECT_EQ(cards.at(2).position, QPointF(100, 100));
    EXPECT_EQ(cards.at(3).position, QPointF(140, 140));
}

TEST(BusinessInfraMarkdownTest, ReaderLineRules) {
    struct Case {
        const char* what;
        QString text;
        // A function per case, since each one looks at different parts of the result.
        std::function<void(const BusinessInfraImportData&)> check;
    };
    // value(0) yields a default card when the list is empty, so a misread shows up as failed
    // expectations and not as an out-of-range access.
    const auto onlyCard = [](const BusinessInfraImportData& d) { return d.state.cards.value(0); };
    const Case cases[] = {
        {"links heading variants",
         file({placed("A", "n1"), placed("B", "n2")}, {"- n1 -> n2"}, false) +
             "##    CONNECTIONS and more\n- n2 -> n1\n",
         [](const BusinessInfraImportData& d) {
             // The link written before the heading is neither kept nor counted, so the one after
             // it is c1. Letter case, extra blanks and trailing words do not stop the heading from
             // being recognised.
             EXPECT_EQ(links(d.state), QStringList{"c1:n2>n1"});
         }},
        {"links heading with the emoji and no blank",
         file({placed("A", "n1"), placed("B", "n2")}, {}, false) +
             "## \U0001F517Connections\n- n1 -> n2\n",
         [](const BusinessInfraImportData& d) { EXPECT_EQ(links(d.state).size(), 1); }},
        {"auto renewal in capitals and empty",
         file({card("A", "- **Auto Renewal:** YES please"), card("B", "- **Auto Renewal:** ")}),
         [](const BusinessInfraImportData& d) {
             EXPECT_TRUE(d.state.cards.at(0).autoRenew);
             EXPECT_FALSE(d.state.cards.at(1).autoRenew);
         }},
        {"a day-first expiry is none; ISO forms are read",
         file({card("A", "- **Expiry:** 31-12-2026\n- **Reminder:** 20261201T10:00"),
               card("B", "- **Expiry:** 2026-12-31 23:59:59")}),
         [](const BusinessInfraImportData& d) {
             EXPECT_EQ(d.state.cards.at(0).expiry, std::nullopt);
             // The compact form with a time is accepted, and only its date is kept.
             EXPECT_EQ(d.state.cards.at(0).reminder, QDate(2026, 12, 1));
             EXPECT_EQ(d.state.cards.at(1).expiry, QDate(2026, 12, 31));
         }},
        {"entity keys without case, credentials and short description fallbacks",
         file({card("A", "#### Box\n- **APPCATEGORY:** Software\n- **Credentials:** vault\n"
                         "- **Short Description:** tiny\n- **unknown:** skip\n"
                         "#### Two\n- **cred:** c\n- **credentials:** no\n- **shortDesc:** s\n"
                         "- **short description:** no")}),
         [onlyCard](const BusinessInfraImportData& d) {
             const BusinessCard c = onlyCard(d);
             // An ASSERT inside the lambda leaves only that lambda; the loop goes on to the next
             // case.
             ASSERT_EQ(c.entities.size(), 2);
             EXPECT_EQ(c.entities.at(0).category, EntityCategory::software);
             EXPECT_EQ(c.entities.at(0).cred, "vault");
             EXPECT_EQ(c.entities.at(0).shortDesc, "tiny");
             // The long key is only a fallback: "cred" holds its value although a "credentials"
             // line follows it.
             EXPECT_EQ(c.entities.at(1).cred, "c");
             EXPECT_EQ(c.entities.at(1).shortDesc, "s");
         }},
        {"an Owner line inside an entity is its key; after ### it is the card's",
         file({card("A", "- **Owner:** first\n#### Box\n- **Owner:** inside\n### More\n"
                         "- **Owner:** after")}),
         [onlyCard](const BusinessInfraImportData& d) {
             const BusinessCard c = onlyCard(d);
             // The "###" line closes the entity, so the third Owner line reaches the card again
             // and replaces "first".
             EXPECT_EQ(c.owner, "after");
             ASSERT_EQ(c.entities.size(), 1);
             EXPECT_EQ(c.entities.at(0).name, "Box");
         }},
        {"field values: trailing blanks, no closing asterisks, a later line wins",
         file({card("A", "- **Contact:** 0912 \t\r\n- **Contract:without\n- **Contract:** a:** b\n"
                         "- **Ownership Type:** Maintenance-only\n- **Ownership Type:** bogus")}),
         [onlyCard](const BusinessInfraImportData& d) {
             const BusinessCard c = onlyCard(d);
             EXPECT_EQ(c.contact, "0912");
             // The line lacking closing asterisks is skipped, and the value starts after the first
             // ":**", so a second one stays in the text.
             EXPECT_EQ(c.contract, "a:** b");
             // The later line wins even with an unknown value, which reads as privateOwned and
             // does not leave the earlier type in place.
             EXPECT_EQ(c.ownershipType, OwnershipType::privateOwned);
         }},
        {"a view line anywhere, the last one winning; a bad scale is 1.0",
         file({card("A", "<!-- CANVAS scale=0.5 panX=1 panY=2 -->\n- **Owner:** x")}) +
             "text <!--CANVAS  scale=1.2.3 panX=-7 panY=8 --> text\n",
         [](const BusinessInfraImportData& d) {
             ASSERT_TRUE(d.transform);
             // "1.2.3" is not a number, so the scale becomes 1.0 and does not fall back to the 0.5
             // of the earlier view line; the pans of the same line still count.
             EXPECT_EQ(d.transform->scale, 1.0);
             EXPECT_EQ(d.transform->panX, -7);
             EXPECT_EQ(d.transform->panY, 8);
         }},
        {"carriage returns and the heading without the emoji",
         QStringLiteral("## Plain\r\n<!-- node id=a_1 x=3 y=4 -->\r\n- **Owner:** o\r\n"),
         [onlyCard](const BusinessInfraImportData& d) {
             const BusinessCard c = onlyCard(d);
             EXPECT_EQ(c.name, "Plain");
             // An id need not have the "n" plus number form to be kept.
             EXPECT_EQ(c.id, "a_1");
             EXPECT_EQ(c.owner, "o");
             EXPECT_EQ(c.position, QPointF(3, 4));
         }},
    };
    for (const Case& c : cases) {
        // Names the case in failures raised inside its check, whose expectations carry no message
        // of their own.
        SCOPED_TRACE(c.what);
        const auto data = BusinessInfraMarkdown::parse(c.text);
        // Stops the whole test at the first unreadable text, since the check dereferences the
        // result.
        ASSERT_TRUE(data);
        c.check(*data);
    }
}
