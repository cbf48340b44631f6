/*
 * Checks the small text helpers against fixed inputs and results: word counts, initials, email
 * syntax, colours, Markdown fences and file addresses. Several tests loop over a table with EXPECT
 * checks and stream the input or a row name into the message, so a bad row is identified and the
 * remaining rows still run. The tests are independent of each other; the one piece of shared state
 * is the CONTENT_HOST override, which the file address test sets and clears itself. The camera
 * check is the only asynchronous call and is driven to its result by runTask.
 */
#include "../text/qstring_print.h"
#include "framework/async/coro.h"
#include "shared/env.h"
#include "utils/common/camera_permission_util.h"
#include "utils/common/full_file_url.h"
#include "utils/common/markdown_utils.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/common/string_utils.h"

#include <gtest/gtest.h>

TEST(StringUtils, WordCountAndCapitalize) {
    EXPECT_EQ(StringUtils::wordCount("  two   words "), 2);
    // A tab, a newline and a no-break space each separate words, so splitting on the plain blank
    // alone would count fewer than four here.
    EXPECT_EQ(StringUtils::wordCount("one\ttwo\nthree\u00A0four"), 4);
    EXPECT_EQ(StringUtils::wordCount(""), 0);
    EXPECT_EQ(StringUtils::wordCount("   "), 0);

    EXPECT_EQ(StringExtensions::capitalize(""), "");
    EXPECT_EQ(StringExtensions::capitalize("hello world"), "Hello world");
    // The first letter is raised by Unicode rules, not by an ASCII table, and text that starts
    // with a digit comes back unchanged.
    EXPECT_EQ(StringExtensions::capitalize("éa"), "Éa");
    EXPECT_EQ(StringExtensions::capitalize("1st"), "1st");
}

TEST(StringUtils, NameInitials) {
    struct Case {
        QString name;
        QString initials;
    };
    // At most two words count, so the third word in the first row adds nothing. A name without any
    // word gives "?" instead of an empty string, which leaves the caller something to draw.
    const Case cases[] = {
        {"first  second third", "FS"},
        {"  solo ", "S"},
        {"", "?"},
        {"   ", "?"},
        {"ann lee", "AL"},
        {"ñandu éclair", "ÑÉ"},
        // One user-perceived character each: a whole cluster, a whole emoji.
        {"မြင့် ကို", "မြကို"},
        {"😀 x", "😀X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameInitials(c.name), c.initials) << c.name.toStdString();
    }
}

TEST(StringUtils, EmailSyntax) {
    // These guard against rules that are too strict: a long ending, an ending with digits and
    // hyphens (xn--p1ai), a label made of digits only (10) and capitals must all pass.
    for (const char* valid :
         {"ann@example.com", "ann.lee-x_1@mail.example.org", "a@b.co", "a@b.info", "x@shop.online",
          "ann@example.museum", "ann+tag@example.com", "Ann.Lwin@Example.COM",
          "a@sub-domain.example.technology", "a@example.xn--p1ai", "a@10.example.co"}) {
        EXPECT_TRUE(isValidEmail(QString::fromLatin1(valid))) << valid;
        EXPECT_EQ(emailProblem(QString::fromLatin1(valid)), std::nullopt) << valid;
    }
    // One character over the 64 allowed before the @.
    const QString longName = QString(65, QLatin1Char('a')) + QStringLiteral("@example.com");
    // One character over the 63 allowed for a single domain label.
    const QString longLabel = QStringLiteral("a@") + QString(64, QLatin1Char('b')) + ".com";
    // Each label has 62 characters and is within its own limit; only the sum is too long: 2 for
    // "a@", 4 * 63 = 252 for the labels with their dots, and 3 for "com" make 257.
    const QString longAddress = QStringLiteral("a@") +
                                (QString(62, QLatin1Char('b')) + QLatin1Char('.')).repeated(4) +
                                QStringLiteral("com");
    const struct {
        QString text;
        EmailProblem problem;
    } refused[] = {
        {"", EmailProblem::empty},
        {"ann lee@example.com", EmailProblem::space},
        {"ann@example.com\n", EmailProblem::space},
        {"ann.example.com", EmailProblem::noAt},
        {"ann@@example.com", EmailProblem::severalAt},
        {"a@b@example.com", EmailProblem::severalAt},
        {"@example.com", EmailProblem::noName},
        {"ann@", EmailProblem::noDomain},
        {longName, EmailProblem::tooLong},
        {longLabel, EmailProblem::tooLong},
        {longAddress, EmailProblem::tooLong},
        {"ann!@example.com", EmailProblem::badCharacter},
        {"ann@exa_mple.com", EmailProblem::badCharacter},
        {QStringLiteral("ann@ex\u00E4mple.com"), EmailProblem::badCharacter},
        {".ann@example.com", EmailProblem::misplacedDot},
        {"ann.@example.com", EmailProblem::misplacedDot},
        {"a..nn@example.com", EmailProblem::misplacedDot},
        {"ann@.example.com", EmailProblem::misplacedDot},
        {"ann@example.com.", EmailProblem::misplacedDot},
        {"ann@example..com", EmailProblem::misplacedDot},
        {"ann@-example.com", EmailProblem::misplacedHyphen},
        {"ann@example-.com", EmailProblem::misplacedHyphen},
        {"ann@example.com-", EmailProblem::misplacedHyphen},
        {"ann@example", EmailProblem::noEnding},
        {"ann@example.c", EmailProblem::noEnding},
        {"ann@example.123", EmailProblem::noEnding},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(isValidEmail(c.text)) << c.text.toStdString();
        EXPECT_EQ(emailProblem(c.text), c.problem) << c.text.toStdString();
    }
    // Guards the test data: if the address were shortened to 254 or less, its row above would no
    // longer exercise the total limit.
    ASSERT_GT(longAddress.size(), 254);
}

TEST(StringUtils, TerminalColours) {
    // The closing reset sequence belongs to the result; without it, whatever is printed next would
    // keep the colour.
    EXPECT_EQ(red("x"), QStringLiteral("\x1B[31mx\x1B[0m"));
    EXPECT_EQ(green("ok"), QStringLiteral("\x1B[32mok\x1B[0m"));
}

TEST(SenderAvatarColor, SameNameSameColour) {
    // The exact values are pinned because a change to the name hash or the colour formula would
    // give existing senders a different colour. The empty name has a colour as well.
    EXPECT_EQ(senderAvatarColor("").rgba(), 0xFF4F46E5u);
    EXPECT_EQ(senderAvatarColor("A").rgba(), 0xFFA230A6u);
    EXPECT_EQ(senderAvatarColor("Ann Lee").rgba(), 0xFF5DA630u);
    EXPECT_EQ(senderAvatarColor("မောင်မောင်").rgba(), 0xFFA63091u);
    EXPECT_EQ(senderAvatarColor("Ann Lee"), senderAvatarColor(QStringLiteral("Ann Lee")));
    // Agrees with the toolkit's HSL conversion up to rounding.
    const QColor toolkit = QColor::fromHslF(298.02 / 360.0, 0.55, 0.42);
    // A difference of one step per channel is allowed, since the two conversions may round
    // differently.
    EXPECT_NEAR(senderAvatarColor("A").red(), toolkit.red(), 1);
    EXPECT_NEAR(senderAvatarColor("A").blue(), toolkit.blue(), 1);
}

TEST(MarkdownUtils, StripsAFenceAroundTheWholeAnswer) {
    struct Case {
        const char* name;
        QString text;
        QString stripped;
    };
    // A fence is removed only if it opens the text and nothing but blanks follows its closing
    // line. An opening fence that is not closed yet is removed too, so a streamed answer renders
    // properly while it grows.
    const Case cases[] = {
        {"whole answer", "```markdown\n# Title\n\n- a\n```", "# Title\n\n- a"},
        {"leading space and CRLF", "  \n```md\r\nbody\r\n```  \n", "body"},
        {"no info string", "```\ncode\n```", "code"},
        {"streaming, no closing fence yet", "```markdown\n# Title\nmore", "# Title\nmore"},
        {"block in the middle", "Intro\n```js\nx()\n```\nAfter", "Intro\n```js\nx()\n```\nAfter"},
        {"fence first, prose after", "```js\nx()\n```\nAfter", "```js\nx()\n```\nAfter"},
        {"not a fence line", "```js x``` y", "```js x``` y"},
        {"plain", "just text", "just text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MarkdownUtils::stripEnclosingCodeFence(c.text), c.stripped) << c.name;
    }
    // Only %23 and %26 are decoded here; %20 stays, and %2523 is not unwrapped into %23.
    EXPECT_EQ(MarkdownUtils::decodeBackendEscapes("a%23b%26c %2523 %20"), "a#b&c %2523 %20");
}

TEST(FullFileUrl, RelativePathsGoBelowTheContentServer) {
    // The override outlives the test body unless cleared, hence the call at the end.
    Env::setOverrideForTesting("CONTENT_HOST", "cdn.example.com");
    EXPECT_EQ(resolveFullFileUrl("uploads/a.png"),
              "https://cdn.example.com/tolvik-ai-chat/uploads/a.png");
    EXPECT_EQ(resolveFullFileUrl("https://x.example/a.png"), "https://x.example/a.png");
    EXPECT_EQ(resolveFullFileUrl("http://x.example/a.png"), "http://x.example/a.png");
    // The scheme test is case-sensitive.
    EXPECT_EQ(resolveFullFileUrl("HTTPS://x"), "https://cdn.example.com/tolvik-ai-chat/HTTPS://x");
    // Without a content host there is no address (never a local file).
    Env::setOverrideForTesting("CONTENT_HOST", "");
    EXPECT_TRUE(resolveFullFileUrl("uploads/a.png").isNull());
    // A full address needs no content host and passes through even when none is set.
    EXPECT_EQ(resolveFullFileUrl("https://x.example/a.png"), "https://x.example/a.png");
    Env::clearOverridesForTesting();
}

TEST(CameraPermissionUtil, IsAlwaysGranted) {
    // The comparison fails both for a refusal and for a task that did not finish.
    EXPECT_EQ(runTask(CameraPermissionUtil::ensureGranted()), true);
}
