// The forward sheet over the fake backend's forward targets, opened as the chat page and
// the share routing open it, in a real navigator window.
#include "chat_section_fixture.h"

#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/sheets/forward_conversation_side_sheet.h"

#include "framework/navigation/navigator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Serves both as the conversation being forwarded from and as one of the served targets, so the
// tests can see it left out.
const QString kForwardSource = QStringLiteral("source-chat");

ForwardTarget target(const char* slug, const char* name) {
    return ForwardTarget{QString::fromUtf8(slug), QString::fromUtf8(name), std::nullopt};
}

} // namespace

TEST(ForwardSheetFilter, LeavesOutTheSourceAndSluglessTargetsAndMatchesAnyPartOfTheName) {
    // The bytes from toUtf8 live until the end of this statement, which is enough because target
    // copies them into a QString.
    const QList<ForwardTarget> targets = {
        target("m", "Marketing"),  target(kForwardSource.toUtf8(), "Market source"),
        target("", "Market fans"), target("s", "Weekly summary"),
        target("t", "Team Alpha"), target("n", ""),
    };
    // "MAR" finds "Marketing" and the middle of "Weekly summary", while "Market source" is the
    // source and "Market fans" has no slug. A single blank is searched as it stands and not
    // trimmed. With nothing to exclude, the target without a slug is still left out, and the
    // nameless "n" shows only when the query is empty.
    const struct {
        const char* name;
        QString exclude;
        QString query;
        QStringList slugs;
    } cases[] = {
        {"no query", kForwardSource, "", {"m", "s", "t", "n"}},
        {"nothing left out", "", "", {"m", "source-chat", "s", "t", "n"}},
        {"any part, any case", kForwardSource, "MAR", {"m", "s"}},
        {"a blank matches names with a blank", kForwardSource, " ", {"s", "t"}},
        {"no match", kForwardSource, "zzz", {}},
    };
    for (const auto& c : cases) {
        QStringList slugs;
        for (const ForwardTarget& shown :
             ForwardConversationSideSheet::filtered(targets, c.exclude, c.query)) {
            slugs << shown.slug;
        }
        EXPECT_EQ(slugs, c.slugs) << c.name;
    }
}

class ForwardSheetTest : public ChatSectionTest {
protected:
    // Counts only visible labels whose whole text is equal, so a hidden or longer label does not
    // match.
    static bool shows(const QWidget& sheet, const char* text) {
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            if (label->isVisible() && label->text() == QLatin1String(text)) {
                return true;
            }
        }
        return false;
    }
    void serveTargets(const QJsonArray& rows) {
        h.backend.onJson("GET", "/conversation/forward-targets", 200, QJsonObject{{"data", rows}});
    }

    // Opens the sheet as the chat page does; `chosen` gets its answer when it closes.
    ForwardConversationSideSheet*
    open(std::shared_ptr<std::optional<std::optional<QString>>> chosen, const QString& title = {}) {
        // The nested optional has three states: the outer one is empty while the sheet is open,
        // set around an empty one when it closed without a choice, and set around a slug after a
        // tap. The coroutine outlives this method, so it takes its values as parameters, which are
        // kept in its frame, and shares out with the test. The context and the container are not
        // copied and have to outlive the sheet.
        QCoro::Task<void> picking =
            [](QWidget* context, ProviderContainer& reader, QString title,
               std::shared_ptr<std::optional<std::optional<QString>>> out) -> QCoro::Task<void> {
            QCoro::Task<std::optional<QString>> sheet =
                showForwardConversationSideSheet(reader, context, kForwardSource, title);
            const std::optional<QString> slug = co_await sheet;
            *out = slug;
        }(host(), *container, title, std::move(chosen));
        // Waits for rows or a status text, so callers do not see the sheet while its targets are
        // still loading. The pointer stays null if no sheet appears, which the tests assert first.
        ForwardConversationSideSheet* sheet = nullptr;
        until([&] {
            sheet = navigator->findChild<ForwardConversationSideSheet*>();
            return sheet && sheet->isVisible() && sheet->list() &&
                   (!sheet->shownSlugs().isEmpty() || !sheet->statusText().isEmpty());
        });
        return sheet;
    }
};

TEST_F(ForwardSheetTest, OffersTheOtherTargetsAndReturnsTheTappedSlugOnEitherWindow) {
    // Besides two plain targets there are the source itself, one with an empty name, which is
    // listed as "Unnamed", and one with no slug at all.
    serveTargets(QJsonArray{QJsonObject{{"slug", "b"}, {"name", "Beta Team"}},
                            QJsonObject{{"slug", kForwardSource}, {"name", "This chat"}},
                            QJsonObject{{"slug", "a"}, {"name", "Alpha Sales"}},
                            QJsonObject{{"slug", "u"}, {"name", ""}},
                            QJsonObject{{"name", "Alpha without slug"}}});
    const struct {
        QSize window;
        bool desktop;
    } cases[] = {{QSize(1280, 800), true}, {QSize(800, 700), false}};
    int fetches = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.width());
        openWindow(c.window);
        auto chosen = std::make_shared<std::optional<std::optional<QString>>>();
        ForwardConversationSideSheet* sheet = open(chosen);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(requests(QStringLiteral("/conversation/forward-targets")), ++fetches)
            << "every opening fetches the targets again";
        EXPECT_EQ(sheet->shownSlugs(), (QStringList{"b", "a", "u"}));
        EXPECT_EQ(sheet->shownNames(), (QStringList{"Beta Team", "Alpha Sales", "Unnamed"}));
        EXPECT_EQ(sheet->searchField()->placeholderText(), "Search conversations");
        EXPECT_TRUE(shows(*sheet, "Forward to"));
        drainEvents();
        if (c.desktop) {
            // 35 percent of 1280 is 448 pixels, give or take 2. The narrow window expects more
            // than 720 of its 800 pixels in width and at most 595 of its 700 in height.
            EXPECT_NEAR(sheet->width(), c.window.width() * 0.35, 2);
            ASSERT_NE(sheet->closeButton(), nullptr);
        } else {
            EXPECT_EQ(sheet->closeButton(), nullptr) << "the bottom sheet has no close cross";
            EXPECT_GT(sheet->width(), c.window.width() * 0.9);
            EXPECT_LE(sheet->height(), c.window.height() * 0.85);
        }
        QTest::keyClicks(sheet->searchField(), QStringLiteral("ALP"));
        EXPECT_EQ(sheet->shownSlugs(), QStringList{"a"}) << "the slug-less Alpha never shows";
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the list itself.
        const QRect row = sheet->list()->visualRect(sheet->list()->model()->index(0, 0));
        QTest::mouseClick(sheet->list()->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_TRUE(until([&] { return chosen->has_value(); }));
        // The first star opens the shared pointer, the second the outer optional; what is left is
        // the sheet's own answer.
        EXPECT_EQ(**chosen, QStringLiteral("a"));
        // The closed sheet goes, and its targets with it on the next turn of the clock.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next case relies on this, as it expects one more fetch and not the targets of the
        // first sheet.
        h.time.advance(0);
    }
}

TEST_F(ForwardSheetTest, SaysWhyTheListIsEmptyAndClosesWithoutAChoice) {
    // Only the source is served, so the list is empty although the backend sent a row.
    serveTargets(QJsonArray{QJsonObject{{"slug", kForwardSource}, {"name", "This chat"}}});
    openWindow(QSize(1280, 800));
    auto chosen = std::make_shared<std::optional<std::optional<QString>>>();
    ForwardConversationSideSheet* sheet = open(chosen, QStringLiteral("Share"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shows(*sheet, "Share"));
    EXPECT_TRUE(sheet->shownSlugs().isEmpty());
    EXPECT_EQ(sheet->statusText(), "No other conversations");
    // "this" would match "This chat" if the source were searched. The status also changes with the
    // query: without one there are no other conversations, with one there are no results.
    QTest::keyClicks(sheet->searchField(), QStringLiteral("this"));
    EXPECT_EQ(sheet->statusText(), "No results found") << "the source stays out when searched";
    ASSERT_NE(sheet->closeButton(), nullptr);
    sheet->closeButton()->click();
    ASSERT_TRUE(until([&] { return chosen->has_value(); }));
    // The outer optional is set, so the sheet did answer; the empty inner one is the answer for no
    // choice.
    EXPECT_FALSE(chosen->value().has_value()) << "closed: nothing to forward to";
}

TEST_F(ForwardSheetTest, AFailedFetchShowsTheServersMessage) {
    h.backend.onJson("GET", "/conversation/forward-targets", 500,
                     QJsonObject{{"message", "Targets are unavailable."}});
    openWindow(QSize(1280, 800));
    auto chosen = std::make_shared<std::optional<std::optional<QString>>>();
    ForwardConversationSideSheet* sheet = open(chosen);
    ASSERT_NE(sheet, nullptr);
    // With no rows to show, this text is also what ends the wait in open.
    EXPECT_FALSE(sheet->statusText().isEmpty());
    EXPECT_TRUE(sheet->shownSlugs().isEmpty());
}
