// Bodies of a megabyte: what a folded body and its opening lay out is bounded by what they
// show, not by the text's length.
#include "bubble_content_fixture.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "shared/delta/delta_text.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>

namespace {

constexpr int kMegabyte = 1 << 20;

// The lines a document is laid out in at its current width.
int linesLaidOut(QTextDocument* document) {
    document->size();
    int lines = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        lines += block.layout()->lineCount();
    }
    return lines;
}

// The text the document holds (its blocks joined by line feeds).
int charactersHeld(const QTextDocument* document) {
    return document->characterCount() - 1;
}

QString deltaOf(const QString& text) {
    QJsonObject op;
    op.insert(QStringLiteral("insert"), text + u'\n');
    return QString::fromUtf8(QJsonDocument(QJsonArray{op}).toJson(QJsonDocument::Compact));
}

struct LongCase {
    const char* name;
    QString content;
    // The characters of text it holds, as the pieces together must hold them.
    int characters;
};

std::vector<LongCase> longCases() {
    const QString run(kMegabyte, u'x');
    const QString words = QStringLiteral("word ").repeated(kMegabyte / 5);
    QString lines;
    for (int i = 0; i < kMegabyte / 32; ++i) {
        lines += QStringLiteral("line %1 of a long body\n").arg(i, 8, 10, QLatin1Char('0'));
    }
    return {
        {"one run without blanks", run, kMegabyte},
        {"words", words, int(words.size())},
        {"lines", lines, int(lines.size())},
        {"a delta", deltaOf(run), kMegabyte},
    };
}

class BubbleLongTextTest : public BubbleContentTest {};

TEST_F(BubbleLongTextTest, AFoldedMegabyteBodyLaysOutOnlyWhatTheClampShows) {
    for (const LongCase& c : longCases()) {
        SCOPED_TRACE(c.name);
        auto* content = show(paramsFor(textMessage(c.content, QString::fromLatin1(c.name))));
        auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->isLong());
        ASSERT_FALSE(body->isExpanded());
        QTextDocument* document = content->textContent()->rendering()->document();
        QImage frame(content->size(), QImage::Format_ARGB32_Premultiplied);
        content->render(&frame);
        // The clamp shows about 15 lines of 14-px text; a 360-px line holds a few hundred
        // characters at most.
        EXPECT_LT(charactersHeld(document), 8000);
        EXPECT_LT(linesLaidOut(document), 80);
        EXPECT_GT(content->textContent()->heightForWidth(content->textContent()->width()),
                  CollapsibleMessageBody::clampHeightPx)
            << "the cut text still fills the clamp";
        EXPECT_LE(body->height(), CollapsibleMessageBody::clampHeightPx + 40);
        // Its text is the message's own start.
        EXPECT_TRUE(deltaToPlainText(c.content).startsWith(document->toPlainText().left(200)));
    }
}

TEST_F(BubbleLongTextTest, SeeMoreShowsTheWholeTextInBoundedPiecesAndSeeLessFoldsIt) {
    for (const LongCase& c : longCases()) {
        SCOPED_TRACE(c.name);
        auto* content = show(paramsFor(textMessage(c.content, QString::fromLatin1(c.name))));
        auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
        ASSERT_NE(body, nullptr);
        click(body->toggle());
        ASSERT_TRUE(body->isExpanded());
        // What the first frame after the click lays out: the first piece.
        QTextDocument* first = content->textContent()->rendering()->document();
        EXPECT_LE(charactersHeld(first), CollapsibleMessageBody::pieceChars + 1);
        EXPECT_GT(charactersHeld(first), CollapsibleMessageBody::pieceChars / 2);

        ASSERT_TRUE(spinUntil([body] { return body->piecesComplete(); }));
        auto* pieces = body->findChild<QWidget*>(QStringLiteral("collapsiblePieces"));
        ASSERT_NE(pieces, nullptr);
        int held = charactersHeld(content->textContent()->rendering()->document());
        int height = content->textContent()->height();
        const QList<DeltaContent*> parts = pieces->findChildren<DeltaContent*>();
        ASSERT_EQ(parts.size(), body->piecesShown());
        for (DeltaContent* part : parts) {
            QTextDocument* document = part->rendering()->document();
            ASSERT_LE(charactersHeld(document), CollapsibleMessageBody::pieceChars + 1);
            held += charactersHeld(document);
            height += part->height();
        }
        // Every character shows, in pieces cut at line breaks where the text has them
        // (those breaks start the next piece instead).
        EXPECT_LE(held, c.characters);
        EXPECT_GE(held + body->piecesShown() + 1, c.characters);
        EXPECT_GE(body->heightForWidth(body->width()), height) << "the body is as tall as its pieces";
        QImage frame(360, 800, QImage::Format_ARGB32_Premultiplied);
        content->render(&frame, QPoint(), QRegion(0, content->height() / 2, 360, 800));

        click(body->toggle());
        EXPECT_FALSE(body->isExpanded());
        EXPECT_EQ(body->findChild<QWidget*>(QStringLiteral("collapsiblePieces")), nullptr);
        EXPECT_LT(charactersHeld(content->textContent()->rendering()->document()), 8000);
    }
}

} // namespace

// The pieces of a body, read back in order, are the body; none splits a mention token, and
// the first is the body's start as a clamped view renders it.
TEST(DeltaPieces, CutABodyIntoConsecutiveBodiesOfItsKind) {
    const QString mention = QStringLiteral("@[Ann Lee](u-ann-1)");
    QString tokens;
    while (tokens.size() < 20000) {
        tokens += QStringLiteral("ab ") + mention + u' ';
    }
    QString broken;
    for (int i = 0; i < 900; ++i) {
        broken += QStringLiteral("short line %1\n").arg(i);
    }
    struct Case {
        const char* name;
        QString text;
        bool delta;
    };
    for (const Case& c : {
             Case{"a run", QString(10007, u'x'), false},
             Case{"mention tokens", tokens, false},
             Case{"lines", broken, false},
             Case{"surrogate pairs",
                  QStringLiteral("a") + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(3001),
                  false},
             Case{"a delta of two runs",
                  QStringLiteral(R"([{"insert":")") + QString(5000, u'a') +
                      QStringLiteral(R"("},{"insert":")") + QString(6000, u'b') +
                      QStringLiteral(R"(","attributes":{"bold":true}},{"insert":"\n"}])"),
                  true},
         }) {
        SCOPED_TRACE(c.name);
        const QStringList pieces = deltaContentPieces(c.text, 1000);
        ASSERT_GT(pieces.size(), 2);
        EXPECT_EQ(pieces.first(),
                  deltaLeadingContent(c.text, deltaFirstPieceChars(c.text, 1000), INT_MAX));
        QString joined;
        for (const QString& piece : pieces) {
            const QString text = c.delta ? deltaToPlainText(piece) : piece;
            EXPECT_LE(text.size(), 1000 + mention.size());
            if (!c.delta) {
                ASSERT_FALSE(text.isEmpty());
                EXPECT_FALSE(text.front().isLowSurrogate()) << "a pair stays whole";
            }
            if (!c.delta && !joined.isEmpty() && !joined.endsWith(u'\n') &&
                c.text.at(joined.size()) == u'\n') {
                joined += u'\n';
            }
            joined += text;
            if (!c.delta) {
                EXPECT_EQ(piece.count(QStringLiteral("@[")), piece.count(QStringLiteral("](")))
                    << "no token is split";
            }
        }
        EXPECT_EQ(joined, c.delta ? deltaToPlainText(c.text) : c.text);
    }
}
