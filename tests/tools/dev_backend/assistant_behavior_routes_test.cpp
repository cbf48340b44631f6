/*
 * Checks how the development backend serves and stores the assistant's behaviour: the assigned
 * quota, the provider list, the saved name, tones and profile, and the catalogue of options. Each
 * test starts a newly seeded backend and signs in by calling its accounts object directly, so no
 * code has to be requested. Reads and saves then go over HTTP with that token, and both end in one
 * helper that waits for the reply. Some tests also change a user's record in place to reach a case
 * without another request.
 */
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Keeps the raw bytes next to the parsed object, because QJsonObject sorts its keys and the order
// in which the server sent them can only be seen in the text.
struct BehaviorReply {
    int status = 0;
    QByteArray body;
    QJsonObject json;

    QJsonObject data() const { return json.value(QStringLiteral("data")).toObject(); }
};

// The assistant's own behaviour as the seeded world serves it, over a real loopback server.
class DevAssistantBehaviorRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
    }

    // Returns the backend's own record, not a copy: writing to it changes what the next request is
    // answered from.
    DevAccounts::User* user(const QString& email) {
        return DevAccounts::of(backend_).userWith({QStringLiteral("email"), email});
    }
    // An unknown address fails the check and returns an empty token, so the null pointer is not
    // followed and the later requests simply go out unauthenticated.
    QString signIn(const QString& email) {
        DevAccounts::User* person = user(email);
        EXPECT_NE(person, nullptr);
        return person ? DevAccounts::of(backend_).signIn(*person, QStringLiteral("device-bb"),
                                                         QStringLiteral("desktop"),
                                                         QStringLiteral("Desk"))
                      : QString();
    }

    // Waits for the reply for at most 10 seconds, reads it and hands it over for deletion, so the
    // caller must not use the pointer afterwards. The loop is skipped for a reply that has already
    // finished, as its signal would not come again.
    BehaviorReply finish(QNetworkReply* reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        BehaviorReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.json = QJsonDocument::fromJson(result.body).object();
        reply->deleteLater();
        return result;
    }
    // No content type is set here, since the network manager writes the multipart header itself,
    // with the boundary that separates the parts.
    QNetworkRequest request(const QString& path, const QString& token) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + path));
        if (!token.isEmpty()) {
            request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        }
        return request;
    }
    BehaviorReply get(const QString& path, const QString& token) {
        return finish(nam_.get(request(path, token)));
    }
    // A multipart form of `fields`, repeated names kept.
    BehaviorReply save(const QList<QPair<QString, QString>>& fields, const QString& token) {
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            form->append(part);
        }
        QNetworkReply* reply = nam_.post(request(QStringLiteral("/bot-behaviors"), token), form);
        // The form has to live until the upload is done, so it is given to the reply and deleted
        // together with it.
        form->setParent(reply);
        return finish(reply);
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
};

const QString kAungMail = QStringLiteral("aungminthu@shwepyitrading.com.mm");
const QString kSuMail = QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm");

} // namespace

TEST_F(DevAssistantBehaviorRoutes, EachSeededCaseOfTheAssignedBehaviour) {
    EXPECT_EQ(get(QStringLiteral("/bot-behaviors"), {}).status, 401);
    const QString aung = signIn(kAungMail);
    // Shwe Pyi: a quota partly used this month, no restart time, ChatGPT listed twice.
    BehaviorReply shwePyi = get(QStringLiteral("/bot-behaviors"), aung);
    ASSERT_EQ(shwePyi.status, 200);
    const QJsonObject gem = shwePyi.data().value("gem").toObject();
    EXPECT_EQ(gem.value("quota").toInt(), 1000000);
    EXPECT_GT(gem.value("used").toInt(), 0);
    // The period is the current month written as year and month, for example 2025-03, so the
    // seeded usage counts for the month in which the test runs.
    EXPECT_EQ(gem.value("period_key").toString(),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
    EXPECT_TRUE(gem.value("restart_at").isNull());
    QStringList keys;
    for (const QJsonValue& provider : shwePyi.data().value("providers").toArray()) {
        // Repeated providers are kept in this list, as a client must be able to handle the same
        // provider twice.
        keys << provider.toObject().value("provider").toString();
    }
    EXPECT_EQ(keys.count(QStringLiteral("chatgpt")), 2);

    // Golden Land: unlimited.
    DevAccounts::User* aungUser = user(kAungMail);
    const QString shwePyiId = aungUser->currentCompanyId;
    // Golden Land, Su Myat Noe's company, where members bring their own keys.
    aungUser->currentCompanyId = user(kSuMail)->currentCompanyId;
    // Moving the user is only useful if the two companies differ; otherwise the checks below would
    // read the first company's quota again. The token from before still works, as the current
    // company is looked up at each request.
    ASSERT_NE(aungUser->currentCompanyId, shwePyiId);
    ASSERT_EQ(DevAccounts::of(backend_).company(aungUser->currentCompanyId)->llmConfigMode,
              QStringLiteral("individual"));
    const QJsonObject unlimited =
        get(QStringLiteral("/bot-behaviors"), aung).data().value("gem").toObject();
    // No limit is sent as a "quota" that is present and null. A client must not read that as 0.
    EXPECT_TRUE(unlimited.contains("quota"));
    EXPECT_TRUE(unlimited.value("quota").isNull());

    // Su Myat Noe: nothing assigned, no name yet.
    const BehaviorReply su = get(QStringLiteral("/bot-behaviors"), signIn(kSuMail));
    // With nothing assigned the whole "gem" is null, unlike the unlimited case above, where the
    // object is there and only its quota is null.
    EXPECT_TRUE(su.data().value("gem").isNull());
    EXPECT_EQ(su.data().value("bot_behavior").toObject().value("name").toString(), QString());
}

TEST_F(DevAssistantBehaviorRoutes, ASaveStoresWhatItReceivesAndRefusesAnEmptyName) {
    const QString su = signIn(kSuMail);
    // No name stored and none sent; then a name of blanks.
    EXPECT_EQ(save({{"gender", "male"}}, su).status, 422);
    EXPECT_EQ(save({{"name", "   "}}, su).status, 422);
    // The name tone[] marks a list, so even a single tone is stored as an array.
    const BehaviorReply saved = save({{"name", "Luna"},
                                      {"profile_type", "avatar"},
                                      {"profile_id", "av-2"},
                                      {"gender", "male"},
                                      {"working_style", "concise"},
                                      {"tone[]", "friendly"}},
                                     su);
    ASSERT_EQ(saved.status, 200);
    EXPECT_FALSE(saved.data().value("id").toString().isEmpty());
    const QJsonObject stored =
        get(QStringLiteral("/bot-behaviors"), su).data().value("bot_behavior").toObject();
    EXPECT_EQ(stored.value("name").toString(), QStringLiteral("Luna"));
    EXPECT_EQ(stored.value("gender").toString(), QStringLiteral("male"));
    EXPECT_EQ(stored.value("working_style").toString(), QStringLiteral("concise"));
    EXPECT_EQ(stored.value("tone").toArray(), (QJsonArray{"friendly"}));
    // The save sent only a profile type and an id; the backend turned av-2 into the address of the
    // picture.
    EXPECT_EQ(stored.value("profile").toObject().value("url").toString(),
              QStringLiteral("assets/svgs/brain_icon.svg"));
    // A later save without a name keeps the stored one; tones are replaced as sent.
    ASSERT_EQ(save({{"tone[]", "formal"}, {"tone[]", "humorous"}}, su).status, 200);
    const QJsonObject next =
        get(QStringLiteral("/bot-behaviors"), su).data().value("bot_behavior").toObject();
    EXPECT_EQ(next.value("name").toString(), QStringLiteral("Luna"));
    // Both fields named tone[] arrive, in the order sent, and "friendly" from the first save is
    // gone: the list is replaced, not extended.
    EXPECT_EQ(next.value("tone").toArray(), (QJsonArray{"formal", "humorous"}));
}

TEST_F(DevAssistantBehaviorRoutes, TheOptionCatalogueHasAFourthCategoryInOrder) {
    const BehaviorReply options =
        get(QStringLiteral("/llm/bot-behavior-options"), signIn(kAungMail));
    ASSERT_EQ(options.status, 200);
    // Positions in the raw text are compared, since the parsed object would give the keys in
    // alphabetical order whatever the server sent.
    EXPECT_LT(options.body.indexOf("\"gender\""), options.body.indexOf("\"tone\""));
    EXPECT_LT(options.body.indexOf("\"working_style\""),
              options.body.indexOf("\"expertise_level\""));
    EXPECT_EQ(options.json.value("expertise_level").toArray().size(), 3);
}
