/*
 * Tests the message-draft repository against a fake HTTP backend, through its use cases for
 * ordinary calls and directly for the table of failures. Listing is a GET with query parameters,
 * while create, update and send post multipart forms whose fields are compared in order. The
 * backend plays back the replies registered by each test and records the requests, so one call is
 * checked from both ends: what went out and what the caller got. Result texts depend on the status
 * code as well as on the shape of the body.
 */
#include "conversation_repository_fixture.h"
#include "result_data.h"

#include "core/network/exception_handler.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/repositories/message_draft_repository_impl.h"
#include "features/conversation/domain/usecases/create_message_draft_use_case.h"
#include "features/conversation/domain/usecases/delete_message_draft_use_case.h"
#include "features/conversation/domain/usecases/get_message_drafts_use_case.h"
#include "features/conversation/domain/usecases/send_message_draft_use_case.h"
#include "features/conversation/domain/usecases/update_message_draft_use_case.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class MessageDraftTest : public ConversationRepoTest {
protected:
    void SetUp() override {
        ConversationRepoTest::SetUp();
        repository = std::make_shared<MessageDraftRepositoryImpl>(
            std::make_shared<MessageDraftRemoteDataSourceImpl>(*h.service));
    }

    // Returns pairs rather than a map because "upload_ids[]" may occur more than once and the
    // order of the fields is part of what is compared.
    QList<QPair<QString, QString>> formFields(const FakeHttpRequest& request) {
        QList<QPair<QString, QString>> fields;
        for (const FakeHttpPart& part : request.multipartParts()) {
            fields.append({part.name, QString::fromUtf8(part.body)});
        }
        return fields;
    }

    std::shared_ptr<MessageDraftRepositoryImpl> repository;
};

} // namespace

TEST_F(MessageDraftTest, ListingReadsObjectRowsAndPagesByEveryRowReceived) {
    h.backend.onJson("GET", "/message-drafts", 200, conversationRepoFixture("drafts_page.json"));
    GetMessageDraftsUseCase list(repository);
    auto page = await(list.call(QString(""), std::nullopt, 50));
    ASSERT_TRUE(page.isSuccess());
    const PaginatedMessageDrafts drafts = *page.data();
    // One of the three rows is a string and yields no draft, so this is 2 while the total further
    // down is 3.
    ASSERT_EQ(drafts.drafts.size(), 2);
    const MessageDraft& first = drafts.drafts[0];
    EXPECT_EQ(first.conversationSlug, "chat-one");
    EXPECT_EQ(first.uploadIds, QStringList{"u1"});
    ASSERT_EQ(first.attachments.size(), 1);
    EXPECT_EQ(first.scheduledAt, QDateTime::fromString("2026-04-01T09:00:00Z", Qt::ISODate));
    EXPECT_EQ(drafts.drafts[1].messageType, "text");
    EXPECT_EQ(drafts.drafts[1].replyToId, QString("msg-9"));
    EXPECT_EQ(drafts.drafts[1].scheduledAt, std::nullopt);
    // Three rows (the string counts), no paging figures, a next link.
    EXPECT_EQ(drafts.meta.total, 3);
    EXPECT_EQ(drafts.meta.perPage, 30);
    EXPECT_TRUE(drafts.hasNext());
    const auto query = h.backend.requestsTo("/message-drafts").last().query;
    // An empty slug is treated like no slug, the absent page is left out, and the requested 50
    // goes out as 30. Comparing the whole query also rules out extra parameters.
    EXPECT_EQ(query.queryItems(), (QList<QPair<QString, QString>>{{"per_page", "30"}}));

    auto scoped = await(list.call(QString("chat-one"), 2));
    ASSERT_TRUE(scoped.isSuccess());
    const auto scopedQuery = h.backend.requestsTo("/message-drafts").last().query;
    EXPECT_EQ(scopedQuery.queryItemValue("conversation_slug", QUrl::FullyDecoded), "chat-one");
    EXPECT_EQ(scopedQuery.queryItemValue("page", QUrl::FullyDecoded), "2");
}

TEST_F(MessageDraftTest, CreateUpdateAndSendPostTheFormFieldsInOrder) {
    // The new draft arrives wrapped in "data" and the updated one as a bare object; both shapes
    // have to be understood.
    h.backend.onJson("POST", "/message-drafts", 201,
                     QJsonObject{{"data", QJsonObject{{"id", "d9"}}}});
    h.backend.onJson("POST", "/message-drafts/{id}", 200,
                     QJsonObject{{"id", "d9"}, {"message", "v2"}});
    h.backend.onJson("POST", "/message-drafts/{id}/send", 204, QJsonValue());

    // The create reply has no creation time, so the model must fall back to the current one. The
    // check below allows a second of slack.
    const QDateTime before = QDateTime::currentDateTime();
    auto created = await(CreateMessageDraftUseCase(repository)
                             .call("chat-one", "Report body", QStringList{"u1", "u2"},
                                   QString("m-5"), QString("2026-04-01T09:00:00.000Z")));
    ASSERT_TRUE(created.isSuccess());
    const MessageDraft draft = *created.data();
    // The reply holds nothing but an id, so the other fields take defaults. Nothing is copied from
    // the request: a scheduled time was sent, yet the returned draft has none.
    EXPECT_EQ(draft.id, "d9");
    EXPECT_EQ(draft.messageType, "text");
    EXPECT_TRUE(draft.conversationId.isEmpty());
    EXPECT_TRUE(draft.attachments.isEmpty());
    EXPECT_EQ(draft.scheduledAt, std::nullopt);
    EXPECT_GE(draft.createdAt, before.addSecs(-1));
    EXPECT_EQ(formFields(h.backend.requestsTo("/message-drafts").last()),
              (QList<QPair<QString, QString>>{{"slug", "chat-one"},
                                              {"message", "Report body"},
                                              {"upload_ids[]", "u1"},
                                              {"upload_ids[]", "u2"},
                                              {"reply_to_id", "m-5"},
                                              {"scheduled_at", "2026-04-01T09:00:00.000Z"}}));

    // Optional arguments that are not given produce no form fields at all, which leaves slug and
    // message. The slash in the id has to stay inside one path segment.
    auto updated = await(UpdateMessageDraftUseCase(repository).call("d/9", "chat-one", "v2"));
    EXPECT_EQ(updated.data()->message, "v2");
    EXPECT_EQ(h.backend.requests().last().rawPath, "/message-drafts/d%2F9");
    EXPECT_EQ(formFields(h.backend.requests().last()),
              (QList<QPair<QString, QString>>{{"slug", "chat-one"}, {"message", "v2"}}));

    // A 204 has no body to take a message from, so success is reported with a fixed key.
    auto sent = await(SendMessageDraftUseCase(repository).call("d 9", "chat-one", "v2"));
    EXPECT_EQ(dataCopy(sent), QString("draft_sent_successfully"));
    EXPECT_EQ(h.backend.requests().last().rawPath, "/message-drafts/d%209/send");
}

TEST_F(MessageDraftTest, FailureTextsFollowTheStatusAndTheShapeOfTheReply) {
    // A null body stands for a reply without content, and "call" picks the repository method to
    // run.
    struct Case {
        const char* method;
        const char* path;
        int status;
        QJsonValue body;
        std::function<QCoro::Task<std::optional<QString>>(MessageDraftRepositoryImpl&)> call;
        QString expected;
    };
    // These adapters reduce differently typed results to one optional text, so a single table can
    // hold them. The repository is taken by reference and has to outlive the coroutine, which
    // holds because the loop awaits each task before moving on.
    const auto create = [](MessageDraftRepositoryImpl& r) -> QCoro::Task<std::optional<QString>> {
        auto call = r.createMessageDraft("s", "m", std::nullopt, std::nullopt, std::nullopt);
        auto outcome = co_await call;
        co_return outcome.error();
    };
    const auto update = [](MessageDraftRepositoryImpl& r) -> QCoro::Task<std::optional<QString>> {
        auto call = r.updateMessageDraft("d1", "s", "m", std::nullopt, std::nullopt, std::nullopt);
        auto outcome = co_await call;
        co_return outcome.error();
    };
    // Delete has successful cases in the table, so its success text gets an "ok:" prefix that
    // keeps it from passing for an error.
    const auto remove = [](MessageDraftRepositoryImpl& r) -> QCoro::Task<std::optional<QString>> {
        auto call = r.deleteMessageDraft("d1");
        auto result = co_await call;
        co_return result.isSuccess() ? "ok:" + *result.data() : *result.error();
    };
    const auto send = [](MessageDraftRepositoryImpl& r) -> QCoro::Task<std::optional<QString>> {
        auto call = r.sendMessageDraft("d1", "s", "m", std::nullopt, std::nullopt, std::nullopt);
        auto outcome = co_await call;
        co_return outcome.error();
    };
    const auto list = [](MessageDraftRepositoryImpl& r) -> QCoro::Task<std::optional<QString>> {
        auto call = r.getMessageDrafts(std::nullopt, std::nullopt);
        auto outcome = co_await call;
        co_return outcome.error();
    };
    // A 2xx status is not enough by itself: listing rejects 201, create rejects 202 and update
    // rejects 204. With an accepted status, an array or a numeric id gives the general error text
    // instead. Delete passes on the server's "Gone", or a fixed key when there is no body.
    const Case cases[] = {
        {"GET", "/message-drafts", 201, QJsonObject{}, list, "Failed to fetch drafts"},
        {"POST", "/message-drafts", 202, QJsonObject{}, create, "Failed to create draft"},
        {"POST", "/message-drafts", 200, QJsonArray{}, create,
         ExceptionHandler::somethingWentWrong},
        {"POST", "/message-drafts", 200, QJsonObject{{"id", 5}}, create,
         ExceptionHandler::somethingWentWrong},
        {"POST", "/message-drafts/{id}", 204, QJsonValue(), update, "Failed to update draft"},
        {"POST", "/message-drafts/{id}/send", 202, QJsonObject{}, send, "Failed to send draft"},
        {"DELETE", "/message-drafts/{id}", 202, QJsonObject{}, remove, "Failed to delete draft"},
        {"DELETE", "/message-drafts/{id}", 204, QJsonValue(), remove,
         "ok:draft_deleted_successfully"},
        {"DELETE", "/message-drafts/{id}", 200, QJsonObject{{"message", "Gone"}}, remove,
         "ok:Gone"},
        {"DELETE", "/message-drafts/{id}", 404, QJsonObject{}, remove, ExceptionHandler::notFound},
    };
    // All cases share one backend, and several register the same method and path. The table relies
    // on the newest registration taking effect; otherwise the second create case would still see
    // the 202 of the first.
    for (const Case& c : cases) {
        if (c.body.isNull()) {
            // The status is captured by value because the handler is stored in the backend and
            // called later.
            h.backend.on(c.method, c.path, [status = c.status](const FakeHttpRequest&) {
                return FakeHttpReply::empty(status);
            });
        } else {
            h.backend.onJson(c.method, c.path, c.status, c.body);
        }
        EXPECT_EQ(await(c.call(*repository)), c.expected) << c.path << " " << c.status;
    }
}
