// The bubble's frame and its parts: the long-body rule and its clamp shared by every
// bubble of a message, the reactions handed to the chips, what copying puts on the
// clipboard, the self-delete chip on virtual time and the seen-by card, with real
// widgets under the offscreen platform.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"
#include "features/conversation/presentation/widgets/bubble/message_row_layout.h"
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_receipt.h"
#include "features/conversation/presentation/widgets/bubble/seen_by_tooltip.h"
#include "features/conversation/presentation/widgets/bubble/translated_message_footer.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "held_image_cache.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/message_row_look.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "test_dirs.h"
#include "utils/common/sender_avatar_color.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidgetItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// A click on the body's See More / See Less, where the body paints it.
void pressToggle(CollapsibleMessageBody* body) {
    // An ASSERT in a helper returns from the helper alone, so after a failure here the calling
    // test runs on without the click. The empty-rect check matters because the toggle gets its
    // place from a layout pass: before that, its centre is no point worth clicking.
    ASSERT_NE(body->toggle(), nullptr);
    ASSERT_FALSE(body->toggle()->rect.isEmpty());
    // The click goes to the body, since the toggle is a painted part with a rectangle in the
    // body's coordinates and not a widget that could take the event.
    QTest::mouseClick(body, Qt::LeftButton, {}, body->toggle()->rect.center());
}

// Counts breaks, not lines: linesOf(12) has 13 lines, 12 line breaks and 12 * 5 + 3 = 63
// characters. That is far under the length limit, so the break rule alone decides for these texts.
QString linesOf(int breaks) {
    return QStringLiteral("line\n").repeated(breaks) + QStringLiteral("end");
}

// A delta of `ops` bold inserts of "x": long as stored, short to read.
QString boldDelta(int ops, const QString& insert = QStringLiteral("x")) {
    QStringList parts;
    for (int i = 0; i < ops; ++i) {
        // An insert of "x" takes 41 characters as stored, so 40 of them with 39 commas and two
        // brackets make 1681 characters, of which a reader sees 40. With 20 letters per insert the
        // reader sees 800, past the 700 allowed at 273 px.
        parts << QStringLiteral("{\"insert\":\"%1\",\"attributes\":{\"bold\":true}}").arg(insert);
    }
    return QStringLiteral("[") + parts.join(u',') + QStringLiteral("]");
}

TEST(LongBodyRule, LineBreaksAndLengthAgainstTheWidthsLimit) {
    constexpr double unbounded = std::numeric_limits<double>::infinity();
    // The C++ literal "a\\n" is a letter, a backslash and an n, the way JSON stores a line break.
    // The text holds no real newline, so a count that looked for newline characters alone would
    // find none.
    const QString escaped13 =
        QStringLiteral("[{\"insert\":\"") + QStringLiteral("a\\n").repeated(13) + "\"}]";
    // Each limit is tried on both sides. The character limit grows with the width, 700 at 273 px
    // and 1400 at 546 px, while the break limit stays at 12: the row at 2000 px is long by its 13
    // breaks although its characters are few. An infinite or NaN width falls back to 700.
    const struct {
        const char* name;
        QString text;
        double width;
        bool isLong;
    } cases[] = {
        {"12 line breaks", linesOf(12), 273, false},
        {"13 line breaks", linesOf(13), 273, true},
        {"13 line breaks on a wide bubble", linesOf(13), 2000, true},
        {"13 escaped line breaks in a delta", escaped13, 273, true},
        {"700 characters at 273 px", QString(700, u'a'), 273, false},
        {"701 characters at 273 px", QString(701, u'a'), 273, true},
        {"1400 characters at 546 px", QString(1400, u'a'), 546, false},
        {"1401 characters at 546 px", QString(1401, u'a'), 546, true},
        {"701 characters, unbounded", QString(701, u'a'), unbounded, true},
        {"701 characters, no width", QString(701, u'a'), std::nan(""), true},
        {"12 breaks and 701 characters", linesOf(12) + QString(650, u'a'), 273, true},
        // Raw against readable: the markup alone does not make a body long.
        {"long delta, short to read", boldDelta(40), 273, false},
        {"long delta, long to read", boldDelta(40, QString(20, u'y')), 273, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two functions work as a pair: longBodyChars turns the width into a character limit,
        // and isLongBody weighs the text against that limit and against the break rule.
        EXPECT_EQ(isLongBody(c.text, longBodyChars(c.width)), c.isLong);
    }
    EXPECT_EQ(longBodyChars(273), 700);
    EXPECT_EQ(longBodyChars(546), 1400);
    EXPECT_EQ(longBodyChars(unbounded), 700);
    EXPECT_EQ(lineBreakCount(escaped13), 13);
    // A pair counts once and both characters are consumed; a lone backslash is no break.
    EXPECT_EQ(lineBreakCount(QStringLiteral("a\\nb\nc\\")), 2);
    // The literal is two backslashes and an n. The first backslash does not shield the second, so
    // the second still pairs with the n and counts as one break.
    EXPECT_EQ(lineBreakCount(QStringLiteral("\\\\n")), 1);
}

TEST(BubbleChipReactions, OnlyTheViewersLoneTickLeavesTheChips) {
    using Counts = QList<std::pair<QString, int>>;
    // A tick is dropped when its count is 1 and the viewer's own set contains it, since then
    // nobody else gave it. At a count of 2 somebody else is in it and the chip stays with the full
    // count. The third row shows that ownership goes by emoji: the viewer reacted with a thumb, so
    // the lone tick is another member's and remains.
    const struct {
        const char* name;
        Counts counts;
        QSet<QString> mine;
        Counts chips;
    } cases[] = {
        {"my lone tick", {{"👍", 2}, {"✅", 1}}, {"✅", "👍"}, {{"👍", 2}}},
        {"my tick and another", {{"✅", 2}}, {"✅"}, {{"✅", 2}}},
        {"someone else's lone tick", {{"✅", 1}}, {"👍"}, {{"✅", 1}}},
        {"no tick of mine", {{"❤️", 1}}, {}, {{"❤️", 1}}},
        {"nothing", {}, {"✅"}, {}},
    };
    for (const auto& c : cases) {
        // The comparison covers order as well as content, as the result is a list of pairs.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChatReportMessageBubble::chipReactions(c.counts, c.mine), c.chips);
    }
}

TEST(BubbleCopyText, ReportHeaderTranslationAloneAndNothingForEmptyText) {
    const AppLocalizations& english = AppLocalizations::orEnglish(nullptr);
    // One moment with a time and one without, so that both forms of the label pass through the
    // copied header.
    const ReportMoment from{QDate(2026, 3, 5), QTime(9, 30)};
    const ReportMoment to{QDate(2026, 3, 6), std::nullopt};
    const ReportSplitSource report{from, QStringLiteral("Done @[Ann](u3)"), to};
    const ReportSplitSource plain{std::nullopt, std::nullopt, std::nullopt};
    const TextTranslationView none;
    // These two views differ in the second field alone: false while the translation shows, true
    // once the reader went back to the original. In the latter case the translation is still
    // stored but must not be copied.
    const TextTranslationView shown{TextTranslation{"de", "Fertig Ann"}, false, false};
    const TextTranslationView original{TextTranslation{"de", "Fertig Ann"}, true, false};
    // A shown translation is copied alone, without the From and To lines. Otherwise a report is
    // put together from its split parts, which is why its text can be left out here. Mentions lose
    // their markup, @[Bo](u4) becoming @Bo, and outer blanks are trimmed. A report whose body is
    // blank copies nothing at all, not a bare header.
    const struct {
        const char* name;
        TextTranslationView view;
        ReportSplitSource split;
        QString text;
        QString copied;
    } cases[] = {
        {"report with both moments", none, report, QString(),
         QStringLiteral("From: ") + from.label() + "\nTo: " + to.label() + "\nDone @Ann"},
        {"the same report translated", shown, report, QString(), QStringLiteral("Fertig Ann")},
        {"translation hidden again", original, report, QString(),
         QStringLiteral("From: ") + from.label() + "\nTo: " + to.label() + "\nDone @Ann"},
        {"plain message", none, plain, QStringLiteral("  hi @[Bo](u4)  "),
         QStringLiteral("hi @Bo")},
        {"blank message", none, plain, QStringLiteral("   "), QString()},
        {"report without body text", none, ReportSplitSource{from, QStringLiteral(" "), to},
         QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChatReportMessageBubbleContent::copyText(c.view, c.split, c.text, english),
                  c.copied);
    }
    // The expected texts above are built with label() itself, so they would follow a change in its
    // format. These two lines pin the format: a comma and the time when there is one, no comma
    // when there is not.
    EXPECT_EQ(from.label().right(7), QStringLiteral(", 09:30"));
    EXPECT_FALSE(to.label().contains(u','));
}

// The id matters to callers: what the reader has opened is kept by message id, so two bubbles made
// with the same id fold and unfold together, and one with another id does not. The fixed date
// keeps the drawn time the same on every run.
ChatMessage frameMessage(const QString& id, bool isMe, const QString& content) {
    ChatMessage message;
    message.id = id;
    message.senderId = isMe ? QStringLiteral("me") : QStringLiteral("u2");
    message.senderName = isMe ? QStringLiteral("Me Myself") : QStringLiteral("Aye Chan");
    message.content = content;
    message.isMe = isMe;
    message.status = MessageStatus::delivered;
    message.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5));
    message.timestamp = message.createdAt;
    return message;
}

// Real bubbles in a window on virtual time.
class BubbleFrameTest : public ::testing::Test {
protected:
    // The window is shown before a test adds anything, so widgets are laid out at a real size as
    // they arrive. 1280 px is the wide case; tests about the narrow one resize the window
    // themselves.
    BubbleFrameTest() {
        window.resize(1280, 800);
        new AppLocalizationsScope(&window);
        new QVBoxLayout(&window);
        window.show();
    }

    template <class W> W* add(W* widget) {
        window.layout()->addWidget(widget);
        widget->show();
        // Lets the posted layout requests run, so that a caller can read geometry and painted
        // rectangles as soon as add() returns.
        QApplication::processEvents();
        return widget;
    }

    // A self-delete chip as a footer places it: in a row of a pane that draws it.
    struct Expiry {
        // The row takes the chip as a layout item and the pane owns the row, so deleting the pane
        // ends the chip too. After that the chip pointer must not be used.
        MessageElementPane* pane;
        MessageExpiryElement* chip;
    };
    Expiry expiry(qint64 seconds, std::optional<ExpiringMessage> clock) {
        auto* pane = new MessageElementPane(&window);
        auto* row = new QHBoxLayout(pane);
        row->setContentsMargins(0, 0, 0, 0);
        // The look is read from the pane, which already has the window as its parent here. An
        // empty clock makes a chip that shows its window of seconds and does not count.
        auto* chip = new MessageExpiryElement(container, seconds, std::move(clock),
                                              MessageRowLook::of(pane), pane, row);
        row->addItem(chip);
        add(pane);
        return {pane, chip};
    }

    ChatReportMessageBubble* bubble(const ChatMessage& message) {
        // Everything but the message keeps its default. The bubble belongs to the window, so it
        // lives until the test ends unless the test deletes it.
        ChatReportMessageBubble::Params params;
        params.message = message;
        return add(new ChatReportMessageBubble(container, std::move(params), &window));
    }

    static CollapsibleMessageBody* bodyOf(ChatReportMessageBubble* bubble) {
        // Null while the body is folded or short, because then the text is painted by the content
        // and no collapsible widget exists; qobject_cast passes the null on.
        return qobject_cast<CollapsibleMessageBody*>(bubble->content()->collapsibleBody());
    }
    // The body while it shows folded, a painted part of the content; null otherwise.
    static MessageTextElement* foldedOf(ChatReportMessageBubble* bubble) {
        MessageTextElement* text = bubble->content()->textElement();
        return text && text->isFolded() ? text : nullptr;
    }

    TestDirs dirs;
    VirtualTimeSource time;
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())}, &time};
    // Declared last so that it is destroyed first: the widgets in it hold on to the container, and
    // the container to the virtual time, so both must still exist while the window takes its
    // children down.
    QWidget window;
};

TEST_F(BubbleFrameTest, SeeMoreOnOneBubbleOpensEveryBubbleOfThatMessage) {
    const QString text = linesOf(30);
    // Two bubbles of one message and one of another with the same text, so that what they share
    // can come from the id and not from the content.
    ChatReportMessageBubble* first = bubble(frameMessage("m1", false, text));
    ChatReportMessageBubble* second = bubble(frameMessage("m1", false, text));
    ChatReportMessageBubble* other = bubble(frameMessage("m2", false, text));
    for (ChatReportMessageBubble* each : {first, second, other}) {
        EXPECT_EQ(bodyOf(each), nullptr);
        const MessageTextElement* folded = foldedOf(each);
        ASSERT_TRUE(folded);
        EXPECT_EQ(folded->rect.height(), CollapsibleMessageBody::clampHeightPx);
        ASSERT_NE(each->content()->foldToggle(), nullptr);
        EXPECT_EQ(each->content()->foldToggle()->text(), QStringLiteral("See More"));
    }

    // The folded text's toggle is painted, so the click is sent to the content's host at the
    // toggle's rectangle. Only the first bubble is clicked.
    QTest::mouseClick(first->content()->host(), Qt::LeftButton, {},
                      first->content()->foldToggle()->rect.center());
    QApplication::processEvents();
    // The second bubble opens without a click of its own. In both, the painted fold has given way
    // to a CollapsibleMessageBody. The margin of 40 px over the clamp tells an opened body from a
    // clamped one that merely gained a toggle line.
    for (ChatReportMessageBubble* each : {first, second}) {
        EXPECT_EQ(foldedOf(each), nullptr);
        CollapsibleMessageBody* body = bodyOf(each);
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->isExpanded());
        EXPECT_GT(body->height(), CollapsibleMessageBody::clampHeightPx + 40);
        EXPECT_FALSE(body->isFaded());
        ASSERT_NE(body->toggle(), nullptr);
        EXPECT_EQ(body->toggle()->text(), QStringLiteral("See Less"));
    }
    // Same text but another id, so it has to stay folded.
    EXPECT_TRUE(foldedOf(other));

    // Closed from the bubble that was not clicked before: either one can change the shared state.
    // The toggle now belongs to the body widget, hence pressToggle instead of a click on the host.
    pressToggle(bodyOf(second));
    // Built again once the press is over, and placed by the layout pass after.
    QApplication::processEvents();
    QApplication::processEvents();
    for (ChatReportMessageBubble* each : {first, second}) {
        EXPECT_EQ(bodyOf(each), nullptr);
        ASSERT_TRUE(foldedOf(each));
        EXPECT_EQ(foldedOf(each)->rect.height(), CollapsibleMessageBody::clampHeightPx);
    }
    // Closing takes the id out of the set, so nothing is left behind for messages that are back in
    // their first state.
    EXPECT_TRUE(container.read(expandedMessageIdsProvider).state().isEmpty());

    // A short body has no toggle and no fade: painted whole, as a part of the content.
    ChatReportMessageBubble* shortOne = bubble(frameMessage("m3", false, linesOf(12)));
    EXPECT_EQ(bodyOf(shortOne), nullptr);
    EXPECT_EQ(shortOne->content()->seeMoreElement(), nullptr);
    const MessageTextElement* painted = shortOne->content()->textElement();
    ASSERT_NE(painted, nullptr);
    EXPECT_GT(painted->rect.height(), 0);
    // The painted height is the full height the text needs at that width, so nothing is cut from a
    // body of 12 line breaks.
    EXPECT_EQ(painted->rect.height(), painted->textView().heightForWidth(painted->rect.width()));
}

// A body judged short at its first width may turn long when its bubble narrows, also in a
// layout pass while it is hidden: it is clamped, faded and toggled as one long from the
// start, and shows whole again, drawn as a body that was never long, when widened.
TEST_F(BubbleFrameTest, BodyThatTurnsLongWhenNarrowedIsClampedAndShowsWholeWhenWidened) {
    // Both bodies stacked, opened at the narrow width, whatever font an earlier theme left:
    // the window is tall enough that the visible region measured is the body's own.
    window.resize(window.width(), 2400);
    // "word " is five characters, so the loop stops at exactly 600, and with no line break in it
    // the length alone can decide. The two ASSERTs below hold the premise of the test: short at
    // the wide width, long at the narrow one.
    QString words;
    while (words.size() < 600) {
        words += QStringLiteral("word ");
    }
    const int wide = CollapsibleMessageBody::unboundedWidthPx;
    const int narrow = 200;
    ASSERT_FALSE(CollapsibleMessageBody::isLongAt(words, wide));
    ASSERT_TRUE(CollapsibleMessageBody::isLongAt(words, narrow));
    // Factories rather than widgets, since each CollapsibleMessageBody needs a text widget of its
    // own and the loops below make two per pass. A plain label and a delta text cover two kinds of
    // child that wrap and report their height in different ways.
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } kinds[] = {
        {"wrapped label",
         [&] {
             auto* label = new QLabel(words);
             label->setWordWrap(true);
             return label;
         }},
        {"delta text",
         [&] {
             DeltaContentOptions options;
             options.content = words;
             return new DeltaContent(&container, options);
         }},
    };
    struct Step {
        const char* name;
        int width;
        bool expand; // the reader's choice before the look is checked
        bool clamped;
    };
    // The steps run on one body and each starts where the last one ended, so their order counts.
    // "closed again" has to come before "widened": the last step then goes from a clamped body
    // straight to a whole one. expand is the state wanted after the step, not a click to make.
    const Step steps[] = {
        {"narrowed", narrow, false, true},
        {"opened", narrow, true, false},
        {"closed again", narrow, false, true},
        {"widened", wide, false, false},
    };
    for (const auto& kind : kinds) {
        for (const bool resizedHidden : {false, true}) {
            SCOPED_TRACE(kind.name);
            SCOPED_TRACE(resizedHidden ? "resized while hidden, then shown" : "resized on screen");
            // The container keeps opened ids from one pass to the next, so each kind and each way
            // of resizing gets its own id. The "-fresh" suffix keeps the reference apart: opening
            // the body under test must not open it too.
            const QString id = QString::fromLatin1(kind.name) + (resizedHidden ? "-hidden" : "");
            auto* fresh =
                add(new CollapsibleMessageBody(container, id + "-fresh", words, kind.make()));
            auto* body = add(new CollapsibleMessageBody(container, id, words, kind.make()));
            QWidget* text = body->body();
            for (CollapsibleMessageBody* each : {fresh, body}) {
                // A fixed width takes the decision away from the window's layout, which would
                // otherwise stretch both to the window.
                each->setFixedWidth(wide);
            }
            QApplication::processEvents();
            ASSERT_FALSE(body->isLong());
            const int whole = text->heightForWidth(wide);
            // Grabs just the rows the whole text fills, so any extra height the layout gives one
            // of the two stays out of the picture.
            const auto drawn = [whole](QWidget* widget) {
                return widget->grab(QRect(0, 0, widget->width(), whole)).toImage();
            };
            // The two must be alike before anything is resized, or the comparison after widening
            // would prove nothing.
            ASSERT_EQ(drawn(body), drawn(fresh));

            for (const Step& step : steps) {
                SCOPED_TRACE(step.name);
                // Hidden just for steps that change the width, "narrowed" and "widened". These
                // need no press, so the clicks of the steps between them always reach a visible
                // body.
                if (resizedHidden && step.width != body->width()) {
                    body->hide();
                }
                body->setFixedWidth(step.width);
                // A press flips the state, so it is made only when the body is not yet as the step
                // wants it.
                if (step.expand != body->isExpanded()) {
                    pressToggle(body);
                }
                QApplication::processEvents();
                body->show();
                QApplication::processEvents();
                // Taken from the width and not from step.clamped: an opened body is not clamped
                // and yet still long, which is why it keeps a toggle that says See Less.
                const bool long_ = step.width < wide;
                EXPECT_EQ(body->isLong(), long_);
                EXPECT_EQ(body->isFaded(), step.clamped);
                EXPECT_TRUE(text->isVisible());
                // The text widget keeps its full height even while clamped. The cut is made around
                // it, so the visible region tells how much can be seen, and height() does not.
                EXPECT_EQ(text->height(), text->heightForWidth(step.width));
                const int shown = step.clamped ? CollapsibleMessageBody::clampHeightPx
                                               : text->heightForWidth(step.width);
                EXPECT_EQ(text->visibleRegion().boundingRect().height(), shown);
                EXPECT_EQ(body->toggle() != nullptr, long_);
                if (long_) {
                    EXPECT_EQ(body->toggle()->text(), step.expand ? QStringLiteral("See Less")
                                                                  : QStringLiteral("See More"));
                    // The toggle stands 4 px below the visible part, whether that is the clamp or
                    // the whole text, so it moves down when the body opens.
                    EXPECT_EQ(body->toggle()->rect.top(), shown + 4);
                } else {
                    // Pixel for pixel as the body that was never narrowed: no fade, clip or toggle
                    // may be left over.
                    EXPECT_EQ(drawn(body), drawn(fresh));
                }
            }
            delete body;
            delete fresh;
        }
    }
}

// The clamped body draws its fade itself; it must look as an opacity effect with a mask over the
// whole clip drew it: dimmed, then fading out from 224 px to nothing at 252, over the fill.
TEST_F(BubbleFrameTest, ClampedBodyFadesAsAnOpacityMaskDrewIt) {
    ChatReportMessageBubble* shown = bubble(frameMessage("m1", false, linesOf(30)));
    const MessageTextElement* body = foldedOf(shown);
    ASSERT_TRUE(body);
    QWidget* host = shown->content()->host();
    const QRect clip = body->rect;
    ASSERT_EQ(clip.height(), CollapsibleMessageBody::clampHeightPx);
    const QColor fill = shown->shell()->fill();
    // `area` of `widget` drawn over the bubble's fill, as the list paints it: the image is as
    // large as `size`, and `origin` of the widget lands on its top left.
    const auto drawn = [&fill](QWidget* widget, QSize size, QPoint origin, QRect area) {
        // DrawChildren without DrawWindowBackground leaves the widget's own backdrop out, so the
        // fill painted here stays behind the text in both pictures. The target offset is
        // area.topLeft() - origin: with the fold's corner passed for both, as done for the host,
        // it is zero and the fold lands at the top left of the image.
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(fill);
        widget->render(&image, area.topLeft() - origin, QRegion(area), QWidget::DrawChildren);
        return image;
    };

    // The same text in a box faded by the mask effect.
    QWidget reference;
    // Shown for layout and polish, yet kept off the screen. Palette and font are taken from the
    // host, because any difference in them would show up as a difference in the fade.
    reference.setAttribute(Qt::WA_DontShowOnScreen);
    reference.setPalette(host->palette());
    reference.setFont(host->font());
    reference.resize(clip.size());
    auto* box = new QWidget(&reference);
    box->setGeometry(reference.rect());
    auto* copy = new DeltaContent(&container, body->options(), box);
    copy->setFont(host->font());
    // The copy gets its full height although the box is only as tall as the clamp: the box cuts it
    // off, as the fold does.
    copy->setGeometry(0, 0, clip.width(), copy->heightForWidth(clip.width()));
    reference.show();
    QApplication::processEvents();
    // Taken before the effect is set, as a control. If the effect did not work under this
    // platform, both pictures would be plain text, and the ASSERT_NE below stops the test there.
    const QImage unfaded = drawn(&reference, clip.size(), QPoint(), reference.rect());
    auto* fade = new QGraphicsOpacityEffect(box);
    // Two things add up: the opacity dims the whole clip, and the mask then takes the lower end
    // down to nothing. setColorAt wants a fraction of the gradient, so fadeStart is a share of the
    // clamp; 224 px of 252 is about 0.889.
    fade->setOpacity(CollapsibleMessageBody::foldedOpacity);
    QLinearGradient mask(0, 0, 0, CollapsibleMessageBody::clampHeightPx);
    mask.setColorAt(0, Qt::black);
    mask.setColorAt(CollapsibleMessageBody::fadeStart, Qt::black);
    mask.setColorAt(1, Qt::transparent);
    fade->setOpacityMask(QBrush(mask));
    // The box takes ownership of the effect, so it needs no delete here.
    box->setGraphicsEffect(fade);
    const QImage expected = drawn(&reference, clip.size(), QPoint(), reference.rect());
    ASSERT_NE(expected, unfaded) << "the mask fades nothing";

    EXPECT_EQ(drawn(host, clip.size(), clip.topLeft(), clip), expected);
    // Repainted in slices (the list's viewport moving over it), the body draws the same.
    QImage slices(clip.size(), QImage::Format_ARGB32_Premultiplied);
    slices.fill(fill);
    for (int top = 0; top < clip.height(); top += 40) {
        // The last slice takes what remains instead of running past the clip: with 252 px that is
        // six slices of 40 and one of 12.
        const QRect slice(clip.left(), clip.top() + top, clip.width(),
                          std::min(40, clip.height() - top));
        // The slice's top left is placed at the target offset, so the y of the offset has to
        // advance with the slice or the strips would be painted over each other.
        host->render(&slices, QPoint(0, top), QRegion(slice), QWidget::DrawChildren);
    }
    // The gradient steps from another origin in each slice: a level or two apart at most.
    ASSERT_EQ(slices.size(), expected.size());
    int worst = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb a = slices.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            // Keeps the largest difference found in one channel of one pixel, alpha included. An
            // average would hide a single visible seam between two slices.
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    EXPECT_LE(worst, 2);
}

TEST_F(BubbleFrameTest, ForwardedLabelShowsOutsideEditingOnly) {
    ChatMessage message = frameMessage("m1", false, QStringLiteral("passed on"));
    message.wasForwarded = true;
    ChatReportMessageBubble* shown = bubble(message);
    const BubbleBoxText* label = shown->boxText(QStringLiteral("forwardedText"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Forwarded"));
    EXPECT_EQ(label->name(), QStringLiteral("Forwarded")) << "named for screen readers";
    // A lookup instead of a stored pointer, since setParams below may replace the box's elements;
    // it is asked again after each change.
    const auto arrow = [shown]() -> const MessageIconElement* {
        for (const MessageLayoutElement* element : shown->boxElements()) {
            const auto* icon = dynamic_cast<const MessageIconElement*>(element);
            if (icon && icon->objectName() == QStringLiteral("forwardedArrow")) {
                return icon;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(arrow());
    // The arrow leads the word, 4 px before it, on the same line's middle.
    EXPECT_EQ(arrow()->rect.right() + 1 + 4, label->rect.left());
    // One pixel of play, as the middles of an odd and an even height cannot meet exactly in whole
    // pixels.
    EXPECT_LE(std::abs(arrow()->rect.center().y() - label->rect.center().y()), 1);

    // Starts from a copy of the bubble's own parameters, so isEditing is the one thing that
    // changes.
    ChatReportMessageBubble::Params editing = shown->params();
    editing.isEditing = true;
    shown->setParams(editing);
    EXPECT_FALSE(shown->boxText(QStringLiteral("forwardedText")));
    EXPECT_FALSE(arrow());
}

TEST_F(BubbleFrameTest, ShellWidthFollowsTheWindowsSizeClassAndReportsItsBox) {
    // Stays empty until the callback runs, which lets the test tell "not called" from a call with
    // empty values.
    std::optional<std::pair<QPoint, QSize>> pressed;
    MessageBubbleShell::Inputs inputs;
    inputs.child = new QLabel(QStringLiteral("hello"));
    inputs.isMe = true;
    inputs.onLongPress = [&pressed](QPoint topLeft, QSize size) {
        pressed = std::make_pair(topLeft, size);
    };
    auto* shell = add(new MessageBubbleShell(std::move(inputs), &window));
    EXPECT_EQ(shell->maximumBubbleWidth(), 512); // 40 % of 1280
    // Outside the box the secondary click is not the bubble's.
    const QPoint outside = shell->boxRect().topLeft() - QPoint(2, 0);
    QContextMenuEvent beside(QContextMenuEvent::Mouse, outside, shell->mapToGlobal(outside));
    QApplication::sendEvent(shell, &beside);
    EXPECT_FALSE(pressed);
    const QPoint inside = shell->boxRect().topLeft() + QPoint(2, 2);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inside, shell->mapToGlobal(inside));
    QApplication::sendEvent(shell, &menu);
    ASSERT_TRUE(pressed);
    // The position is reported in screen coordinates and the size as that of the box, not of the
    // whole row.
    EXPECT_EQ(pressed->first, shell->mapToGlobal(shell->boxRect().topLeft()));
    EXPECT_EQ(pressed->second, shell->boxRect().size());
    // Own bubbles sit on the right.
    EXPECT_GT(shell->boxRect().x(), window.width() / 2);

    // A narrower window changes the share, not just the result: 40 % of 400 would be 160, but a
    // small window allows 85 %. The shell that exists already has to follow the resize.
    window.resize(400, 800);
    QApplication::processEvents();
    EXPECT_EQ(shell->maximumBubbleWidth(), 340); // 85 % of 400

    // Others' bubbles sit on the left with the small corner at the bottom left.
    MessageBubbleShell::Inputs others;
    others.child = new QLabel(QStringLiteral("hi"));
    auto* left = add(new MessageBubbleShell(std::move(others), &window));
    EXPECT_LT(left->boxRect().x(), window.width() / 2);
    // The third and fourth radii are the two bottom corners, right before left. The small one
    // changes place with the side the bubble sits on.
    EXPECT_EQ(MessageBubbleShell::cornersFor(false), BubbleCornerRadii::circular(15, 15, 15, 4));
    EXPECT_EQ(MessageBubbleShell::cornersFor(true), BubbleCornerRadii::circular(15, 15, 4, 15));
}

// The bubble's box is a layout of the shell; it must take the place a control capped at the
// bubble's width, holding the padded column, took in the same row: short and wrapping text,
// a row narrower than the cap, a taller side control to be centred beside, and the gutter.
TEST_F(BubbleFrameTest, TheBoxTakesThePlaceACappedControlInTheRowTook) {
    const QString longText = QStringLiteral("words that wrap across the bubble ").repeated(12);
    // With 400 px as the cap and 12 px of padding on both sides, wrapping text gets 376 px. At a
    // width of 300 the side margins of 40 and 38 leave 222, so the row and not the cap decides.
    // With the gutter the cap grows by the same 32 px, 432 in all, and the text keeps its 376.
    const struct {
        const char* what;
        QString text;
        bool isMe;
        int width;
        int sideHeight; // 0: no side control
        qreal gutter;
    } cases[] = {
        {"short, own", QStringLiteral("hello"), true, 1280, 0, 0},
        {"short, other's", QStringLiteral("hello"), false, 1280, 0, 0},
        {"wrapping at the cap", longText, false, 1280, 0, 0},
        {"narrower than the cap", longText, true, 300, 0, 0},
        {"beside a taller control", QStringLiteral("hi"), false, 1280, 90, 0},
        {"with a badge's gutter", longText, true, 900, 0, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget host;
        host.resize(c.width, 800);
        auto* column = new QVBoxLayout(&host);
        column->setContentsMargins(0, 0, 0, 0);
        // Called once for the shell and once for the reference: a widget has one parent, so the
        // two rows need separate but equal labels.
        const auto label = [&c] {
            auto* text = new QLabel(c.text);
            text->setWordWrap(true);
            return text;
        };
        const auto side = [&c] {
            auto* control = new QWidget;
            control->setFixedSize(20, c.sideHeight);
            return control;
        };
        const QMargins padding(12, 8, 12, 8);

        MessageBubbleShell::Inputs inputs;
        inputs.child = label();
        inputs.isMe = c.isMe;
        inputs.constraints = 400;
        inputs.margin = QMargins(40, 0, 38, 0);
        inputs.padding = padding;
        // Zero means that no control is given at all, on both sides of the comparison. An empty
        // control would still be an item in the row.
        if (c.sideHeight) {
            inputs.leading = side();
        }
        if (c.gutter) {
            inputs.badge = new QWidget;
            inputs.badge->setFixedSize(44, 44);
            inputs.badgeGutter = c.gutter;
        }
        auto* shell = new MessageBubbleShell(std::move(inputs));
        column->addWidget(shell);

        // The same row built of controls.
        auto* reference = new QWidget;
        auto* row = new QHBoxLayout(reference);
        row->setContentsMargins(40, 0, 38, 0);
        row->setSpacing(0);
        auto* box = new QWidget;
        // The gutter widens the box and, a few lines down, its padding by the same amount, so the
        // room for the text does not shrink. It goes on the inner side: left of the text in an own
        // bubble, right of it in another's.
        box->setMaximumWidth(400 + int(c.gutter));
        auto* inner = new QVBoxLayout(box);
        QMargins boxPadding = padding;
        if (c.isMe) {
            boxPadding.setLeft(boxPadding.left() + int(c.gutter));
        } else {
            boxPadding.setRight(boxPadding.right() + int(c.gutter));
        }
        inner->setContentsMargins(boxPadding);
        inner->setSpacing(0);
        inner->addWidget(label());
        // The stretch stands before the box for own messages and after it for others', which
        // pushes the box to the right or to the left. The side control is added next to the box in
        // both cases, so it moves along.
        if (c.isMe) {
            row->addStretch(1);
        }
        if (c.sideHeight) {
            row->addWidget(side(), 0, Qt::AlignVCenter);
        }
        // Centred vertically, which shows in the case where the 90 px control is taller than the
        // box: without it the box would be stretched to the full height of the row.
        row->addWidget(box, 0, Qt::AlignVCenter);
        if (!c.isMe) {
            row->addStretch(1);
        }
        column->addWidget(reference);
        // Takes up the height that is left in the 800 px host, so both rows stay at the height
        // they ask for and can be compared.
        column->addStretch(1);
        host.show();
        QApplication::processEvents();

        ASSERT_FALSE(shell->boxRect().isEmpty());
        EXPECT_EQ(shell->height(), reference->height());
        // Both rectangles are relative to their own row, and both rows have the same width, so
        // they can be compared directly.
        EXPECT_EQ(shell->boxRect(), box->geometry());
        const QLabel* shown = shell->findChild<QLabel*>();
        ASSERT_TRUE(shown);
        // In the reference the label's geometry counts from the box, in the shell from the shell
        // itself, so the position of the box is added before they are compared.
        EXPECT_EQ(shown->geometry(), box->findChild<QLabel*>()->geometry().translated(box->pos()));
        if (c.gutter) {
            ASSERT_TRUE(shell->badge());
            // The badge is 44 px wide, just what the 32 px gutter and the 12 px of padding next to
            // it make together. Its vertical centre may be off by one pixel from rounding.
            EXPECT_TRUE(shell->boxRect().contains(shell->badge()->geometry()));
            EXPECT_LE(
                std::abs(shell->badge()->geometry().center().y() - shell->boxRect().center().y()),
                1);
        }
    }
}

TEST_F(BubbleFrameTest, TranslationFooterIsInertWhileTranslating) {
    // While a translation runs, both ways of acting are gone: the toggle is shown but its click
    // does nothing, and the language button is missing even though a callback was passed. The last
    // row has no callback and so no button either.
    const struct {
        const char* name;
        bool showingOriginal;
        bool translating;
        bool withLanguage;
        QString toggle;
        bool languageButton;
    } cases[] = {
        {"translated", false, false, true, QStringLiteral("Show Original Text"), true},
        {"original shown", true, false, true, QStringLiteral("Show Translated Text"), true},
        {"translating", false, true, true, QStringLiteral("Translating..."), false},
        {"no language sheet", false, false, false, QStringLiteral("Show Original Text"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int toggled = 0;
        int languages = 0;
        // Left empty when the case has no language sheet. The empty function is what tells the
        // footer that there is nothing to open.
        std::function<void()> onLanguage;
        if (c.withLanguage) {
            onLanguage = [&languages] { ++languages; };
        }
        auto* footer = add(new TranslatedMessageFooter(
            c.showingOriginal, [&toggled] { ++toggled; }, onLanguage, c.translating, &window));
        EXPECT_EQ(footer->toggleText(), c.toggle);
        auto* toggle = footer->findChild<QPushButton*>("translationToggle");
        ASSERT_TRUE(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The click is sent in every case; while translating it has to be swallowed.
        EXPECT_EQ(toggled, c.translating ? 0 : 1);
        auto* language = footer->findChild<QPushButton*>("translationLanguage");
        EXPECT_EQ(language != nullptr, c.languageButton);
        // Either the button or the plain globe is there, not both and not neither.
        EXPECT_EQ(footer->findChild<QWidget*>("translationGlobe") != nullptr, !c.languageButton);
        if (language) {
            // A bare globe: its name and tooltip tell what it does.
            EXPECT_EQ(language->accessibleName(), QStringLiteral("Translate to"));
            EXPECT_EQ(language->toolTip(), QStringLiteral("Translate to"));
            QTest::mouseClick(language, Qt::LeftButton);
            EXPECT_EQ(languages, 1);
        }
        // Deleted before the end of the pass, because its callbacks refer to the counters declared
        // in this pass.
        delete footer;
    }
}

TEST_F(BubbleFrameTest, AReactionChangeBuildsOnlyTheFooterRowAgain) {
    const auto reaction = [](const char* emoji, const char* userId) {
        MessageReaction made;
        made.type = QString::fromUtf8(emoji);
        made.userId = QString::fromLatin1(userId);
        made.name = QStringLiteral("Member ") + made.userId;
        return made;
    };
    ChatReportMessageBubble::Params params;
    params.message = frameMessage("m1", true, QStringLiteral("Shipped @[Ann](u3)"));
    // One viewer is listed but two are counted. The receipt shows the listed one and the rest as a
    // number, which gives the "Aye + 1" checked further down.
    params.message.seenBy = {SeenBy{QStringLiteral("u2"), QStringLiteral("Aye"), {}, {}}};
    params.message.seenCount = 2;
    params.message.reactions = {reaction("👍", "u2")};
    params.message.reactsCount = 1;
    // The counts repeat what the message's reaction list says, so the test has to change the list,
    // reactsCount and the counts together whenever a reaction comes or goes.
    params.reactionCounts = {{QStringLiteral("👍"), 1}};
    auto* bubble = add(new ChatReportMessageBubble(container, params, &window));
    MessageBubbleShell* shell = bubble->shell();
    // The row frames its bubble anew in layouts of its own: the frame is its layout.
    const QPointer<QLayout> frame = bubble->layout();
    const DeltaTextView* text = bubble->content()->textView();
    ASSERT_TRUE(shell && frame && text);
    // The pointer to the text view could stay the same while its text is rendered again, so the
    // count of renderings is compared too.
    const int renders = text->renderCount();

    // Another member adds a heart.
    params.message.reactions.append(reaction("❤️", "u4"));
    params.message.reactsCount = 2;
    params.reactionCounts.append({QStringLiteral("❤️"), 1});
    bubble->setParams(params);
    QApplication::processEvents();
    EXPECT_EQ(bubble->layout(), frame.data());
    EXPECT_EQ(bubble->content()->textView(), text);
    EXPECT_EQ(text->renderCount(), renders);
    ReactionChipRow* chips = bubble->reactionChips();
    ASSERT_NE(chips, nullptr);
    EXPECT_EQ(chips->chipTexts(), (QStringList{"👍", "❤️"}));
    EXPECT_EQ(chips->chip(1)->toolTip(), QStringLiteral("Member u4"));
    // The receipt's card is made when it is first opened, with the reactions as they are.
    SeenByReceipt* seen = bubble->seenByReceipt();
    ASSERT_NE(seen, nullptr);
    // Still null here, so the press below must make the card, and it reads the reaction that was
    // added after the bubble was built: its facts say 2, not 1.
    EXPECT_EQ(bubble->seenByCard(), nullptr);
    seen->press();
    ASSERT_NE(bubble->seenByCard(), nullptr);
    EXPECT_TRUE(bubble->seenByCard()->isShown());
    EXPECT_EQ(bubble->seenByCard()->facts().reactsCount, 2);
    bubble->seenByCard()->hardHide();
    // Painted, yet named to screen readers: each chip, and the receipt by whom it shows.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(shell);
    ASSERT_NE(box, nullptr);
    QStringList buttons;
    QStringList menus;
    // A child that has an object is a real widget and is passed over, which leaves the parts the
    // bubble paints. Chips and the copy button report as Button, the receipt as ButtonMenu since
    // it opens a card.
    for (int i = 0; i < box->childCount(); ++i) {
        if (box->child(i)->object()) {
            continue;
        }
        if (box->child(i)->role() == QAccessible::Button) {
            buttons << box->child(i)->text(QAccessible::Name);
        } else if (box->child(i)->role() == QAccessible::ButtonMenu) {
            menus << box->child(i)->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(buttons, (QStringList{"Copy", "👍", "❤️"}));
    EXPECT_EQ(menus, QStringList{"Seen by Aye + 1"});

    // Every reaction taken back: the chips go.
    params.message.reactions.clear();
    params.message.reactsCount = 0;
    params.reactionCounts.clear();
    bubble->setParams(params);
    QApplication::processEvents();
    // The frame survives the loss of its chips as well: going from two reactions to none is still
    // a change of the footer row alone.
    EXPECT_EQ(bubble->layout(), frame.data());
    EXPECT_EQ(bubble->reactionChips(), nullptr);
    // The card made before lists the old reactions: it went with them.
    EXPECT_EQ(bubble->seenByCard(), nullptr);

    // Anything else is built anew.
    params.message.content = QStringLiteral("Shipped today");
    bubble->setParams(params);
    EXPECT_NE(bubble->layout(), frame.data());
}

ExpiringMessage clockLeaving(const QDateTime& now, qint64 windowSeconds, qint64 leftMs) {
    ExpiringMessage clock;
    clock.messageId = QStringLiteral("m1");
    clock.conversationSlug = QStringLiteral("c1");
    clock.windowSeconds = windowSeconds;
    // Works back from the time left to the start: for a window of 125 s with 59'200 ms left, the
    // clock started 65.8 s before now. A negative value puts the end in the past: -4'000 gives a
    // start 129 s ago.
    clock.startedAt = now.addMSecs(leftMs - windowSeconds * 1000);
    return clock;
}

TEST_F(BubbleFrameTest, ExpiryChipShowsSeenMarkWindowOrTimeLeftRoundedUp) {
    const QDateTime now = time.now();
    const struct {
        const char* name;
        qint64 window;
        std::optional<qint64> leftMs; // running clock
        QString text;                 // empty: the "delete after seen" mark
    } cases[] = {
        {"window 1 with a running clock", 1, 500, QString()},
        {"125 s without a clock", 125, std::nullopt, QStringLiteral("2m")},
        {"59.2 s left", 125, 59'200, QStringLiteral("1m")},
        {"59 s left", 125, 59'000, QStringLiteral("59s")},
        {"nothing left", 125, 0, QStringLiteral("0s")},
        {"past due", 125, -4'000, QStringLiteral("0s")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ExpiringMessage> clock;
        if (c.leftMs) {
            clock = clockLeaving(now, c.window, *c.leftMs);
        }
        const Expiry shown = expiry(c.window, clock);
        MessageExpiryElement* chip = shown.chip;
        EXPECT_EQ(chip->showsSeenBadge(), c.text.isEmpty());
        EXPECT_EQ(chip->text(), c.text);
        // Screen readers read the text as the chip's name, the mark by its tooltip.
        QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(shown.pane);
        // Fatal, because the next line takes the child without asking whether it exists. The pane
        // holds one painted chip and so reports one child.
        ASSERT_EQ(pane->childCount(), 1);
        EXPECT_EQ(pane->child(0)->text(QAccessible::Name),
                  c.text.isEmpty() ? QStringLiteral("Delete after seen") : c.text);
        EXPECT_EQ(chip->toolTip(),
                  c.text.isEmpty() ? QStringLiteral("Delete after seen") : QString());
        // Only a running countdown follows the tick.
        EXPECT_EQ(chip->followsTick(), c.leftMs.has_value() && c.window != 1);
        // Takes the row and the chip with it, so neither shown.chip nor the accessible interface
        // may be used afterwards.
        delete shown.pane;
    }
    // A fired clock shows the window again.
    ExpiringMessage fired = clockLeaving(now, 125, 10'000).copyWith(true);
    EXPECT_EQ(MessageExpiryElement::shownSeconds(125, fired, now), 125);
}

TEST_F(BubbleFrameTest, ExpiryChipCountsDownWithTheTickAndAStaticChipStaysPut) {
    // With 61 s left, two single steps cross the border between minutes and seconds: 60 s still
    // reads 1m, 59 s no longer. The second chip has the same window but no clock, to show that the
    // tick itself changes nothing there.
    MessageExpiryElement* running = expiry(125, clockLeaving(time.now(), 125, 61'000)).chip;
    MessageExpiryElement* still = expiry(125, std::nullopt).chip;
    EXPECT_EQ(running->text(), QStringLiteral("1m"));
    time.advance(1000);
    EXPECT_EQ(running->text(), QStringLiteral("1m")); // 60 s left
    time.advance(1000);
    EXPECT_EQ(running->text(), QStringLiteral("59s"));
    EXPECT_EQ(running->name(), QStringLiteral("59s"));
    // Steps far past the end in one go: the chip must stop at zero and not run into negative time.
    time.advance(120'000);
    EXPECT_EQ(running->text(), QStringLiteral("0s"));
    EXPECT_EQ(still->text(), QStringLiteral("2m"));
    EXPECT_FALSE(still->followsTick());

    // A clock that starts later turns the static chip into a countdown.
    still->setClock(clockLeaving(time.now(), 125, 30'000));
    EXPECT_EQ(still->text(), QStringLiteral("30s"));
    time.advance(1000);
    EXPECT_EQ(still->text(), QStringLiteral("29s"));
}

TEST_F(BubbleFrameTest, SeenByCardListsBothColumnsUnderTheMessagesCounts) {
    SeenByTooltip::Facts facts;
    facts.seenBy = {SeenBy{QStringLiteral("u2"), QStringLiteral("Aye Chan"), std::nullopt, {}},
                    SeenBy{QStringLiteral("u3"), QString(), std::nullopt, {}}};
    facts.unseenBy = {SeenBy{QStringLiteral("u4"), QStringLiteral("Bo Bo"), std::nullopt, {}}};
    facts.seenCount = 5;
    facts.unseenCount = 4;
    SeenByTooltip* tooltip = SeenByTooltip::overPainted(container, facts, &window, &window);
    // Puts the card on the test's virtual time, so nothing it times depends on the real clock.
    tooltip->setTimeSource(&time);
    // The receipt is painted, so there is no widget to ask for a position. The card is told the
    // rectangle with each reach().
    const QRect receipt(10, 10, 40, 18);
    QWidget* content = tooltip->content();
    QStringList headers;
    for (auto* header : content->findChildren<QLabel*>("seenByHeader")) {
        headers << header->text();
    }
    EXPECT_EQ(headers, (QStringList{"5 Seen ", "4 Unseen "}));
    // The columns come in the order they stand in: seen first, unseen second. The size is checked
    // fatally because both are taken by index.
    const QList<QWidget*> columns = content->findChildren<QWidget*>("seenByColumn");
    ASSERT_EQ(columns.size(), 2);
    QStringList seen;
    for (auto* name : columns[0]->findChildren<QLabel*>("seenByName")) {
        seen << name->text();
    }
    EXPECT_EQ(seen, (QStringList{"Aye Chan", "Unknown member"}));
    EXPECT_EQ(columns[1]->findChildren<QWidget*>("seenByUserRow").size(), 1);
    EXPECT_FALSE(content->findChild<QWidget*>("seenByReactionsRule"));

    // Desktop size: hover opens it; a tap pins it everywhere.
    EXPECT_TRUE(tooltip->options().showOnHover);
    tooltip->reach(SeenByReceipt::Reach::pointerOn, receipt);
    EXPECT_TRUE(tooltip->isShown());
    tooltip->hardHide();

    window.resize(400, 800);
    QApplication::processEvents();
    facts.reactsCount = 2;
    // A second card is made after the resize and checked in place of the first. At 400 px resting
    // the pointer does nothing and a press is needed. With reactsCount set, the same card also
    // gains the rule above the reactions, which the first one lacked.
    SeenByTooltip* narrow = SeenByTooltip::overPainted(container, facts, &window, &window);
    narrow->setTimeSource(&time);
    EXPECT_TRUE(narrow->content()->findChild<QWidget*>("seenByReactionsRule"));
    EXPECT_FALSE(narrow->options().showOnHover);
    narrow->reach(SeenByReceipt::Reach::pointerOn, receipt);
    EXPECT_FALSE(narrow->isShown());
    narrow->reach(SeenByReceipt::Reach::pressed, receipt);
    EXPECT_TRUE(narrow->isShown());
}

TEST(SeenByTooltipDirection, UpwardFromTheLowerHalfOfTheWindow) {
    const QSize window(1280, 800);
    // The middle counts as the lower half: with a height of 800, y 400 opens upward and y 399
    // downward. Only the height matters for these points.
    EXPECT_EQ(SeenByTooltip::directionFor(QPoint(10, 400), window), TooltipDirection::up);
    EXPECT_EQ(SeenByTooltip::directionFor(QPoint(10, 790), window), TooltipDirection::up);
    EXPECT_EQ(SeenByTooltip::directionFor(QPoint(10, 399), window), TooltipDirection::down);
    EXPECT_EQ(SeenByTooltip::directionFor(QPoint(10, 0), window), TooltipDirection::down);
}

} // namespace

// The chip paints its own tint, icon and text; it must look as the same row of an icon
// and a label styled by its former sheet does (whose radius never showed on a frame).
TEST_F(BubbleFrameTest, ExpiryChipLooksAsTheStyleSheetDrawsIt) {
    const AppSemanticColors& colors = appColors(&window);
    // 125 s draws the clock with a text, 1 s the seen mark alone, so both layouts of the chip are
    // compared. Without a running clock the text cannot change between the two grabs.
    for (const qint64 seconds : {qint64(125), qint64(1)}) {
        SCOPED_TRACE(seconds);
        const Expiry shown = expiry(seconds, std::nullopt);
        MessageElementPane* chip = shown.pane;
        auto* sheet = add(new QFrame(&window));
        sheet->setObjectName(QStringLiteral("sheetChip"));
        sheet->setStyleSheet(QStringLiteral("#sheetChip{background:%1;border-radius:8px;}"
                                            "#sheetChip QLabel{color:%2;font-size:10px;"
                                            "font-weight:600;background:transparent;}")
                                 .arg(colors.brandTintBg.name(), colors.accent.name()));
        auto* row = new QHBoxLayout(sheet);
        row->setContentsMargins(6, 2, 6, 2);
        row->setSpacing(4);
        if (seconds == 1) {
            row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/delete_after_seen_icon.svg"),
                                         30, 30, colors.accent, sheet));
        } else {
            row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/clock_outline.svg"), 11, 11,
                                         colors.accent, sheet));
            row->addWidget(new QLabel(shown.chip->text(), sheet));
        }
        QApplication::processEvents();
        // Fatal, since both are resized from their own hint below and pictures of different sizes
        // could not match.
        ASSERT_EQ(chip->sizeHint(), sheet->sizeHint());
        // At its own size, and taller as a footer row with a taller neighbour makes it.
        for (const QSize grown : {QSize(0, 0), QSize(0, 9), QSize(0, 10)}) {
            SCOPED_TRACE(grown.height());
            chip->resize(chip->sizeHint() + grown);
            sheet->resize(sheet->sizeHint() + grown);
            QApplication::processEvents();
            EXPECT_EQ(chip->grab().toImage(), sheet->grab().toImage());
        }
        // Removed before the next pass so the next pair is laid out in a window without the old
        // one.
        delete chip;
        delete sheet;
    }
}

// The seen-by card colours its headers and fills its rules through palettes; each part
// must draw as it did under its former one-line sheet.
TEST_F(BubbleFrameTest, SeenByCardPartsLookAsTheirStyleSheetsDrawThem) {
    SeenByTooltip::Facts facts;
    facts.seenBy = {SeenBy{QStringLiteral("u2"), QStringLiteral("Aye Chan"), std::nullopt, {}}};
    facts.seenCount = 1;
    facts.unseenCount = 3;
    facts.reactsCount = 2;
    SeenByTooltip* tooltip = SeenByTooltip::overPainted(container, facts, &window, &window);
    // Shown on its own: the tooltip stands hidden until its receipt is reached.
    QWidget* content = tooltip->content();
    // setParent hides a widget, so the show() below is needed even apart from the tooltip being
    // hidden. From here on the window owns the content.
    content->setParent(&window);
    content->resize(420, content->sizeHint().height());
    content->show();
    QApplication::processEvents();
    const AppSemanticColors& colors = appColors(&window);
    QWidget* divider = content->findChild<QWidget*>("seenByDivider");
    ASSERT_NE(divider, nullptr);
    QLabel* header = content->findChild<QLabel*>("seenByHeader");
    ASSERT_NE(header, nullptr);
    // Null parts are caught inside the loop by name. The header is coloured through its text, the
    // two lines through their background, so each row carries the sheet that fits its part.
    const struct {
        const char* name;
        QWidget* part;
        QString sheet;
    } cases[] = {
        {"header", header, QStringLiteral("color:%1;").arg(colors.accent.name())},
        {"divider line", divider->findChild<QFrame*>(),
         QStringLiteral("background:%1;").arg(colors.divider.name())},
        {"reactions rule", content->findChild<QWidget*>("seenByReactionsRule"),
         QStringLiteral("background:%1;").arg(colors.divider.name())},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_NE(each.part, nullptr);
        ASSERT_FALSE(each.part->size().isEmpty());
        QWidget* reference = nullptr;
        // A label needs the same words and font for its pixels to match; the lines have no
        // content, so a bare frame of the same size will do.
        if (auto* label = qobject_cast<QLabel*>(each.part)) {
            reference = new QLabel(label->text(), &window);
            reference->setFont(label->font());
        } else {
            reference = new QFrame(&window);
        }
        // Set before the size and the show, so that the sheet is in force when the reference is
        // first painted. The reference is a child of the window but not in its layout, so it keeps
        // the size given here.
        reference->setStyleSheet(each.sheet);
        reference->resize(each.part->size());
        reference->show();
        QApplication::processEvents();
        // An opaque fill grabs without alpha; compare the pixels.
        const auto pixels = [](QWidget* widget) {
            return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        EXPECT_EQ(pixels(each.part), pixels(reference));
        delete reference;
    }
}

// The bubble's marks are painted by the bubble; each draws, over the bubble, as the label that
// showed it drew the same words in the same look.
TEST_F(BubbleFrameTest, TheBubblesMarksLookAsTheirLabelsDrewThem) {
    const auto forwarded = [](bool isMe) {
        ChatMessage message = frameMessage("m1", isMe, QStringLiteral("passed on"));
        message.wasForwarded = true;
        return message;
    };
    const auto failed = [](bool isMe) {
        ChatMessage message = frameMessage("m2", isMe, QStringLiteral("not sent"));
        message.status = MessageStatus::failed;
        return message;
    };
    const auto deleted = [](bool isMe) {
        ChatMessage message = frameMessage("m3", isMe, QString());
        message.isDeleted = true;
        return message;
    };
    const AppThemeData& theme = ThemeController::themeOf(&window);
    // An empty pixelSize keeps the size the bubble's own font has, which is the case for the
    // deleted mark; the other two are drawn at 11 px.
    const struct {
        const char* what;
        std::function<ChatMessage(bool)> message;
        const char* id;
        QColor color;
        std::optional<int> pixelSize;
        bool italic;
    } rows[] = {
        {"forwarded", forwarded, "forwardedText", appColors(&window).mutedText, 11, true},
        {"failed to send", failed, "messageFailed", theme.colorScheme.error, 11, false},
        {"deleted", deleted, "tombstoneLabel", theme.colorScheme.onSurfaceVariant(), std::nullopt,
         true},
    };
    for (const auto& row : rows) {
        // Own and others' bubbles are filled differently, so the same mark is checked over both.
        for (const bool isMe : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (isMe ? ", mine" : ", another's"));
            ChatReportMessageBubble* shown = bubble(row.message(isMe));
            QApplication::processEvents();
            const BubbleBoxText* mark = shown->boxText(QString::fromLatin1(row.id));
            ASSERT_NE(mark, nullptr);
            QLabel reference(mark->text());
            // Starts from the bubble's font, not the label's default, so that family and weight
            // are the ones the mark was drawn with.
            QFont font = shown->font();
            if (row.pixelSize) {
                font.setPixelSize(*row.pixelSize);
            }
            font.setItalic(row.italic);
            reference.setFont(font);
            QPalette palette = reference.palette();
            palette.setColor(QPalette::WindowText, row.color);
            reference.setPalette(palette);
            // The mark must also ask for as much room as the label did, or text around it would
            // shift. The images below are made in this size.
            EXPECT_EQ(mark->rect.size(), reference.sizeHint());
            reference.resize(mark->rect.size());

            // Over the window's surface; what lies behind the words (the bubble's fill, or
            // the surface where the bubble has none) read from the box's top-left corner,
            // above the words' ink.
            QImage painted(mark->rect.size(), QImage::Format_ARGB32_Premultiplied);
            painted.fill(theme.colorScheme.surface);
            // The region picks out the mark's rectangle and its corner lands at the image's
            // origin, so the picture holds the mark and what lies behind it.
            shown->render(&painted, QPoint(), QRegion(mark->rect), QWidget::DrawChildren);
            QImage drawn(mark->rect.size(), QImage::Format_ARGB32_Premultiplied);
            drawn.fill(painted.pixelColor(0, 0));
            reference.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
            // A guard against a hollow pass: if neither side drew any words, the two pictures
            // would still be equal to each other, but also to this blank one.
            QImage blank(painted.size(), painted.format());
            blank.fill(painted.pixelColor(0, 0));
            EXPECT_NE(painted, blank) << "the words are drawn";
            EXPECT_EQ(painted, drawn);
        }
    }
}

// An element painted alone on an image of its rectangle filled as `under` grabs its own.
QImage paintedAlone(const MessageLayoutElement& element, const MessageRowLook& look,
                    const QWidget* under) {
    QImage image(element.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(under->palette().color(QPalette::Window));
    QPainter painter(&image);
    // The element paints at its own place in the bubble. Moving the origin by that much brings its
    // top left corner to 0,0 of the image.
    painter.translate(-element.rect.topLeft());
    element.paint(painter, look);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

// The receipt's avatar is never shown itself: a picture that arrives later must still
// reach the screen, drawn as a shown avatar draws it.
TEST(SeenByReceiptPicture, APictureThatArrivesLaterIsDrawn) {
    TestDirs dirs;
    // The test keeps its own pointer to the cache next to the one given to the container, so it
    // can reach the pending entry and decide when the picture arrives.
    auto pictures = std::make_shared<HeldImageCache>();
    VirtualTimeSource time;
    ProviderContainer container(
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>()),
         imageCacheProvider.overrideWithValue(std::shared_ptr<ImageCache>(pictures))},
        &time);
    // The cache is reached through a static call and so is not tied to this test's container.
    // Emptying it makes the bubble measure anew instead of reusing a layout from an earlier test.
    MessageRowLayout::clearCache();
    QWidget window;
    window.resize(800, 300);
    auto* column = new QVBoxLayout(&window);
    const QString url = QStringLiteral("https://x.example/aye.png");
    ChatReportMessageBubble::Params params;
    params.message = frameMessage("m1", true, QStringLiteral("seen"));
    params.message.seenBy = {SeenBy{QStringLiteral("u2"), QStringLiteral("Aye Chan"), url, {}}};
    params.message.seenCount = 1;
    auto* bubble = new ChatReportMessageBubble(container, params, &window);
    column->addWidget(bubble);
    // A real avatar with the same address, size, name and background. It shares the picture cache
    // with the receipt and serves as the reference once the picture is there.
    auto* shown = new CommonCachedAvatar(container, url, 9, QStringLiteral("Aye Chan"), &window);
    shown->setBackgroundColor(senderAvatarColor(QStringLiteral("Aye Chan")));
    column->addWidget(shown);
    window.show();
    QApplication::processEvents();
    SeenByReceipt* receipt = bubble->seenByReceipt();
    ASSERT_NE(receipt, nullptr);
    QWidget* host = bubble->shell();
    const MessageRowLook& look = MessageRowLook::of(host);
    ASSERT_FALSE(receipt->avatarRect().isEmpty());
    // Painted a few times, so the footer keeps a picture of it.
    for (int turn = 0; turn < 3; ++turn) {
        host->repaint();
    }
    // The avatar before its picture has come. The later grab is held against this one to show that
    // something changed on the screen.
    const QImage disc = host->grab(receipt->avatarRect()).toImage();

    // Encodes a plain blue square as PNG in memory, because the cache hands out encoded bytes. The
    // colour is far from the avatar's first look, so the change cannot be missed.
    QImage face(32, 32, QImage::Format_ARGB32);
    face.fill(QColor(20, 120, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    face.save(&buffer, "PNG");
    // The entry exists only if an avatar has asked for the address. Fatal, since the next line
    // goes through the pointer found under it.
    ASSERT_TRUE(pictures->entries.contains(url));
    pictures->entries.value(url)->setState(AsyncValue<QByteArray>::data(png));
    // Installed after the repaints above, so it counts just the paints that the arriving picture
    // causes. No repaint is requested by the test from here until the count is read.
    PaintCounter counter;
    host->installEventFilter(&counter);
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::processEvents();
    }
    EXPECT_GT(counter.paints, 0) << "the receipt is drawn again";
    EXPECT_NE(host->grab(receipt->avatarRect()).toImage(), disc);
    // avatarRect() and the receipt's rect share the bubble's coordinates, while the picture
    // painted alone starts at the receipt's corner, so that corner is subtracted.
    const QRect inReceipt = receipt->avatarRect().translated(-receipt->rect.topLeft());
    EXPECT_EQ(paintedAlone(*receipt, look, shown).copy(inReceipt),
              shown->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// A system event as the controls it was made of drew it: a chip painting its shadow and fill,
// a round holder with the icon and a centred label, over a label with the time.
class ReferenceCircle : public QWidget {
public:
    ReferenceCircle(const QColor& fill, QWidget* parent) : QWidget(parent), fill_(fill) {
        setFixedSize(26, 26);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawEllipse(rect());
    }

private:
    QColor fill_;
};

class ReferenceChip : public QWidget {
public:
    // The margins make room for the shadow painted outside the chip: it reaches out 6 px and is
    // moved down by 2, which needs 6 at the sides, 4 above and 8 below. With less, the widget's
    // edge would cut it off.
    explicit ReferenceChip(QWidget* parent) : QWidget(parent) { setContentsMargins(6, 4, 6, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF chip = QRectF(contentsRect());
        // Six nested shapes, the largest first, lie over each other, so the shadow is darkest near
        // the chip where all of them overlap. Each has an alpha of int(255 * 0.06 / 6) = int(2.55)
        // = 2. The corner radius grows with the ring so that the outlines stay parallel.
        for (int ring = 6; ring > 0; --ring) {
            QPainterPath shadow;
            shadow.addRoundedRect(chip.translated(0, 2).adjusted(-ring, -ring, ring, ring),
                                  20 + ring, 20 + ring);
            painter.fillPath(shadow, QColor(0, 0, 0, int(255 * 0.06 / 6)));
        }
        // The fill goes on last and hides the part of the shadow that lies under the chip.
        QPainterPath path;
        path.addRoundedRect(chip, 20, 20);
        painter.fillPath(path, ThemeController::themeOf(this).colorScheme.surfaceContainer());
    }
};

std::unique_ptr<QWidget> systemEventControls(const ChatSystemEventWidget& row,
                                             const QColor& circleFill, const QColor& glyph,
                                             int glyphSize) {
    // Text, icon and time are taken from the row itself, so the comparison is about measure and
    // look. The circle and icon colours come from the caller and are therefore really checked.
    auto controls = std::make_unique<QWidget>();
    auto* column = new QVBoxLayout(controls.get());
    column->setContentsMargins(16, 4, 16, 4);
    column->setSpacing(2);
    auto* chip = new ReferenceChip(controls.get());
    auto* line = new QHBoxLayout(chip);
    // These margins count from the chip's contents rectangle, inside the room kept for the shadow,
    // so the circle starts 6 + 22 = 28 px from the widget's left edge.
    line->setContentsMargins(22, 12, 22, 16);
    line->setSpacing(8);
    auto* circle = new ReferenceCircle(circleFill, chip);
    auto* inCircle = new QHBoxLayout(circle);
    inCircle->setContentsMargins(0, 0, 0, 0);
    inCircle->addWidget(new CommonSvg(row.iconPath(), glyphSize, glyphSize, glyph, circle), 0,
                        Qt::AlignCenter);
    line->addWidget(circle, 0, Qt::AlignVCenter);
    auto* text = new QLabel(row.text(), chip);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    applyTextStyle(text, appTextTheme(text).bodyCompact);
    // Two spare pixels keep a short text on one line, and 420 is the widest it gets: an advance of
    // 100 gives 102, one of 600 gives 420 and wraps. The style has to be applied before this, as
    // the width is measured with the label's font.
    const int width = std::min(QFontMetrics(text->font()).horizontalAdvance(text->text()) + 2, 420);
    text->setFixedWidth(width);
    // Fixing the height as well spares the layouts a height that depends on the width, so the
    // chip's size hint is final.
    text->setFixedHeight(text->heightForWidth(width));
    line->addWidget(text);
    column->addWidget(chip, 0, Qt::AlignHCenter);
    auto* time = new QLabel(row.timeText(), controls.get());
    applyTextStyle(time, appTextTheme(time).caption);
    applyTextColor(time, AppTextColorRole::hint);
    column->addWidget(time, 0, Qt::AlignHCenter);
    return controls;
}

// The system event row paints itself: in both themes, one line or wrapped, English or
// Myanmar, it measures and looks as its controls did, and screen readers read its text and
// its time where they are drawn.
TEST_F(BubbleFrameTest, ASystemEventRowLooksAsItsControlsDid) {
    const auto tint = [](QColor c, double alpha) {
        c.setAlphaF(alpha);
        return c;
    };
    // The type picks the icon and its colours, the content is the sentence shown. The time 14:05
    // is what the check for "2:05 PM" at the end of the loop relies on.
    const auto event = [](const char* type, const QString& content) {
        ChatMessage message = frameMessage("s1", false, content);
        message.systemEventType = QString::fromLatin1(type);
        message.createdAt = QDateTime(QDate(2026, 12, 28), QTime(14, 5));
        return message;
    };
    const QString longText =
        QStringLiteral("Aye Chan changed the group's description to one that runs on past the "
                       "widest chip, so the words wrap onto a second line and a third");
    const QString myanmar = QStringLiteral("အေးချမ်း အဖွဲ့သို့ ဝင်ရောက်ခဲ့သည် ယနေ့ နံနက် ရုံးခန်းတွင် တွေ့ဆုံမည်");
    for (const AppThemeMode mode : {AppThemeMode::light, AppThemeMode::dark}) {
        // The theme controller is shared by the whole process, so the mode is set before any
        // widget of the pass is made and put back to light at the end of the test.
        ThemeController::instance().setThemeMode(mode);
        const AppThemeData& theme = ThemeController::themeOf(&window);
        // Built anew for each mode because the bot's row takes its colours from the theme. The
        // others use the same colours in both.
        const struct {
            const char* what;
            ChatMessage message;
            QColor circle;
            QColor glyph;
            int glyphSize;
        } cases[] = {
            {"a join on one line", event("member_joined", QStringLiteral("Ann joined the group")),
             tint(QColor(0x22, 0xC5, 0x5E), 0.10), QColor(0x16, 0xA3, 0x4A), 14},
            {"a long text wrapped", event("renamed", longText),
             tint(QColor(0x80, 0x80, 0x80), 0.10), QColor(0x80, 0x80, 0x80), 14},
            {"Myanmar", event("renamed", myanmar), tint(QColor(0x80, 0x80, 0x80), 0.10),
             QColor(0x80, 0x80, 0x80), 14},
            {"a bot", event("bot_added", QStringLiteral("Stock Bot was added")),
             theme.colors.panelBg, theme.colors.accent, 16},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mode == AppThemeMode::dark ? ", dark" : ""));
            // Both alone, at the same width.
            const auto row = std::make_unique<ChatSystemEventWidget>(container, c.message);
            const std::unique_ptr<QWidget> controls =
                systemEventControls(*row, c.circle, c.glyph, c.glyphSize);
            for (QWidget* shown : {static_cast<QWidget*>(row.get()), controls.get()}) {
                shown->setAttribute(Qt::WA_DontShowOnScreen);
                shown->show();
            }
            // Compared before the resize: the row has to ask for the same size as the nested
            // layouts, including the shadow's margins and the line with the time.
            EXPECT_EQ(row->sizeHint(), controls->sizeHint());
            const QSize size(700, row->sizeHint().height());
            row->resize(size);
            controls->resize(size);
            QApplication::processEvents();
            const auto drawn = [&size, &theme](QWidget* widget) {
                // Filled with the surface colour first, since the shadow and the tinted circle are
                // translucent and need a backdrop to be compared on.
                QImage image(size, QImage::Format_ARGB32_Premultiplied);
                image.fill(theme.colorScheme.surface);
                widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                return image;
            };
            const QImage painted = drawn(row.get());
            EXPECT_EQ(painted, drawn(controls.get()));
            // More than two line heights means a third line, so the case really covers wrapping
            // and not merely a wide chip.
            if (c.message.content == longText) {
                EXPECT_GT(row->textRect().height(), 2 * QFontMetrics(row->font()).height())
                    << "the long text wraps";
            }

            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(row.get());
            ASSERT_NE(read, nullptr);
            // The row has no child widgets to be read, so its two painted texts have to be
            // reported as children of their own, the sentence first and the time second.
            ASSERT_EQ(read->childCount(), 2);
            const struct {
                QString name;
                QRect rect;
            } lines[] = {{row->text(), row->textRect()}, {row->timeText(), row->timeRect()}};
            for (int i = 0; i < 2; ++i) {
                QAccessibleInterface* line = read->child(i);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->role(), QAccessible::StaticText);
                EXPECT_EQ(line->text(QAccessible::Name), lines[i].name);
                // Accessible rectangles are in screen coordinates, hence the mapping of the
                // painted one.
                EXPECT_EQ(line->rect(),
                          QRect(row->mapToGlobal(lines[i].rect.topLeft()), lines[i].rect.size()));
            }
            EXPECT_EQ(row->timeText(), QStringLiteral("2:05 PM"));
        }
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}

// The seen-by receipt is painted by the footer; it must measure and look as the row of an
// avatar and a 10 px label did, in both themes.
TEST_F(BubbleFrameTest, SeenByReceiptLooksAsItsRowOfControlsDid) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Set before the bubble and the reference row are made, so both take their colours from
        // the same theme.
        ThemeController::instance().setThemeMode(dark ? AppThemeMode::dark : AppThemeMode::light);
        ChatMessage message = frameMessage("m1", true, QStringLiteral("seen"));
        message.seenBy = {
            SeenBy{QStringLiteral("u2"), QStringLiteral("Aye Chan"), std::nullopt, {}}};
        // Three have seen it and one is shown by avatar, which leaves the "+ 2" expected below.
        message.seenCount = 3;
        ChatReportMessageBubble* shown = bubble(message);
        QApplication::processEvents();
        SeenByReceipt* receipt = shown->seenByReceipt();
        ASSERT_NE(receipt, nullptr);
        EXPECT_EQ(receipt->countText(), QStringLiteral("+ 2"));
        QWidget* host = shown->shell();
        EXPECT_TRUE(host->rect().contains(receipt->rect));

        auto* row = new QWidget(&window);
        row->setFixedHeight(18);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        // No address is given, so the avatar shows its fallback for the name, as the receipt does
        // for a viewer without a photo.
        auto* avatar = new CommonCachedAvatar(container, QString(), 9, QStringLiteral("Aye Chan"));
        avatar->setBackgroundColor(senderAvatarColor(QStringLiteral("Aye Chan")));
        layout->addWidget(avatar);
        auto* more = new QLabel(QStringLiteral("+ 2"), row);
        QFont font = more->font();
        font.setPixelSize(10);
        more->setFont(font);
        QPalette palette = more->palette();
        // The colour is read from the same look the receipt paints with, so this test checks that
        // the receipt uses it, not which colour it is.
        palette.setColor(QPalette::WindowText, MessageRowLook::of(host).receipt.text);
        more->setPalette(palette);
        layout->addWidget(more);
        EXPECT_EQ(receipt->sizeHint(), row->sizeHint());
        EXPECT_EQ(receipt->minimumSize(), row->minimumSizeHint());
        EXPECT_EQ(receipt->rect.size(), row->sizeHint());
        // Given more room than it asks (a footer taller than the receipt), it stands where a
        // box layout puts the control.
        row->show();
        const QRect placed = receipt->rect;
        // No spare room, spare height alone, and an odd amount in both directions. The last one
        // shows how a single left-over pixel is split when centring.
        for (const QSize extra : {QSize(0, 0), QSize(0, 16), QSize(7, 9)}) {
            const QRect area(QPoint(30, 40), row->sizeHint() + extra);
            // A QWidgetItem places its widget as a box layout would, within the widget's own size
            // limits. The temporary item does not own the row, which lives on after this line.
            QWidgetItem(row).setGeometry(area);
            receipt->setGeometry(area);
            EXPECT_EQ(receipt->rect, row->geometry()) << extra.width() << "x" << extra.height();
        }
        // The checks above moved both, so the receipt goes back to its place in the bubble and the
        // row to its natural size before they are painted.
        receipt->setGeometry(placed);
        row->resize(row->sizeHint());
        row->show();
        QApplication::processEvents();
        EXPECT_EQ(paintedAlone(*receipt, MessageRowLook::of(host), row),
                  row->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
        delete row;
        // Removes this theme's bubble, so the next pass builds another under the new mode.
        delete shown;
    }
    ThemeController::instance().setThemeMode(AppThemeMode::light);
}
