/*
 * Reads a seeded development backend through the app's deposit client, so the seed and the client
 * are checked against each other. DepositWorld seeds the backend, signs a user in and gives the
 * harness that user's token; the tests then page, filter, file and settle deposits with it. The
 * totals and balances expected here are those of the seed, so a change to the seeded deposits has
 * to be matched in these numbers. A new world is built for each test, which lets a test settle a
 * request or switch company without touching the others.
 */
#include "api_harness.h"
#include "test_dirs.h"

#include "dev_accounts.h"
#include "dev_roles.h"
#include "dev_world.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The seeded world with Aung Min Thu signed in, read through the app's own deposit client.
struct DepositWorld {
    // Seeding comes first, because the user is looked up among the seeded accounts. The token has
    // to be set before a test makes its first call as that user.
    DepositWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        h.tokens->setToken(accounts.signIn(*user, QStringLiteral("deposit-device"),
                                           QStringLiteral("desktop"), QStringLiteral("Desk")));
    }

    // Moves the value out of the local result, so T needs to be movable but not copyable.
    template <class T> T done(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        EXPECT_TRUE(result.has_value());
        return std::move(*result);
    }

    // POST "/debug/deposits" over loopback, as a person at the dev backend would.
    int settle(const QJsonObject& body) {
        // Uses a network manager of its own, so this post does not go through the harness's
        // service or the deposit client.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(h.url(QStringLiteral("/debug/deposits"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        QEventLoop loop;
        // Connected before the loop starts; if the signal came before the connection, exec() would
        // have nothing to end it.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // Read while the reply still exists. If no HTTP answer came, the attribute is an invalid
        // variant and the status is 0, which matches neither 200 nor 404.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }

    // The order matters: dirs is built before the harness and destroyed after it, and deposits
    // needs a harness that already has its service.
    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<DepositRemoteDatasource> deposits =
        std::make_shared<DepositRemoteDatasource>(*h.service);
};

} // namespace

// Thirty rows at six a page make five pages. The loop walks all of them to check the sign of the
// amounts and to count the one grant, which is recognised by its description.
TEST(DepositDevWorld, TheLedgerPagesAndFiltersAsTheAppAsks) {
    DepositWorld world;
    const PaginatedDepositTransactions first =
        world.done(world.deposits->getTransactions(1, std::nullopt, {}, {}, {})).valueOrThrow();
    EXPECT_EQ(first.items.size(), 6);
    EXPECT_EQ(first.meta.total, 30);
    EXPECT_EQ(first.meta.lastPage, 5);
    qsizetype grants = 0;
    for (int page = 1; page <= 5; ++page) {
        const auto rows =
            world.done(world.deposits->getTransactions(page, std::nullopt, {}, {}, {}))
                .valueOrThrow();
        for (const DepositTransaction& row : rows.items) {
            if (row.description == QLatin1String("Welcome credit")) {
                ++grants;
                EXPECT_EQ(row.type, DepositTransactionType::topUp);
                EXPECT_FALSE(row.sourceId);
            }
            // Money in is positive, money out negative, as the ledger shows it.
            EXPECT_EQ(row.amount > 0, row.type == DepositTransactionType::topUp) << row.amount;
            // Needed beside the sign check: an expense of 0 would pass there, because 0 > 0 is
            // false and so is the comparison with topUp.
            EXPECT_NE(row.amount, 0);
            EXPECT_TRUE(row.createdAt);
        }
    }
    EXPECT_EQ(grants, 1);

    const auto topUps =
        world.done(world.deposits->getTransactions(1, DepositTransactionType::topUp, {}, {}, {}))
            .valueOrThrow();
    // Ten bank top-ups and the welcome grant, which has the same type.
    EXPECT_EQ(topUps.meta.total, 11);
    // The spaces are trimmed and case is ignored, so " storage " finds "Storage plan".
    const auto searched =
        world.done(world.deposits->getTransactions(1, std::nullopt, " storage ", {}, {}))
            .valueOrThrow();
    EXPECT_GT(searched.meta.total, 0);
    for (const DepositTransaction& row : searched.items) {
        EXPECT_EQ(row.description, QStringLiteral("Storage plan"));
    }
    // Read once, so both ends of the range are based on the same day.
    const QDate today = QDate::currentDate();
    const auto lastWeek =
        world.done(world.deposits->getTransactions(1, std::nullopt, {}, today.addDays(-6), today))
            .valueOrThrow();
    // From six days back up to today is seven dates counting both ends, and the seed has seven
    // rows in that range.
    EXPECT_EQ(lastWeek.meta.total, 7);
}

// Follows a deposit from refusal to settlement: the three status tabs, a set of bad top-ups, then
// one approval and its effect on the balance.
TEST(DepositDevWorld, ATopUpIsCheckedAndSettledThroughTheDebugRoute) {
    DepositWorld world;
    // Kept for the end of the test, where the balance must have grown by exactly the approved
    // amount.
    const qint64 before = world.done(world.deposits->getBalance()).valueOrThrow();
    EXPECT_GT(before, 0);
    for (const auto status : {DepositRequestStatus::pendingVerification,
                              DepositRequestStatus::approved, DepositRequestStatus::rejected}) {
        const auto page = world.done(world.deposits->getRequests(1, status)).valueOrThrow();
        // Every top-up of the ledger has its approved request behind it.
        const bool approvedTab = status == DepositRequestStatus::approved;
        // A page holds ten requests, so the approved tab shows 10 of its 11. Fatal, because
        // items[0] is read from these tabs further down.
        ASSERT_EQ(page.items.size(), approvedTab ? 10 : 1);
        EXPECT_EQ(page.meta.total, approvedTab ? 11 : 1);
        for (const DepositRequest& request : page.items) {
            EXPECT_EQ(request.status, status);
        }
    }
    const DepositRequest approved =
        world.done(world.deposits->getRequests(1, DepositRequestStatus::approved))
            .valueOrThrow()
            .items[0];
    ASSERT_TRUE(approved.slipUrl);
    EXPECT_EQ(approved.bankName, QStringLiteral("KBZ Bank"));

    // Each row breaks one rule. The test uploads nothing under "x", so a key such as amount_min
    // can come back only if the amount, bank and date are checked before the slip. Dates are
    // counted from today, so the future one stays in the future.
    const struct {
        qint64 amount;
        const char* bank;
        QDate date;
        const char* slip;
        const char* key;
    } refused[] = {
        {999, "bank-kbz", QDate::currentDate(), "x", "amount_min"},
        {10000001, "bank-kbz", QDate::currentDate(), "x", "amount_max"},
        {5000, "nope", QDate::currentDate(), "x", "bank_not_found"},
        {5000, "wallet-kpay", QDate::currentDate(), "x", "deposit_bank_not_supported"},
        {5000, "bank-kbz", QDate::currentDate().addDays(1), "x", "transfer_date_future"},
        {5000, "bank-kbz", QDate::currentDate(), "", "slip_required"},
        {5000, "bank-kbz", QDate::currentDate(), "no-such-upload", "slip_invalid"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.key);
        const Result<DepositRequest> result = world.done(world.deposits->createBankTransferDeposit(
            c.amount, QString::fromLatin1(c.bank), QString::fromLatin1(c.slip), c.date));
        // The error is the server's key word for word; "(filed)" shows up if a bad top-up was
        // accepted.
        EXPECT_EQ(result.error().value_or("(filed)"), QString::fromLatin1(c.key));
    }

    // The loop above found exactly one pending request, so the first item is the one to settle.
    const QString pendingId =
        world.done(world.deposits->getRequests(1, DepositRequestStatus::pendingVerification))
            .valueOrThrow()
            .items[0]
            .id;
    EXPECT_EQ(world.settle({{"id", pendingId}, {"action", "approve"}}), 200);
    const DepositRequest settled = world.done(world.deposits->getRequest(pendingId)).valueOrThrow();
    EXPECT_EQ(settled.status, DepositRequestStatus::approved);
    // The credit comes with the approval, and the amount is taken from the settled request itself.
    EXPECT_EQ(world.done(world.deposits->getBalance()).valueOrThrow(), before + settled.amount);
    // Once approved, the request is no longer there to settle, so a repeat gets 404.
    EXPECT_EQ(world.settle({{"id", pendingId}, {"action", "approve"}}), 404);
}

// Collects the source ids of the top-ups, then opens the request behind each one.
TEST(DepositDevWorld, EverySeededTopUpHasAnApprovedRequestBehindIt) {
    DepositWorld world;
    QStringList sources;
    // last begins at 1 to let the first page load, then follows the server's figure: 11 rows at
    // six a page give two pages.
    for (int page = 1, last = 1; page <= last; ++page) {
        const auto rows = world
                              .done(world.deposits->getTransactions(
                                  page, DepositTransactionType::topUp, {}, {}, {}))
                              .valueOrThrow();
        last = int(rows.meta.lastPage);
        for (const DepositTransaction& row : rows.items) {
            // The grant carries no source id and is passed over, which leaves 10 of the 11.
            if (row.sourceId) {
                sources << *row.sourceId;
            }
        }
    }
    ASSERT_EQ(sources.size(), 10) << "every bank top-up, not the grant";
    qsizetype withoutInvoice = 0;
    for (const QString& id : sources) {
        SCOPED_TRACE(id.toStdString());
        const Result<DepositRequest> request = world.done(world.deposits->getRequest(id));
        // Fatal, because the lines below read through data().
        ASSERT_TRUE(request.data());
        EXPECT_EQ(request.data()->status, DepositRequestStatus::approved);
        EXPECT_TRUE(request.data()->approvedAt);
        withoutInvoice += request.data()->invoiceNo.isEmpty() ? 1 : 0;
    }
    // Exactly one seeded request is approved but has no invoice number.
    EXPECT_EQ(withoutInvoice, 1);
}

// Compares the user's owner role in one company with the member role in another, then reads the
// other company's wallet.
TEST(DepositDevWorld, GoldenLandHasASmallWalletAndItsStaffMayOnlyLook) {
    DepositWorld world;
    DevAccounts& accounts = DevAccounts::of(world.h.backend);
    DevAccounts::User* aung = accounts.userWith(
        {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_NE(aung, nullptr);
    // Saved before currentCompanyId is changed further down.
    const QString shwePyi = aung->currentCompanyId;
    QString goldenLand;
    // Searches by name, so the test does not depend on the company's id. An id without a company
    // gives null and is skipped.
    for (int id = 1; id < 10; ++id) {
        const DevAccounts::Company* company = accounts.company(QString::number(id));
        if (company && company->name.startsWith(QLatin1String("Golden Land"))) {
            goldenLand = company->id;
        }
    }
    ASSERT_FALSE(goldenLand.isEmpty());
    DevRoles& roles = DevRoles::of(world.h.backend);
    const QStringList owner = roles.membershipRole(shwePyi, QStringLiteral("owner")).permissions;
    const QStringList staff =
        roles.membershipRole(goldenLand, QStringLiteral("member")).permissions;
    EXPECT_TRUE(owner.contains("view_subscription") && owner.contains("create_subscription"));
    EXPECT_TRUE(staff.contains("view_subscription"));
    // This is the difference between the two roles: a member may view deposits but not create
    // them.
    EXPECT_FALSE(staff.contains("create_subscription"));

    // Written straight into the account the backend reads from, so the next calls answer for the
    // other company with the same token and no new sign-in.
    aung->currentCompanyId = goldenLand;
    EXPECT_EQ(world.done(world.deposits->getBalance()).valueOrThrow(), 85000);
    const auto rows =
        world.done(world.deposits->getTransactions(1, std::nullopt, {}, {}, {})).valueOrThrow();
    EXPECT_EQ(rows.meta.total, 3);
    const auto pending =
        world.done(world.deposits->getRequests(1, DepositRequestStatus::pendingVerification))
            .valueOrThrow();
    EXPECT_EQ(pending.meta.total, 1);
}
