/*
 * Runs the search tabs' own parameters against the seeded conversations and checks that what comes
 * back fits each tab. A MessageSearchNotifier turns a tab number and typed text into parameters,
 * SearchWorld::find sends them as a message list query, and a predicate for each case judges the
 * messages returned. Two direct link searches at the end cover the opposite outcome, where nothing
 * may be found.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_world.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/presentation/providers/message_search_notifier.h"
#include "shared/delta/delta_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own message client.
struct SearchWorld {
    SearchWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("search-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    // What a search tab's parameters find in the conversation (the first 100).
    QList<ChatMessageModel> find(const QString& slug, const MessageSearchParams& params) {
        // The four search fields are copied over as they are, so a field that the tab leaves unset
        // stays unset in the query.
        MessageListQuery query;
        query.slug = slug;
        query.page = 1;
        query.perPage = 100;
        query.search = true;
        query.content = params.content;
        query.fileName = params.fileName;
        query.link = params.link;
        query.types = params.type;
        auto result = runTask(remote.getMessageList(query), 10000);
        EXPECT_TRUE(result && result->isSuccess());
        // A failed call is recorded above and then yields an empty list, so the remaining cases
        // still run.
        return result && result->isSuccess() ? result->data()->messages : QList<ChatMessageModel>();
    }

    TestDirs dirs;
    ApiHarness h;
    MessageRemoteDataSourceImpl remote{*h.service, h.time};
};

// True when at least one attachment passes the test; a message without attachments gives false.
bool hasFile(const ChatMessage& m, const std::function<bool(const Attachment&)>& test) {
    return std::any_of(m.attachments.begin(), m.attachments.end(), test);
}

} // namespace

TEST(DevSearchContract, EveryTabFindsWhatItNamesInTheSeededConversations) {
    SearchWorld world;
    struct Case {
        const char* name;
        QString slug;
        int tab;
        QString typed;
        // Judges one returned message on its own, without asking the server again.
        std::function<bool(const ChatMessage&)> holds;
    };
    const auto text = [](const ChatMessage& m) { return deltaPreviewText(m.content); };
    // An empty typed text asks a tab for everything of its kind. The media case types a word on
    // purpose and still expects images, so that text must not narrow the result.
    const QList<Case> cases = {
        {"words", "shwe-pyi-site-updates", 0, "warehouse",
         [&](const ChatMessage& m) { return text(m).contains("warehouse", Qt::CaseInsensitive); }},
        {"every document", "shwe-pyi-site-updates", 1, "",
         [](const ChatMessage& m) {
             return hasFile(m, [](const Attachment& a) { return a.type == AttachmentType::file; });
         }},
        {"documents by name", "shwe-pyi-general", 1, "invoice",
         [](const ChatMessage& m) {
             return hasFile(m, [](const Attachment& a) {
                 return a.fileName.value_or(QString()).contains("invoice");
             });
         }},
        {"media", "shwe-pyi-site-updates", 2, "ignored",
         [](const ChatMessage& m) {
             return hasFile(m, [](const Attachment& a) { return a.type == AttachmentType::image; });
         }},
        {"every link", "shwe-pyi-site-updates", 3, "",
         [&](const ChatMessage& m) { return text(m).contains("https://"); }},
        {"links of the general chat", "shwe-pyi-general", 3, "",
         [&](const ChatMessage& m) { return text(m).contains("https://"); }},
        {"links by text", "shwe-pyi-general", 3, "drive.example",
         [&](const ChatMessage& m) { return text(m).contains("https://drive.example.com"); }},
    };
    for (const Case& c : cases) {
        const MessageSearchNotifier tab(MessageSearchKey{c.slug, c.tab});
        const QList<ChatMessageModel> found = world.find(c.slug, tab.paramsFor(c.typed));
        // Without this check an empty result would pass, since the loop below would have nothing
        // to judge.
        EXPECT_FALSE(found.isEmpty()) << c.name;
        for (const ChatMessage& m : found) {
            // Shows that each returned message belongs there; a matching message that the server
            // left out would not be noticed here.
            EXPECT_TRUE(c.holds(m)) << c.name << ": " << m.id.toStdString();
        }
    }

    // A link holding text that no link holds, and words in the text outside any link.
    MessageSearchParams link;
    // The link is the one field set by hand, so message words and file names play no part in these
    // two searches.
    link.link = QStringLiteral("no-such-site");
    EXPECT_TRUE(world.find("shwe-pyi-general", link).isEmpty());
    link.link = QStringLiteral("damaged");
    EXPECT_TRUE(world.find("shwe-pyi-general", link).isEmpty());
}
