/*
 * Starts an in-process fake backend with seeded data and checks its knowledge and tag routes over
 * real HTTP. The fixture seeds, starts and signs in before each test, then the helpers build an
 * authorised request, send it and wait for the reply, handing back the status with the parsed JSON
 * object. Expected counts are tied to the seeded world, so a change to the seed means changing the
 * numbers here. Each test gets its own fixture and backend object, so what one creates or deletes
 * does not alter the figures of the next.
 */
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The knowledge world, read as the first seeded user, whose company holds it.
class DevKnowledgeRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        seedWorld(backend_);
        // A failed start is fatal: gtest then skips the test body, so no request goes out without
        // a server or a token.
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        // Keeps a proxy configured for the application or the system from catching requests meant
        // for the local server.
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User& first = const_cast<DevAccounts::User&>(accounts.users().first());
        token_ = accounts.signIn(first, QStringLiteral("device-knowledge"),
                                 QStringLiteral("desktop"), QStringLiteral("Desk"));
    }

    // Turns an asynchronous reply into a blocking call by running a local event loop until the
    // reply finishes or ten seconds pass. On a timeout or a failed connection there is no status
    // attribute, so the status is 0 and the caller's comparison fails instead of hanging. A body
    // that is empty or not a JSON object, as may come with a 204, gives an empty object.
    QPair<int, QJsonObject> send(QNetworkReply* reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        // A reply that has already finished will not emit the signal again, so entering the loop
        // would wait out the whole timer.
        if (!reply->isFinished()) {
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        // The reply is released here, so callers must not use it after this call.
        reply->deleteLater();
        return {status, json};
    }
    QNetworkRequest request(const QString& pathAndQuery) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        return request;
    }
    QPair<int, QJsonObject> get(const QString& pathAndQuery) {
        return send(nam_.get(request(pathAndQuery)));
    }
    QPair<int, QJsonObject> postJson(const QString& path, const QJsonObject& body) {
        QNetworkRequest r = request(path);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return send(nam_.post(r, QJsonDocument(body).toJson()));
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

// The inserts of a row's delta body.
QString knowledgeText(const QJsonObject& row) {
    // The content field is itself a string of JSON, hence the second parse. A plain-text body does
    // not parse as an array and gives an empty string, and so does an insert that is not a string.
    QString text;
    for (const QJsonValue& op :
         QJsonDocument::fromJson(row.value("content").toString().toUtf8()).array()) {
        text += op.toObject().value("insert").toString();
    }
    return text;
}

TEST_F(DevKnowledgeRoutes, PublishedPagesCarryTheDraftCountAndTheOddRows) {
    const auto first = get(QStringLiteral("/core-company-knowledges?page=1&status=published"));
    ASSERT_EQ(first.first, 200);
    const QJsonArray rows = first.second.value("data").toArray();
    // Fatal because the rows below are read by index. Reading past the end gives an undefined
    // value, whose empty string would let a check such as the next EXPECT_FALSE pass for nothing.
    ASSERT_EQ(rows.size(), 30);
    EXPECT_EQ(first.second.value("meta").toObject().value("last_page").toInt(), 2);
    // The published list counts this company's drafts.
    EXPECT_EQ(first.second.value("draft_count").toInt(), 10);
    EXPECT_FALSE(rows.at(1).toObject().value("content").toString().startsWith('['))
        << "the plain-text body";
    EXPECT_EQ(rows.at(2)
                  .toObject()
                  .value("attachments")
                  .toArray()
                  .first()
                  .toObject()
                  .value("file_url")
                  .toString(),
              "knowledge/handbook.pdf");
    // The full first page of 30 and these 15 make 45 published entries, which agrees with a last
    // page of 2.
    const auto second = get(QStringLiteral("/core-company-knowledges?page=2&status=published"));
    EXPECT_EQ(second.second.value("data").toArray().size(), 15);
    // The first entry carries every kind of attachment, one of them without a size.
    const QJsonArray files = rows.at(0).toObject().value("attachments").toArray();
    ASSERT_EQ(files.size(), 6);
    int sizeless = 0;
    for (const QJsonValue& file : files) {
        // Adds one for each file that lacks the key altogether; a size present as null would not
        // count.
        sizeless += !file.toObject().contains("size");
    }
    EXPECT_EQ(sizeless, 1);
    const QJsonObject quick = rows.at(3).toObject();
    // The format with milliseconds matters: the two times differ by only half a second.
    EXPECT_EQ(QDateTime::fromString(quick.value("created_at").toString(), Qt::ISODateWithMs)
                  .msecsTo(QDateTime::fromString(quick.value("updated_at").toString(),
                                                 Qt::ISODateWithMs)),
              500);
    // The key must be there and hold null, since a missing key reads as undefined and isNull() is
    // false for it.
    EXPECT_TRUE(rows.at(5).toObject().value("title").isNull()) << "the untitled entry";
    EXPECT_GE(knowledgeText(rows.at(6).toObject()).size(), 5000);
    const auto drafts = get(QStringLiteral("/core-company-knowledges?page=1&status=draft"));
    EXPECT_EQ(drafts.second.value("data").toArray().size(), 10);
    // The drafts list counts the member's drafts of every company: another figure.
    EXPECT_EQ(drafts.second.value("draft_count").toInt(), 12);
    const auto search = get(QStringLiteral("/core-company-knowledges?page=1&search=visitor"));
    EXPECT_EQ(search.second.value("data").toArray().size(), 1) << "found in the readable body";
}

TEST_F(DevKnowledgeRoutes, TagsAllInOneOrPagedAndCreatedFirst) {
    const auto all =
        get(QStringLiteral("/core-company-knowledge-tags?only_own_tag=1&pagination=0"));
    ASSERT_EQ(all.first, 200);
    const QJsonArray every = all.second.value("data").toArray();
    EXPECT_EQ(every.size(), 30);
    EXPECT_FALSE(all.second.contains("meta"));
    int withoutCreator = 0;
    for (const QJsonValue& tag : every) {
        withoutCreator += tag.toObject().value("creator").isNull();
    }
    EXPECT_EQ(withoutCreator, 1);

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart name;
    name.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"name\"");
    name.setBody("Legal review");
    form->append(name);
    QNetworkReply* reply = nam_.post(request(QStringLiteral("/core-company-knowledge-tags")), form);
    // The form must live until the upload is done. As a child of the reply it is deleted along
    // with it in send().
    form->setParent(reply);
    const auto created = send(reply);
    ASSERT_EQ(created.first, 201);
    // With the 30 seeded tags the new one makes 31, one more than a page holds, so it has to be
    // sorted first to be seen here.
    const auto paged = get(QStringLiteral(
        "/core-company-knowledge-tags?only_own_tag=1&pagination=1&page=1&per_page=30"));
    EXPECT_EQ(paged.second.value("data").toArray().first().toObject().value("name").toString(),
              "Legal review");
}

TEST_F(DevKnowledgeRoutes, AnEntrySavedWithUnknownUploadsIsRefusedAndAKnownOneKept) {
    const QJsonObject body{{"channel", "public"},
                           {"status", "draft"},
                           {"title", "T"},
                           {"content", "[]"},
                           {"upload_ids", QJsonArray{"nope"}},
                           {"tag_ids", QJsonArray{}}};
    EXPECT_EQ(postJson(QStringLiteral("/core-company-knowledges"), body).first, 422);
    QJsonObject plain = body;
    plain.insert("upload_ids", QJsonArray{});
    const auto saved = postJson(QStringLiteral("/core-company-knowledges"), plain);
    ASSERT_EQ(saved.first, 201);
    const QString id = saved.second.value("data").toObject().value("id").toString();
    const auto drafts = get(QStringLiteral("/core-company-knowledges?page=1"));
    // Without a status filter the count is the company's: 10 seeded drafts plus the one just
    // saved. A figure of 12 would mean the refused entry had been stored too.
    EXPECT_EQ(drafts.second.value("draft_count").toInt(), 11);
    EXPECT_EQ(postJson(QStringLiteral("/debug/uploads"),
                       QJsonObject{{"blocked_extensions", QJsonArray{"pdf"}}})
                  .first,
              200);
    QNetworkRequest remove = request(QStringLiteral("/core-company-knowledges/") + id);
    EXPECT_EQ(send(nam_.deleteResource(remove)).first, 204);
}

TEST_F(DevKnowledgeRoutes, TheDebugSwitchFailsTheNextDeleteOrSearchOnce) {
    // Arms one failure for each of the two operations. They are used up separately: the failed
    // search leaves the delete failure waiting, and so does the plain listing in between.
    EXPECT_EQ(postJson(QStringLiteral("/debug/knowledge"),
                       QJsonObject{{"fail_next", QJsonArray{"delete", "search"}}})
                  .first,
              200);
    EXPECT_EQ(get(QStringLiteral("/core-company-knowledges?page=1&search=safety")).first, 503);
    EXPECT_EQ(get(QStringLiteral("/core-company-knowledges?page=1&search=safety")).first, 200);
    const auto drafts = get(QStringLiteral("/core-company-knowledges?page=1&status=draft"));
    const QString id =
        drafts.second.value("data").toArray().first().toObject().value("id").toString();
    QNetworkRequest remove = request(QStringLiteral("/core-company-knowledges/") + id);
    EXPECT_EQ(send(nam_.deleteResource(remove)).first, 503);
    // The same id is deleted again, and the 204 shows that the failed attempt left the entry in
    // place.
    EXPECT_EQ(
        send(nam_.deleteResource(request(QStringLiteral("/core-company-knowledges/") + id))).first,
        204);
}

} // namespace
