/*
 * Checks the logic behind the conversation lists and the report page mostly through plain
 * functions and models, with a container only where selections are stored. Two helpers build
 * conversations and reduce lists to ids, and most tests run a table of named cases over them. The
 * path goes from which conversation is selected, through how rows are ordered and which face the
 * panel shows, to the texts, accessible descriptions and painting of one row. The last test
 * samples the curves of the ring animation at fixed points.
 */
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/pages/chat_report_providers.h"
#include "features/conversation/presentation/providers/conversation_list_state.h"
#include "features/conversation/presentation/providers/conversation_search_notifier.h"
#include "features/conversation/presentation/widgets/chat_list/buzz_ring_effect.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_item.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_order_cache.h"

#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTimeZone>

namespace {

// Makes a conversation whose slug and name follow from its id and whose time is 09:00 UTC plus the
// given minutes. createdAt and the timestamp string hold the same moment, so it does not matter to
// a test which of them the code under test reads.
Conversation logicRow(const QString& id, int minute, int unread = 0) {
    Conversation c;
    c.id = id;
    c.slug = QStringLiteral("slug-") + id;
    c.name = QStringLiteral("Name ") + id;
    c.unreadCount = unread;
    c.createdAt = QDateTime(QDate(2024, 3, 5), QTime(9, 0), Qt::UTC).addSecs(minute * 60);
    c.timestamp = c.createdAt.toString(Qt::ISODate);
    return c;
}

// Reduces a list to its ids in order, so that a failed comparison prints a short sequence.
QStringList logicIds(const QList<Conversation>& rows) {
    QStringList ids;
    for (const Conversation& row : rows) {
        ids << row.id;
    }
    return ids;
}

} // namespace

TEST(ChatReportSelection, TheDetailShowsTheRowElseTheRememberedConversationOfTheSelectedSlug) {
    Conversation held = logicRow(QStringLiteral("1"), 0);
    Conversation filed = held;
    // Same slug as the held conversation but filed in a collection. The pair shows that a matching
    // slug alone is not enough for the fallback.
    filed.collectionId = QStringLiteral("col");
    Conversation row = logicRow(QStringLiteral("2"), 0);
    // The inputs are the remembered conversation, the row found in the list and the selected slug.
    // An expectedId of nullopt means that nothing may be shown.
    struct Case {
        const char* name;
        std::optional<Conversation> held;
        std::optional<Conversation> row;
        std::optional<QString> slug;
        std::optional<QString> expectedId;
    };
    for (const Case& c : {
             Case{"the row wins over another held", held, row, row.slug, QStringLiteral("2")},
             Case{"no row: the held one of the slug", held, std::nullopt, held.slug,
                  QStringLiteral("1")},
             Case{"no row: a held one of another slug", held, std::nullopt, row.slug, std::nullopt},
             Case{"no row: a held one filed in a collection", filed, std::nullopt, filed.slug,
                  std::nullopt},
             Case{"nothing selected", held, std::nullopt, std::nullopt, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        // The row wins if there is one. Otherwise the remembered conversation is used, but only
        // when its slug is the selected one and it is in no collection. With "1" held and "slug-2"
        // selected the result is empty, so the detail never shows a conversation other than the
        // selected one.
        const std::optional<Conversation> shown =
            resolveSelectedConversation(c.held, c.row, c.slug);
        EXPECT_EQ(shown ? std::optional(shown->id) : std::nullopt, c.expectedId);
    }
}

TEST(ChatReportSelection, EachRoutineLeavesExactlyOneSelectionFromAnyPriorOne) {
    const Conversation chosen = logicRow(QStringLiteral("7"), 0);
    using Routine = std::function<void(ProviderContainer&)>;
    // The four ways to select something. Each must clear what the other three set, so a new kind
    // of selection needs an entry here and a term in the sum below.
    const std::vector<std::pair<const char*, Routine>> routines{
        {"chat", [&](ProviderContainer& c) { selectChatConversation(c, chosen.slug, chosen); }},
        {"client", [&](ProviderContainer& c) { selectClientConversation(c, chosen.slug, chosen); }},
        {"report", [&](ProviderContainer& c) { selectReportConversation(c, chosen); }},
        {"core memory", [&](ProviderContainer& c) { selectCoreMemory(c); }},
    };
    // Runs all 4 x 4 = 16 pairs, including a routine after itself, which catches one that would
    // toggle its selection off.
    for (const auto& [before, prepare] : routines) {
        for (const auto& [name, routine] : routines) {
            SCOPED_TRACE(std::string(before) + " then " + name);
            // A new container for each pair, so that nothing but the prepared selection comes
            // before the routine under test.
            ProviderContainer container;
            prepare(container);
            routine(container);
            // Each term is 0 or 1. A sum of 2 means an old selection survived, and 0 means the new
            // one was not stored.
            const int set =
                int(container.read(selectedChatProvider).state().has_value()) +
                int(container.read(selectedClientProvider).state().has_value()) +
                int(container.read(chatReportSelectedReportProvider).state().has_value()) +
                int(container.read(chatReportCoreMemorySelectedProvider).state());
            EXPECT_EQ(set, 1);
            const std::optional<Conversation>& held =
                container.read(selectedConversationProvider).state();
            // Core memory is not a conversation, so it must also forget the remembered one; the
            // other three leave their own behind.
            EXPECT_EQ(held.has_value(), std::string(name) != "core memory");
        }
    }
    ProviderContainer container;
    selectChatConversation(container, chosen.slug);
    EXPECT_EQ(container.read(selectedConversationProvider).state(), std::nullopt)
        << "a selection without a conversation forgets the earlier one";
}

TEST(ChatReportOrder, SortsOncePerListObjectAndStrategy) {
    // The rows a and b share 09:01 to force a tie, and c is the latest at 09:03 with 2 unread. The
    // pending d is the oldest at 09:00 but has 50 unread, so it would jump to the top if its count
    // were used.
    QList<Conversation> rows{logicRow(QStringLiteral("a"), 1, 0),
                             logicRow(QStringLiteral("b"), 1, 0),
                             logicRow(QStringLiteral("c"), 3, 2)};
    Conversation pending = logicRow(QStringLiteral("d"), 0, 50);
    pending.participantStatus = ParticipantStatus::pending;
    rows << pending;
    ConversationOrderCache cache;
    // Equal times: the greater id first.
    EXPECT_EQ(logicIds(cache.ordered(rows, ConversationSortStrategy::lastInFirstOut, false)),
              (QStringList{"c", "b", "a", "d"}));
    // Copying a QList shares its data until one side is written to, so to the cache this is still
    // the same list.
    const QList<Conversation> sameObject = rows;
    cache.ordered(sameObject, ConversationSortStrategy::lastInFirstOut, false);
    EXPECT_EQ(cache.sortCount(), 1) << "the same list object is not sorted again";
    // An invitation's unread count counts as none.
    EXPECT_EQ(logicIds(cache.ordered(rows, ConversationSortStrategy::unreadThenRecency, false)),
              (QStringList{"c", "a", "b", "d"}));
    // The list is the same but the strategy is not, so an order kept for one strategy must not be
    // served for another.
    EXPECT_EQ(cache.sortCount(), 2);

    QList<Conversation> reports = rows;
    // Writing through the index detaches this list from rows, which makes it a new list for the
    // cache and leaves the flags of the original alone.
    reports[3].isChatRoleParticipant = true;
    reports[0].isChatRoleParticipant = true;
    // The flagged a (09:01) and d (09:00) form the first part, c (09:03) and b (09:01) the second.
    // Without the grouping c would come first.
    EXPECT_EQ(logicIds(cache.ordered(reports, ConversationSortStrategy::lastInFirstOut, true)),
              (QStringList{"a", "d", "c", "b"}))
        << "reports the user takes part in first, each part by recency";
    QList<Conversation> copy = rows;
    // Forces a separate copy of the data with equal content. The count then stands at 4: recency,
    // unread, reports and this copy. The cache goes by the identity of the list, so callers keep
    // its benefit only while they pass on the same shared list.
    copy.detach();
    cache.ordered(copy, ConversationSortStrategy::lastInFirstOut, false);
    EXPECT_EQ(cache.sortCount(), 4) << "another list object with the same rows is sorted";
}

// A megabyte-long latest message: the row shapes what its line can hold, whatever the
// message's form, and still reads as the message's start cut by an ellipsis.
TEST(ChatReportRow, ALongLatestMessageShapesOnlyWhatItsLineHolds) {
    const QString run(1 << 20, u'x');
    // 1048576 / 5 gives 209715 repeats, again about a million characters, but with a possible
    // break after every word.
    const QString words = QStringLiteral("word ").repeated((1 << 20) / 5);
    struct Case {
        const char* name;
        QString message;
        QString starts;
    };
    // Each form defeats a different shortcut. The single run has no place to break. The 5000 line
    // breaks collapse into one blank, so cutting the raw text after a thousand characters would
    // lose the x's that must follow the mention. The delta is JSON, which can no longer be parsed
    // once it is cut in the middle.
    for (const Case& c : {
             Case{"one run without blanks", run, QStringLiteral("xxxxxxxx")},
             Case{"words", words, QStringLiteral("word word")},
             Case{"a mention, then blanks and a run",
                  QStringLiteral("@[Hnin](u3) ") + QString(5000, u'\n') + run,
                  QStringLiteral("@Hnin xxx")},
             Case{"a delta", QStringLiteral(R"([{"insert":")") + run + QStringLiteral(R"(\n"}])"),
                  QStringLiteral("xxxxxxxx")},
         }) {
        SCOPED_TRACE(c.name);
        Conversation conversation = logicRow(QStringLiteral("1"), 0);
        LatestMessage latest;
        latest.sender = QStringLiteral("Aye");
        latest.senderId = QStringLiteral("u2");
        latest.message = c.message;
        conversation.latestMessage = latest;
        ConversationListModel model;
        model.setRows({conversation});
        ConversationListItem item;
        QImage surface(360, ConversationListItem::kRowHeight, QImage::Format_ARGB32_Premultiplied);
        QStyleOptionViewItem option;
        option.rect = surface.rect();
        QPainter painter(&surface);
        // The limit must hold over repeated painting of the row, not just for the first time.
        for (int paint = 0; paint < 3; ++paint) {
            item.paint(&painter, option, model.index(0));
        }
        painter.end();
        // A 360-px row's line is about 285 px: a few hundred characters at most.
        EXPECT_GT(item.longestShapedText(), 20);
        EXPECT_LT(item.longestShapedText(), 400);
        // The spoken description is shortened separately from the painted line. It starts with the
        // sender and the message's readable start, with mention markup and JSON already resolved.
        const QString spoken = model.index(0).data(Qt::AccessibleDescriptionRole).toString();
        EXPECT_TRUE(spoken.startsWith(QStringLiteral("Aye : ") + c.starts))
            << spoken.left(40).toStdString();
        EXPECT_TRUE(spoken.endsWith(QChar(0x2026)));
        // Covers sender, text and ellipsis together, for a message of about a million characters.
        EXPECT_LE(spoken.size(), 1100);
    }
}

TEST(ChatReportPanel, ChoosesLoadingErrorEmptyOrRowsFromTheListOrItsSearch) {
    // The states build on one another, so each differs from its base in the one thing its name
    // says. Fetched-but-empty and never-fetched are both without rows and differ only in
    // hasFetched, which decides between the empty face and the loading one.
    ConversationListState fetched;
    fetched.hasFetched = true;
    fetched.conversations = {logicRow(QStringLiteral("1"), 0)};
    ConversationListState empty;
    empty.hasFetched = true;
    ConversationListState neverFetched;
    ConversationListState failed = empty;
    failed.error = QStringLiteral("Boom");
    ConversationListState failedWithRows = fetched;
    failedWithRows.error = QStringLiteral("Boom");
    ConversationSearchState waiting;
    // The query is still "ol" while the panel asks for "old". A search state for another query
    // must not be shown as the answer, so the panel reads as loading.
    waiting.query = QStringLiteral("ol");
    ConversationSearchState running;
    running.query = QStringLiteral("old");
    running.isSearching = true;
    ConversationSearchState none;
    none.query = QStringLiteral("old");
    ConversationSearchState hit = none;
    // This result is later paired with an empty conversation list, so the rows face can come only
    // from the search itself.
    hit.results = fetched.conversations;
    ConversationSearchState searchFailed = none;
    searchFailed.error = QStringLiteral("Search failed");
    struct Case {
        const char* name;
        QString query;
        // The cases point to the local states above, which outlive the loop. A null search goes
        // with an empty query, where no search is consulted.
        const ConversationListState* list;
        const ConversationSearchState* search;
        ConversationPanelFace face;
    };
    // An error is shown only when there is nothing else to show: the failure over existing rows
    // keeps the rows, while the failed search has no results and reads as an error.
    for (const Case& c : {
             Case{"never fetched", "", &neverFetched, nullptr, ConversationPanelFace::loading},
             Case{"rows", "", &fetched, nullptr, ConversationPanelFace::rows},
             Case{"an empty list", "", &empty, nullptr, ConversationPanelFace::empty},
             Case{"a failure with nothing", "", &failed, nullptr, ConversationPanelFace::error},
             Case{"a failure over rows", "", &failedWithRows, nullptr, ConversationPanelFace::rows},
             Case{"the debounce has not run", "old", &fetched, &waiting,
                  ConversationPanelFace::loading},
             Case{"the search runs", "old", &fetched, &running, ConversationPanelFace::loading},
             Case{"no match in a list with rows", "old", &fetched, &none,
                  ConversationPanelFace::noMatches},
             Case{"no match in an empty list", "old", &empty, &none, ConversationPanelFace::empty},
             Case{"a hit", "old", &empty, &hit, ConversationPanelFace::rows},
             Case{"a failed search", "old", &fetched, &searchFailed, ConversationPanelFace::error},
         }) {
        SCOPED_TRACE(c.name);
        const ConversationListView view = resolveConversationListView(c.query, *c.list, c.search);
        EXPECT_EQ(view.searching, !c.query.isEmpty());
        // The last argument says whether the list itself holds rows, apart from the search. It
        // separates the two outcomes with no hit: with rows in the list the face is noMatches,
        // without any it is empty.
        EXPECT_EQ(
            conversationPanelFaceOf(view, view.items.size(), !c.list->conversations.isEmpty()),
            c.face);
    }
}

TEST(ChatReportRow, SaysWhatTheConversationHolds) {
    const QString today = QDateTime::currentDateTime().toString(Qt::ISODate);
    // Makes a conversation with a message from Aye, dated now, and then applies the case's own
    // change. Each case thus states only what sets it apart, and the mention in the text shows
    // that the preview reads "@Hnin" and not the markup.
    const auto with = [&](const std::function<void(Conversation&)>& change) {
        Conversation c = logicRow(QStringLiteral("1"), 0);
        c.timestamp = today;
        LatestMessage latest;
        latest.sender = QStringLiteral("Aye");
        latest.senderId = QStringLiteral("u2");
        latest.message = QStringLiteral("Hello @[Hnin](u3)");
        latest.createdAt = QDateTime::currentDateTime();
        c.latestMessage = latest;
        change(c);
        return c;
    };
    // userId is the signed-in user, or nullopt where the row has none to compare with; then even
    // an own message shows the sender's name. muted goes with an empty badge in every case. Badges
    // count up to 99, and from 100 on they read "99+".
    struct Case {
        const char* name;
        Conversation conversation;
        std::optional<QString> userId;
        QString badge;
        bool muted;
        QString preview;
        QString subtitle;
    };
    for (const Case& c : {
             Case{"nothing unread", with([](Conversation&) {}), QStringLiteral("u1"), "", true,
                  "Aye : Hello @Hnin", ""},
             Case{"1 unread", with([](Conversation& c) { c.unreadCount = 1; }), std::nullopt, "1",
                  false, "Aye : Hello @Hnin", ""},
             Case{"99 unread", with([](Conversation& c) { c.unreadCount = 99; }), std::nullopt,
                  "99", false, "Aye : Hello @Hnin", ""},
             Case{"100 unread", with([](Conversation& c) { c.unreadCount = 100; }), std::nullopt,
                  "99+", false, "Aye : Hello @Hnin", ""},
             Case{"250 unread", with([](Conversation& c) { c.unreadCount = 250; }), std::nullopt,
                  "99+", false, "Aye : Hello @Hnin", ""},
             Case{"an invitation with 5 unseen", with([](Conversation& c) {
                      // The 5 unseen messages give no badge while the invitation is pending, and
                      // the invitation text takes the place of the preview.
                      c.unreadCount = 5;
                      c.participantStatus = ParticipantStatus::pending;
                  }),
                  std::nullopt, "", true, "", "New invitation received"},
             Case{"my own message in the lists",
                  with([](Conversation& c) { c.latestMessage->senderId = QStringLiteral("u1"); }),
                  QStringLiteral("u1"), "", true, "You : Hello @Hnin", ""},
             Case{"my own message on the search page",
                  with([](Conversation& c) { c.latestMessage->senderId = QStringLiteral("u1"); }),
                  std::nullopt, "", true, "Aye : Hello @Hnin", ""},
             Case{"a sender without a name",
                  with([](Conversation& c) { c.latestMessage->sender.clear(); }),
                  QStringLiteral("u1"), "", true, "Hello @Hnin", ""},
             Case{"a photo", with([](Conversation& c) {
                      // The message is absent here, and the preview's "Photo" comes from the type
                      // alone.
                      c.latestMessage->message.reset();
                      c.latestMessage->messageType = QStringLiteral("image");
                  }),
                  QStringLiteral("u1"), "", true, "Aye : Photo", ""},
             Case{"an unknown type without text", with([](Conversation& c) {
                      c.latestMessage->message.reset();
                      // No label exists for this type, so the line stays empty. The later case
                      // with a named sender shows that a name is not left standing alone with
                      // nothing after it.
                      c.latestMessage->messageType = QStringLiteral("poll");
                      c.latestMessage->sender.clear();
                  }),
                  QStringLiteral("u1"), "", true, "", ""},
             // A deleted latest message comes without text: an empty line, no sender.
             Case{"my own deleted message", with([](Conversation& c) {
                      c.latestMessage->senderId = QStringLiteral("u1");
                      c.latestMessage->message = QString();
                  }),
                  QStringLiteral("u1"), "", true, "", ""},
             Case{"someone else's deleted message",
                  with([](Conversation& c) { c.latestMessage->message = QString(); }),
                  QStringLiteral("u1"), "", true, "", ""},
             Case{"an unknown type without text from a named sender", with([](Conversation& c) {
                      c.latestMessage->message.reset();
                      c.latestMessage->messageType = QStringLiteral("poll");
                  }),
                  QStringLiteral("u1"), "", true, "", ""},
             Case{"a text of blanks and line breaks",
                  with([](Conversation& c) { c.latestMessage->message = QStringLiteral(" \n  "); }),
                  QStringLiteral("u1"), "", true, "", ""},
             Case{"my own photo", with([](Conversation& c) {
                      c.latestMessage->senderId = QStringLiteral("u1");
                      c.latestMessage->message = QString();
                      // The text is empty as in a deleted message, but the image type still
                      // supplies "Photo", so the sender's label comes back too.
                      c.latestMessage->messageType = QStringLiteral("image");
                  }),
                  QStringLiteral("u1"), "", true, "You : Photo", ""},
         }) {
        SCOPED_TRACE(c.name);
        // The second argument tells report rows from conversation rows. The words for the user's
        // own side and for an invitation are handed in by the caller, which keeps this function
        // free of a locale.
        const ConversationRowTexts texts =
            ConversationRowTexts::of(c.conversation, false, c.userId, QStringLiteral("You"),
                                     QStringLiteral("New invitation received"));
        EXPECT_EQ(texts.badge, c.badge);
        EXPECT_EQ(texts.mutedName, c.muted);
        EXPECT_EQ(texts.previewLine(), c.preview);
        EXPECT_EQ(texts.subtitle, c.subtitle);
        EXPECT_FALSE(texts.time.isEmpty());
        // The clock format is left open; the check only rules out the raw ISO string.
        EXPECT_NE(texts.time, today) << "today's time shows as a clock time";
    }

    Conversation nameless = with([](Conversation& c) { c.name.reset(); });
    // A timestamp that cannot be parsed must neither empty the time nor fail.
    nameless.timestamp = QStringLiteral("not a time");
    const ConversationRowTexts bare =
        ConversationRowTexts::of(nameless, false, std::nullopt, {}, {});
    EXPECT_EQ(bare.name, QString());
    // With no name there is no first letter, so the avatar falls back to a question mark.
    EXPECT_EQ(bare.avatarLetter, QStringLiteral("?"));
    EXPECT_EQ(bare.time, QStringLiteral("not a time")) << "shown as it stands";
    // The same conversation built as a report row: time and preview vanish, and the subtitle is
    // filled instead.
    const ConversationRowTexts report =
        ConversationRowTexts::of(with([](Conversation&) {}), true, std::nullopt, {}, {});
    EXPECT_EQ(report.time, QString()) << "report rows have no time";
    EXPECT_TRUE(report.previewLine().isEmpty());
    EXPECT_FALSE(report.subtitle.isEmpty()) << "the date line instead";
}

TEST(ChatReportRow, AConfidentialPreviewIsNotReadOut) {
    ConversationListModel model;
    Conversation plain = logicRow(QStringLiteral("1"), 0);
    plain.lastMessage = QStringLiteral("Salary figures");
    Conversation secret = logicRow(QStringLiteral("2"), 0);
    // Both rows hold the same text, so a difference in what is read out can come only from the
    // confidential slug.
    secret.lastMessage = QStringLiteral("Salary figures");
    model.setRows({plain, secret});
    // The slugs are set after the rows, so the model must apply them to rows it already holds.
    model.setConfidentialSlugs({secret.slug});
    EXPECT_EQ(model.index(0).data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Salary figures"));
    EXPECT_EQ(model.index(1).data(Qt::AccessibleDescriptionRole).toString(), QString());
    // Only the preview is withheld. The name stays readable, so a screen reader can still tell the
    // rows apart.
    EXPECT_EQ(model.index(1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("Name 2"));
}

TEST(BuzzRing, MotionCurvesRestAndEndWhereTheyShould) {
    // Four stops lie at 0, 1/3, 2/3 and 1. At position 1 there is no next stop to blend with, and
    // positions outside 0 to 1 must give an end value instead of reading outside the list.
    const QList<qreal> stops{0, -1, 1, 0};
    EXPECT_DOUBLE_EQ(BuzzRingEffect::interpolateStops(stops, 1), 0);
    EXPECT_DOUBLE_EQ(BuzzRingEffect::interpolateStops(stops, 2), 0);
    EXPECT_DOUBLE_EQ(BuzzRingEffect::interpolateStops(stops, -1), 0);
    EXPECT_NEAR(BuzzRingEffect::interpolateStops(stops, 1.0 / 3), -1, 1e-9);
    // Halfway between the two stops: 2 + (4 - 2) x 0.5 = 3.
    EXPECT_DOUBLE_EQ(BuzzRingEffect::interpolateStops({2, 4}, 0.5), 3);
    // The shake: 4 px to the left at its first stop, at rest from 400 ms of 2 s on.
    EXPECT_NEAR(BuzzRingEffect::shakeOffsetAt(0.02), -4, 1e-9);
    EXPECT_DOUBLE_EQ(BuzzRingEffect::shakeOffsetAt(0.2), 0);
    EXPECT_DOUBLE_EQ(BuzzRingEffect::shakeOffsetAt(0.9), 0);
    // The bird stands for 840 ms, then tilts 35 degrees against the clock.
    EXPECT_DOUBLE_EQ(BuzzRingEffect::peckAngleAt(0.5), 0);
    EXPECT_NEAR(BuzzRingEffect::peckAngleAt(0.75), -35, 1e-6);
    // Back upright at the end, so a repeat starts from the same angle without a jump.
    EXPECT_DOUBLE_EQ(BuzzRingEffect::peckAngleAt(1), 0);
    // Rings start at the frame, fading from 0.6, and grow to 108 %.
    EXPECT_DOUBLE_EQ(BuzzRingEffect::ringAt(0, 0).opacity, 0.6);
    EXPECT_DOUBLE_EQ(BuzzRingEffect::ringAt(0, 0).scale, 1);
    // Sampled just before the end of the cycle; the tolerance covers the small rest of the growth.
    EXPECT_NEAR(BuzzRingEffect::ringAt(0, 0.999).scale, 1.08, 0.001);
    // The second ring runs a third of a cycle behind the first, so at 1/3 it has the opacity with
    // which the first one starts.
    EXPECT_NEAR(BuzzRingEffect::ringAt(1, 1.0 / 3).opacity, 0.6, 1e-9);
}
