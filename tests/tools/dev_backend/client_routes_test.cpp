/*
 * Checks over HTTP that the work-request client and template routes of the development backend
 * answer with the seeded rows. gtest builds a new fixture for each test, which seeds a backend,
 * starts it and signs one user in. The tests then read through one blocking helper and compare
 * status and JSON, and as they only read, neither depends on the other.
 */
#include "dev_accounts.h"
#include "dev_world.h"
#include "fake_backend.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The client world of the company with the PBX, read as its owner.
class DevClientRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        seedWorld(backend_);
        // A fatal failure in SetUp keeps gtest from running the test body, so no request goes to a
        // server that did not start.
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        token_ = accounts.signIn(*user, QStringLiteral("device-clients"), QStringLiteral("desktop"),
                                 QStringLiteral("Desk"));
    }

    // Runs a local event loop until the reply finishes or ten seconds pass. With no HTTP answer
    // the status is 0, which fails the caller's check for 200.
    QPair<int, QJsonObject> get(const QString& pathAndQuery) {
        QNetworkRequest request(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        request.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        QNetworkReply* reply = nam_.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return {status, json};
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

// "lookup" and "terms" stand where the next test puts the id "ci-a5", so the route must match them
// before it takes that segment as an id.
TEST_F(DevClientRoutes, FixedPathsAreNotReadAsAnInvitationId) {
    const auto lookup =
        get(QStringLiteral("/work-request-clients/lookup?email=buyer%40river-group.com"));
    EXPECT_EQ(lookup.first, 200);
    EXPECT_EQ(lookup.second.value("data").toObject().value("companies").toArray().size(), 2);
    const auto terms = get(QStringLiteral("/work-request-clients/terms"));
    EXPECT_EQ(terms.first, 200);
    EXPECT_EQ(terms.second.value("data").toArray().size(), 2);
}

TEST_F(DevClientRoutes, AnAcceptedClientListsItsTemplatesAmongTheExternalOnes) {
    const auto client = get(QStringLiteral("/work-request-clients/ci-a5"));
    ASSERT_EQ(client.first, 200);
    const QJsonObject row = client.second.value("data").toObject();
    EXPECT_EQ(row.value("template_access").toString(), QStringLiteral("selected"));
    QStringList ids;
    for (const QJsonValue& entry : row.value("templates").toArray()) {
        ids << entry.toObject().value("id").toString();
    }
    EXPECT_EQ(ids, (QStringList{"tpl-1-3", "tpl-1-99"}));

    const auto external = get(QStringLiteral("/work-request-templates?external=1"));
    ASSERT_EQ(external.first, 200);
    QStringList listed;
    for (const QJsonValue& entry : external.second.value("data").toArray()) {
        listed << entry.toObject().value("id").toString();
    }
    // Only tpl-1-3 is in both lists; tpl-1-99 belongs to the client's row but is not listed here.
    EXPECT_EQ(listed, (QStringList{"tpl-1-3", "tpl-1-5", "tpl-1-8"}));
}

} // namespace
