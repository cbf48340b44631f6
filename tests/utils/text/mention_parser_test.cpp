/*
 * Splits text into plain and mention segments and renders it in a readable and a display form,
 * with fixed cases for each rule of the token grammar. RegexReference carries out the same steps
 * with regular expressions, and random short texts must give equal results from it and from the
 * parser. Segments are first flattened to strings by describe, which makes the two sides
 * comparable. Very long texts full of unclosed tokens finish the set.
 */
#include "qstring_print.h"
#include "utils/text/mention_parser.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace {

// "text" for a plain segment, "@name(id)" / "#name(id)" for a mention.
QStringList describe(const QList<MentionSegment>& segments) {
    QStringList out;
    for (const MentionSegment& s : segments) {
        if (!s.isMention()) {
            // A plain segment may carry neither name nor kind, so leftovers from a mention are
            // caught here for each text that is parsed.
            EXPECT_FALSE(s.name.has_value());
            EXPECT_FALSE(s.kind.has_value());
            out.append(s.text);
            continue;
        }
        EXPECT_EQ(s.name, s.text);
        const QString sigil =
            s.kind == MentionKind::keyword ? QStringLiteral("#") : QStringLiteral("@");
        // The id is dereferenced without a check, which relies on isMention() meaning that an id
        // is set, even if it is an empty one.
        out.append(sigil + s.text + u'(' + *s.id + u')');
    }
    return out;
}

// The grammar written as the three expressions ("\z": the very end of the text),
// with the parsing steps applied literally, to check the linear scanners against.
struct RegexReference {
    QRegularExpression token{QString::fromLatin1(kMentionTokenPattern)};
    QRegularExpression truncated{QStringLiteral(R"(([@#])\[([^\]]+)\]\(([^)]*)\z)")};
    QRegularExpression cutName{QStringLiteral(R"(([@#])\[([^\]]*)\z)")};

    // Resolves a token cut inside its name by dropping the "[" and, for a member, the sigil unless
    // it is to be kept. "Hi @[Al" gives "Hi Al" or "Hi @Al", while "Hi #[Bud" always gives "Hi
    // #Bud".
    QString rewrite(const QString& text, bool keepMemberSigil) const {
        const auto m = cutName.match(text);
        if (!m.hasMatch()) {
            return text;
        }
        const QString sigil = m.captured(1);
        return text.left(m.capturedStart()) +
               (sigil == QLatin1String("#") || keepMemberSigil ? sigil : QString()) + m.captured(2);
    }

    QStringList parse(const QString& text) const {
        QStringList out;
        if (text.isEmpty()) {
            return out;
        }
        // Marks the end of the last complete token. Text in front of a token is copied as it is,
        // and only what follows the last one can count as cut off.
        qsizetype p = 0;
        auto it = token.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            if (p < m.capturedStart()) {
                out.append(text.mid(p, m.capturedStart() - p));
            }
            out.append(m.captured(1) + m.captured(2) + u'(' + m.captured(3) + u')');
            p = m.capturedEnd();
        }
        if (p < text.size()) {
            const QString tail = text.mid(p);
            // A cut id is tried before a cut name. In "@[a](@[b" both expressions match, and this
            // order makes it a mention of "a" with the id "@[b".
            const auto m = truncated.match(tail);
            if (m.hasMatch()) {
                if (m.capturedStart() > 0) {
                    out.append(tail.left(m.capturedStart()));
                }
                out.append(m.captured(1) + m.captured(2) + u'(' + m.captured(3) + u')');
            } else {
                // The tail "@[" is rewritten to an empty string and still appended, so the parser
                // has to return one empty plain segment for it.
                out.append(rewrite(tail, false));
            }
        }
        return out;
    }

    // With display set, members lose their sigil and keywords keep theirs. Unlike parse, this
    // never tries the expression for a cut id, so "@[Alpha](u" passes through unchanged.
    QString replaceTokens(const QString& text, bool display) const {
        QString out;
        qsizetype p = 0;
        auto it = token.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(p, m.capturedStart() - p);
            const bool member = m.captured(1) == QLatin1String("@");
            out += (display && member ? QString() : m.captured(1)) + m.captured(2);
            p = m.capturedEnd();
        }
        // The rewrite sees the finished output and not just the tail, so it also acts on text that
        // a replacement has produced: "@[[a](1)" first becomes "@[a" and then "@a".
        return rewrite(out + text.mid(p), !display);
    }
};

} // namespace

TEST(MentionParser, SplitsTextIntoPlainAndMentionSegments) {
    struct Case {
        QString text;
        QStringList segments;
    };
    const Case cases[] = {
        {"", {}},
        {"plain text", {"plain text"}},
        {"Hi @[Alpha](u1)!", {"Hi ", "@Alpha(u1)", "!"}},
        {"@[Alpha](u1)#[Budget](k7)", {"@Alpha(u1)", "#Budget(k7)"}},
        {"@@[A](1)", {"@", "@A(1)"}},
        // Cut inside the id part: still a mention, with what is left of the id.
        {"Hi @[Alpha](u", {"Hi ", "@Alpha(u)"}},
        {"Hi @[Alpha](", {"Hi ", "@Alpha()"}},
        {"x @[A](1) #[B](", {"x ", "@A(1)", " ", "#B()"}},
        // Cut inside the name: the partial name, a member's without its sigil.
        {"Hi @[Al", {"Hi Al"}},
        {"Hi #[Bud", {"Hi #Bud"}},
        {"Hi @[Alpha](u1) and @[Be", {"Hi ", "@Alpha(u1)", " and Be"}},
        // Malformed tokens stay text.
        {"a @[x] b", {"a @[x] b"}},
        {"@[](1)", {"@[](1)"}},
        {"@[Ann]()", {"@[Ann]()"}},
        {"@[Alpha] (u1)", {"@[Alpha] (u1)"}},
        {"[Alpha](u1)", {"[Alpha](u1)"}},
        // Brackets: a name ends at the first "]", an id at the first ")".
        {"@[Ann (HR)](42)", {"@Ann (HR)(42)"}},
        {"@[[x]](1)", {"@[[x]](1)"}},
        {"@[a](b(c))", {"@a(b(c)", ")"}},
        {"@[a](x]y)", {"@a(x]y)"}},
        {"@[a\nb](1)", {"@a\nb(1)"}},
        // Unicode names.
        {"@[မောင်မောင်](u7) ပါ", {"@မောင်မောင်(u7)", " ပါ"}},
        {"#[Zoë 😀](k2)", {"#Zoë 😀(k2)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(parseMentions(c.text)), c.segments) << c.text.toStdString();
    }
}

TEST(MentionParser, MentionSegmentsCarryKindAndId) {
    const auto segments = parseMentions(QStringLiteral("@[Alpha](u1)#[Budget](k7)"));
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0], (MentionSegment{"Alpha", QStringLiteral("u1"), QStringLiteral("Alpha"),
                                           MentionKind::user}));
    EXPECT_EQ(segments[1], (MentionSegment{"Budget", QStringLiteral("k7"), QStringLiteral("Budget"),
                                           MentionKind::keyword}));
    const auto cut = parseMentions(QStringLiteral("@[Alpha]("));
    ASSERT_EQ(cut.size(), 1);
    ASSERT_TRUE(cut[0].id.has_value());
    // An id cut to nothing is set but empty, which still makes a mention. The closed form
    // "@[Ann]()" stays plain text instead.
    EXPECT_TRUE(cut[0].id->isEmpty());
}

TEST(MentionParser, ReadableAndDisplayTexts) {
    struct Case {
        QString text;
        QString readable;
        QString display;
    };
    const Case cases[] = {
        {"", "", ""},
        {"no tokens", "no tokens", "no tokens"},
        {"Hi @[Alpha](u1) and #[Budget](k7)", "Hi @Alpha and #Budget", "Hi Alpha and #Budget"},
        {"Hi @[Al", "Hi @Al", "Hi Al"},
        {"Hi #[Bud", "Hi #Bud", "Hi #Bud"},
        // A token cut in its id part is left alone by both.
        {"Hi @[Alpha](u", "Hi @[Alpha](u", "Hi @[Alpha](u"},
        {"@[](1) @[x]", "@[](1) @[x]", "@[](1) @[x]"},
        {"@[Ann (HR)](42): ok", "@Ann (HR): ok", "Ann (HR): ok"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripMentionTokens(c.text), c.readable) << c.text.toStdString();
        EXPECT_EQ(displayMentionText(c.text), c.display) << c.text.toStdString();
    }
}

// The scanners are hand-written for speed; on any text they must agree with
// the token expressions.
TEST(MentionParser, AgreesWithTheTokenExpressionsOnRandomText) {
    const RegexReference reference;
    // Each character of the grammar plus a few ordinary ones. With so small a set, short texts
    // often form whole, broken and cut tokens, and the newline tests that names and ids may run
    // across lines.
    const QString alphabet = QStringLiteral("@#[]()ab \n");
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        for (int i = length(random); i > 0; --i) {
            text += alphabet[pick(random)];
        }
        // Stops at the first difference and prints the text, which can then be added to the fixed
        // cases.
        ASSERT_EQ(describe(parseMentions(text)), reference.parse(text)) << text.toStdString();
        ASSERT_EQ(stripMentionTokens(text), reference.replaceTokens(text, false))
            << text.toStdString();
        ASSERT_EQ(displayMentionText(text), reference.replaceTokens(text, true))
            << text.toStdString();
    }
}

TEST(MentionParser, LongRunsWithoutClosingBracketsStayPlain) {
    // The first "@[" opens a name that is never closed, and the later ones are part of that name,
    // so the result is a single plain segment.
    const QString opened = QStringLiteral("@[").repeated(50000);
    const auto segments = parseMentions(opened);
    ASSERT_EQ(segments.size(), 1);
    EXPECT_FALSE(segments[0].isMention());
    // Each of the 50000 openings waits for a ")" that never comes. Searching to the end of the
    // text again for each one would take quadratic time.
    EXPECT_EQ(stripMentionTokens(QStringLiteral("@[a](").repeated(50000)),
              QStringLiteral("@[a](").repeated(50000));
}
