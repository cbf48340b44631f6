// Bodies of a megabyte: what a folded body and its opening lay out is bounded by what they
// show, not by the text's length.
#include "bubble_content_fixture.h"

#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"
#include "shared/delta/delta_text.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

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
        ASSERT_EQ(content->collapsibleBody(), nullptr);
        MessageTextElement* body = content->textElement();
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->isFolded());
        QTextDocument* document = content->textView()->rendering()->document();
        QImage frame(content->host()->size(), QImage::Format_ARGB32_Premultiplied);
        content->host()->render(&frame);
        // The clamp shows about 15 lines of 14-px text; a 360-px line holds a few hundred
        // characters at most.
        EXPECT_LT(charactersHeld(document), 8000);
        EXPECT_LT(linesLaidOut(document), 80);
        EXPECT_GT(content->textView()->heightForWidth(body->rect.width()),
                  CollapsibleMessageBody::clampHeightPx)
            << "the cut text still fills the clamp";
        EXPECT_EQ(body->rect.height(), CollapsibleMessageBody::clampHeightPx);
        // Its text is the message's own start.
        EXPECT_TRUE(deltaToPlainText(c.content).startsWith(document->toPlainText().left(200)));
    }
}

// A translation of a megabyte shown folded: its label holds only the start the clamp shows
// (a few hundred characters a line, the lines the clamp holds), still filling the clamp, so
// measuring and painting it cost what shows; opened it holds the whole translation, folded
// again the start.
TEST_F(BubbleLongTextTest, AFoldedMegabyteTranslationHoldsOnlyWhatTheClampShows) {
    QString lines;
    for (int i = 0; i < kMegabyte / 32; ++i) {
        lines += QStringLiteral("line %1 of a translation\n").arg(i, 8, 10, QLatin1Char('0'));
    }
    const struct {
        const char* name;
        QString text;
        // A label breaks lines between words only: a run without blanks stays one line.
        bool wraps;
    } cases[] = {
        {"words", QStringLiteral("word ").repeated(kMegabyte / 5), true},
        {"lines", lines, true},
        {"one run", QString(kMegabyte, u'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextTranslationView translation{TextTranslation{"en", c.text}, false, false};
        auto* content =
            show(paramsFor(textMessage(QStringLiteral("original"), QString::fromLatin1(c.name))),
                 false, translation);
        auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->isLong());
        ASSERT_FALSE(body->isExpanded());
        QLabel* label = content->translatedText();
        ASSERT_NE(label, nullptr);
        QImage frame(content->host()->size(), QImage::Format_ARGB32_Premultiplied);
        content->host()->render(&frame);
        const QFontMetrics metrics(label->font());
        // The lines the clamp shows, and the characters such lines hold at most.
        const int shownLines = CollapsibleMessageBody::clampHeightPx / metrics.lineSpacing() + 1;
        EXPECT_LE(label->text().count(u'\n'), 2 * shownLines);
        EXPECT_LT(label->text().size(), 8000);
        EXPECT_TRUE(c.text.startsWith(label->text()));
        if (c.wraps) {
            EXPECT_GT(label->heightForWidth(label->width()), CollapsibleMessageBody::clampHeightPx)
                << "the cut text still fills the clamp";
        } else {
            EXPECT_LT(label->heightForWidth(label->width()), 2 * metrics.lineSpacing());
        }
        EXPECT_LE(body->height(), CollapsibleMessageBody::clampHeightPx + 40);

        if (&c == &cases[0]) {
            // Opening lays the whole translation out once: only one case pays for it.
            click(body, body->toggle());
            ASSERT_TRUE(body->isExpanded());
            EXPECT_EQ(label->text().size(), c.text.size());
            click(body, body->toggle());
            ASSERT_FALSE(body->isExpanded());
            EXPECT_LT(label->text().size(), 8000);
        }
        delete content;
    }
}

// The opened body in a chat list's viewport: the pieces near what shows, and only those, are
// laid out, wherever the list is scrolled; See Less folds it and drops them.
TEST_F(BubbleLongTextTest, AnOpenedLongBodyLaysOutOnlyThePiecesNearTheView) {
    std::vector<LongCase> cases = longCases();
    cases.push_back({"twenty megabytes", QString(20 * kMegabyte, u'x'), 20 * kMegabyte});
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = new QScrollArea(window.get());
        list->setFixedSize(380, 600);
        list->setWidgetResizable(true);
        auto* column = new QWidget;
        auto* rows = new QVBoxLayout(column);
        auto* content = hostedContentOf(*container, column);
        content->setInputs(paramsFor(textMessage(c.content, QString::fromLatin1(c.name))), false,
                           {});
        content->host()->setFixedWidth(360);
        rows->addWidget(content->host());
        list->setWidget(column);
        window->layout()->addWidget(list);
        QApplication::processEvents();
        ASSERT_NE(content->foldToggle(), nullptr);
        click(content->host(), content->foldToggle());
        auto* body = qobject_cast<CollapsibleMessageBody*>(content->collapsibleBody());
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(body->isExpanded());
        // What the first frame after the click lays out: the first piece.
        QTextDocument* first = content->textView()->rendering()->document();
        EXPECT_LE(charactersHeld(first), CollapsibleMessageBody::pieceChars + 1);
        EXPECT_GT(charactersHeld(first), CollapsibleMessageBody::pieceChars / 2);

        const QStringList expected =
            deltaContentPieces(c.content, CollapsibleMessageBody::pieceChars);
        ASSERT_TRUE(spinUntil([body] { return body->piecesComplete(); }));
        ASSERT_EQ(body->pieceCount(), expected.size() - 1);
        auto* pieces = body->findChild<QWidget*>(QStringLiteral("collapsiblePieces"));
        ASSERT_NE(pieces, nullptr);

        // The laid-out pieces: few, each the message's own piece, together covering the
        // viewport's rows of the body. Returns the lowest and highest index.
        const auto checkLive = [&](const char* where) -> std::pair<int, int> {
            SCOPED_TRACE(where);
            // A piece let go is hidden at once and deleted on a later turn of the loop.
            QList<DeltaContent*> parts =
                pieces->findChildren<DeltaContent*>(Qt::FindDirectChildrenOnly);
            parts.removeIf([](const DeltaContent* part) { return part->isHidden(); });
            EXPECT_EQ(parts.size(), body->piecesShown());
            const QRect view(pieces->mapFrom(list->viewport(), QPoint()), list->viewport()->size());
            if (view.intersects(pieces->rect())) {
                EXPECT_GT(parts.size(), 0);
            }
            EXPECT_LE(parts.size(), 48) << "not bounded by the view";
            int lowest = INT_MAX;
            int highest = -1;
            QRegion covered;
            for (DeltaContent* part : parts) {
                const int index = part->property("pieceIndex").toInt();
                lowest = std::min(lowest, index);
                highest = std::max(highest, index);
                EXPECT_EQ(part->rendering()->document()->toPlainText().trimmed(),
                          deltaToPlainText(expected.at(index + 1)).trimmed());
                EXPECT_LT(std::abs(part->geometry().center().y() - view.center().y()), 3 * 700)
                    << "piece " << index << " is far from the view";
                covered += part->geometry();
            }
            EXPECT_TRUE((QRegion(view & pieces->rect()) - covered).isEmpty())
                << "a part of the view shows no piece";
            return {lowest, highest};
        };

        // The body's top in view, then its middle.
        const auto [topLowest, topHighest] = checkLive("at the top");
        if (topHighest >= 0) {
            EXPECT_EQ(topLowest, 0);
        }
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        ASSERT_TRUE(spinUntil([body] { return body->piecesComplete(); }));
        QApplication::processEvents();
        const auto [midLowest, midHighest] = checkLive("in the middle");
        EXPECT_GT(midLowest, body->pieceCount() / 4) << "the top's pieces were kept";
        EXPECT_LT(midHighest, body->pieceCount() * 3 / 4);
        EXPECT_GT(body->height(), 30 * list->height()) << "the body is as tall as its whole text";
        QImage frame(list->size(), QImage::Format_ARGB32_Premultiplied);
        list->render(&frame);
        // Copy takes the whole message, whichever pieces are laid out.
        const MessageLayoutElement* copy = content->copyElement();
        ASSERT_NE(copy, nullptr);
        QGuiApplication::clipboard()->clear();
        passToastRepeatWindow();
        click(content->host(), copy);
        EXPECT_TRUE(QGuiApplication::clipboard()->text() ==
                    deltaToReadableText(c.content).trimmed());

        // Closing it has only the pieces near the view to destroy.
        EXPECT_LT(body->findChildren<QObject*>().size(), 1000);
        const int live = body->piecesShown();
        int destroyed = 0;
        for (DeltaContent* part : pieces->findChildren<DeltaContent*>()) {
            QObject::connect(part, &QObject::destroyed, [&destroyed] { ++destroyed; });
        }
        // Folded again, the content paints it: the control goes with its pieces.
        click(body, body->toggle());
        QApplication::processEvents();
        EXPECT_FALSE(container->read(expandedMessageIdsProvider)
                         .state()
                         .contains(QString::fromLatin1(c.name)));
        EXPECT_EQ(content->collapsibleBody(), nullptr);
        ASSERT_NE(content->textElement(), nullptr);
        EXPECT_TRUE(content->textElement()->isFolded());
        EXPECT_EQ(destroyed, live);
        EXPECT_LT(charactersHeld(content->textView()->rendering()->document()), 8000);
        delete list;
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
        // A plain text's pieces as spans of it are the same pieces.
        const auto spans = deltaContentPieceSpans(c.text, 1000);
        ASSERT_EQ(spans.has_value(), !c.delta);
        if (spans) {
            ASSERT_EQ(spans->size(), std::size_t(pieces.size()));
            for (std::size_t i = 0; i < spans->size(); ++i) {
                EXPECT_EQ(c.text.mid((*spans)[i].first, (*spans)[i].second), pieces[int(i)]);
            }
        }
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
