/*
 * Tests the send, edit and conversation list use cases from the container down to the requests the
 * fake backend records. Input is checked before anything goes out: a refused call returns its
 * error text in the Result and leaves no request behind. Accepted text reaches the server trimmed.
 */
#include "conversation_providers_fixture.h"

#include "features/conversation/domain/usecases/edit_message_use_case.h"
#include "features/conversation/domain/usecases/get_conversations_use_case.h"
#include "features/conversation/domain/usecases/send_message_use_case.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include <QUrlQuery>

namespace {

// One row of the send table. The name goes into the failure trace, and error decides which half of
// the loop body checks the row.
struct SendCase {
    const char* name;
    QString message;
    QString slug;
    // No list and an empty list both count as no uploads, as the second row of the table shows.
    std::optional<QStringList> uploadIds;
    std::optional<QStringList> spotlightUploadIds;
    // The failure text, or none when the message goes out.
    std::optional<QString> error;
    // The text the server receives.
    QString sentText;
};

} // namespace

TEST_F(ConversationProvidersTest, SendValidatesInOrderAndSendsTheTrimmedTextOnlyWhenValid) {
    h.backend.onJson("POST", "/message/send", 200,
                     conversationProvidersFixture("sent_message.json"));
    const QString empty = QStringLiteral("Message cannot be empty");
    const QString noSlug = QStringLiteral("Slug cannot be empty");
    // The text is judged after trimming and before the slug, so a row with both empty reports the
    // text. One ordinary upload makes a blank text acceptable, and "   " then goes out as "".
    // Spotlight uploads alone do not. A slug of spaces counts as empty.
    const SendCase cases[] = {
        {"spaces only", "   ", "team", std::nullopt, std::nullopt, empty, {}},
        {"spaces and an empty upload list", "  ", "team", QStringList{}, std::nullopt, empty, {}},
        {"spaces and spotlight uploads only",
         "   ",
         "team",
         std::nullopt,
         QStringList{"sp-1"},
         empty,
         {}},
        {"empty text and empty slug: the text is checked first",
         "",
         "",
         std::nullopt,
         std::nullopt,
         empty,
         {}},
        {"blank slug", "hello", "  ", std::nullopt, std::nullopt, noSlug, {}},
        {"spaces and one upload send an empty text", "   ", "team", QStringList{"up-1"},
         std::nullopt, std::nullopt, ""},
        {"text is trimmed", "  hello  ", "team", std::nullopt, std::nullopt, std::nullopt, "hello"},
    };
    const std::shared_ptr<SendMessageUseCase> send = container->read(sendMessageUseCaseProvider);
    for (const SendCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up in the backend, so they are cleared for each row; the counts below then
        // belong to this row alone.
        h.backend.clearRequests();
        const Result<ChatMessageModel> result = awaitCall(send->call(
            c.slug, c.message, MessageType::text, std::nullopt, c.uploadIds, c.spotlightUploadIds));
        if (c.error) {
            // Compares the whole optional, so a call that unexpectedly succeeds fails here as well
            // as one with the wrong text.
            EXPECT_EQ(result.error(), c.error);
            EXPECT_EQ(requestCount("/message/send"), 0);
            continue;
        }
        // The streamed part is evaluated only when the assertion fails, so error() is not
        // dereferenced on success.
        ASSERT_TRUE(result.isSuccess()) << result.error()->toStdString();
        EXPECT_EQ(result.success()->data.id, "m9");
        ASSERT_EQ(requestCount("/message/send"), 1);
        const FakeHttpRequest request = h.backend.requestsTo("/message/send").first();
        EXPECT_EQ(request.field("message"), c.sentText);
        // The slug is compared with the untrimmed value of the row; the valid rows have no spaces
        // around it.
        EXPECT_EQ(request.field("slug"), c.slug);
    }
}

TEST_F(ConversationProvidersTest, EditRefusesAnEmptyTextBeforeAnEmptyIdAndSendsTheTrimmedText) {
    h.backend.onJson("POST", "/message/m9/edit", 200,
                     conversationProvidersFixture("sent_message.json"));
    const std::shared_ptr<EditMessageUseCase> edit = container->read(editMessageUseCaseProvider);

    // Both text and id are blank here, and the text error wins, which fixes the order of the
    // checks.
    const Result<ChatMessageModel> blankBoth = awaitCall(edit->call("   ", " ", "team"));
    EXPECT_EQ(blankBoth.error(), QStringLiteral("Message cannot be empty"));
    const Result<ChatMessageModel> blankId = awaitCall(edit->call("fixed", "  ", "team"));
    EXPECT_EQ(blankId.error(), QStringLiteral("Message ID cannot be empty"));
    // Looks at all requests rather than one path. The id is part of the edit path, so a request
    // sent with a blank id would go to another path and escape a count by path.
    EXPECT_TRUE(h.backend.requests().isEmpty());

    // Only the text carries extra spaces; the backend must receive "fixed" under the id "m9".
    const Result<ChatMessageModel> edited = awaitCall(edit->call("  fixed  ", "m9", "team"));
    ASSERT_TRUE(edited.isSuccess()) << edited.error()->toStdString();
    ASSERT_EQ(requestCount("/message/m9/edit"), 1);
    EXPECT_EQ(h.backend.requestsTo("/message/m9/edit").first().field("message"), "fixed");
}

TEST_F(ConversationProvidersTest, ConversationPagesAskForThirtyWhateverTheCallerPasses) {
    h.backend.onJson("GET", "/conversation/list", 200,
                     conversationProvidersFixture("conversations_page.json"));
    const std::shared_ptr<GetConversationsUseCase> list =
        container->read(getConversationsUseCaseProvider);

    // The trailing 100 is the page size the caller asks for. The request below must still carry
    // 30, while page 2 and company "co-1" pass through unchanged.
    const auto page =
        awaitCall(list->call("co-1", "chat", false, 2, std::nullopt, QStringLiteral("group"), 100));
    ASSERT_TRUE(page.isSuccess()) << page.error()->toStdString();
    ASSERT_EQ(page.success()->data.size(), 1);
    EXPECT_EQ(page.success()->data.first().slug, "s1");

    const QList<FakeHttpRequest> requests = h.backend.requestsTo("/conversation/list", "GET");
    // Exactly one request also shows that the larger size is not met by fetching several pages of
    // thirty.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().query.queryItemValue("per_page"), "30");
    EXPECT_EQ(requests.first().query.queryItemValue("page"), "2");
    EXPECT_EQ(requests.first().query.queryItemValue("company_id"), "co-1");
}
