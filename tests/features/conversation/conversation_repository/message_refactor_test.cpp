/*
 * Runs the refactor use case on top of the real repository and remote data source, with a scripted
 * backend, so each expected string is the outcome of the whole chain.
 */
#include "conversation_repository_fixture.h"

#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/message_refactor_remote_data_source.h"
#include "features/conversation/data/repositories/message_refactor_repository_impl.h"
#include "features/conversation/domain/usecases/refactor_message_use_case.h"

#include <QJsonObject>

TEST_F(ConversationRepoTest, RewriteTrimsRefusesEmptyTextAndReadsOnlyATopLevelMessage) {
    RefactorMessageUseCase rewrite(std::make_shared<MessageRefactorRepositoryImpl>(
        std::make_shared<MessageRefactorRemoteDataSourceImpl>(*h.service)));

    // Spaces and a newline trim down to nothing, and the empty request log shows that the refusal
    // comes before any network call.
    EXPECT_EQ(await(rewrite.call("   \n ")).error(), QString("Message cannot be empty"));
    EXPECT_TRUE(h.backend.requestsTo("/message/refactor").isEmpty());

    struct Case {
        int status;
        QJsonObject body;
        QString expected;
    };
    // Success takes a 200 or 201 together with a top-level message: 202 fails although its body
    // has one, and a message nested under "data" is not picked up.
    const Case cases[] = {
        {200, {{"message", "Polished text"}}, "ok:Polished text"},
        {201, {{"message", "Also fine"}}, "ok:Also fine"},
        {200,
         {{"data", QJsonObject{{"message", "nested"}}}},
         "Unexpected response from refactor endpoint"},
        {202, {{"message", "queued"}}, "Refactor request failed (202)"},
        {429, {}, ExceptionHandler::tooManyRequests},
    };
    for (const Case& c : cases) {
        h.backend.onJson("POST", "/message/refactor", c.status, c.body);
        const Result<QString> result = await(rewrite.call("  rough text  "));
        EXPECT_EQ(result.isSuccess() ? "ok:" + *result.data() : *result.error(), c.expected)
            << c.status;
    }
    // The input had two spaces on each side, so the body proves that the trimmed text is what goes
    // out.
    EXPECT_EQ(h.backend.requestsTo("/message/refactor").first().jsonObject(),
              (QJsonObject{{"message", "rough text"}}));
}
