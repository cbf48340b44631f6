/*
 * Checks the development backend's ticket endpoints by acting as an HTTP client. Each test runs on
 * its own seeded backend, signed in as one user, reading lists through rows() and writing through
 * send(); the accounts and uploads objects are touched directly just for tokens and the upload
 * server. Tests find a ticket in the state they need through the list's filters and then write to
 * it by id. The JSON they hold is a snapshot, so after a write they fetch the ticket again or use
 * the write's reply.
 */
#include "dev_accounts.h"
#include "dev_uploads.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "stdout_capture.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <unistd.h>

namespace {

// The ticket world of Shwe Pyi, read and written as its owner.
class DevTicketRoutes : public ::testing::Test {
protected:
    // The accounts exist once the world is seeded, so seeding must come before the lookup. The
    // user pointer is checked with a fatal assertion because the next statement dereferences it.
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        // Makes the requests go straight to the backend, past any proxy the application has set.
        nam_.setProxy(QNetworkProxy::NoProxy);
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        ASSERT_NE(user, nullptr);
        token_ = accounts.signIn(*user, QStringLiteral("device-tickets"), QStringLiteral("desktop"),
                                 QStringLiteral("Desk"));
    }

    // Blocks until the reply is finished by running an event loop of its own, and returns the
    // status with the body as JSON. The signal is connected before isFinished() is tested, and a
    // reply that's already done doesn't enter the loop, which would otherwise wait for the timer.
    QPair<int, QJsonObject> wait(QNetworkReply* reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        // Refusals carry their status and body here like any other reply. A request that timed out
        // or didn't connect has no status and gives 0.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return {status, json};
    }

    // Nothing is encoded here: the path and query must already be fit for a URL.
    QNetworkRequest request(const QString& pathAndQuery) {
        QNetworkRequest r(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        r.setRawHeader("Authorization", "Bearer " + token_.toUtf8());
        return r;
    }

    QPair<int, QJsonObject> get(const QString& pathAndQuery) {
        return wait(nam_.get(request(pathAndQuery)));
    }

    // Takes the method as an argument, so that POST and DELETE share one way in. The form goes out
    // as multipart even when it has no fields.
    QPair<int, QJsonObject> send(const QByteArray& method, const QString& path,
                                 const QList<QPair<QString, QString>>& form = {}) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : form) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        QNetworkReply* reply = nam_.sendCustomRequest(request(path), method, multipart);
        // Ties the body's lifetime to the reply, which reads from it while sending; wait() then
        // frees both.
        multipart->setParent(reply);
        return wait(reply);
    }

    // The rows of every page of the list with `query`.
    QJsonArray rows(const QString& query = {}) {
        QJsonArray all;
        // Asks for page after page until the reply says the current one is the last. If a request
        // fails, "meta" is missing and both numbers read as 0, so the loop ends instead of running
        // on.
        for (int page = 1;; ++page) {
            const auto reply =
                get(QStringLiteral("/work-requests?page=%1&%2").arg(page).arg(query));
            EXPECT_EQ(reply.first, 200);
            for (const QJsonValue& row : reply.second.value("data").toArray()) {
                all.append(row);
            }
            const QJsonObject meta = reply.second.value("meta").toObject();
            if (meta.value("current_page").toInt() >= meta.value("last_page").toInt()) {
                return all;
            }
        }
    }

    // The first ticket in the server's order. With no match it records a failure and returns an
    // empty object, whose id is then an empty string.
    QJsonObject firstRow(const QString& query) {
        const QJsonArray found = rows(query);
        EXPECT_FALSE(found.isEmpty()) << query.toStdString();
        return found.isEmpty() ? QJsonObject() : found.first().toObject();
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

} // namespace

TEST_F(DevTicketRoutes, PagesHonourPerPageAndEndWithAnEmptyPage) {
    // Ten rows on page 2 show that the size asked for is used on later pages too.
    const auto ten = get(QStringLiteral("/work-requests?page=2&per_page=10"));
    ASSERT_EQ(ten.first, 200);
    EXPECT_EQ(ten.second.value("data").toArray().size(), 10);
    const QJsonObject meta = ten.second.value("meta").toObject();
    EXPECT_EQ(meta.value("current_page").toInt(), 2);
    // The sixty, the IT desk's backlog of 115, the review showcase and the review desk.
    EXPECT_EQ(meta.value("last_page").toInt(), 19);
    // 186 tickets at ten a page fill 18 pages and leave six for the 19th. The sixty and the
    // backlog of 115 make 175, so the other two groups add eleven.
    EXPECT_EQ(meta.value("total").toInt(), 186);
    // No size is given here, so this also bounds the default: eight pages must hold all 186
    // tickets, which takes at least 24 a page, since 8 × 23 is 184.
    const auto past = get(QStringLiteral("/work-requests?page=9"));
    EXPECT_TRUE(past.second.value("data").toArray().isEmpty());
    EXPECT_EQ(get(QStringLiteral("/work-requests/wr-0")).first, 404);
}

TEST_F(DevTicketRoutes, TwoWorldsSeedTheSameTickets) {
    FakeBackend other;
    seedWorld(other);
    // Unlike a comparison of the worlds in memory, this one reads both lists over HTTP, so the
    // second backend must be running.
    ASSERT_TRUE(other.start());
    DevAccounts& accounts = DevAccounts::of(other);
    DevAccounts::User* user = accounts.userWith(
        {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_NE(user, nullptr);
    // Tokens belong to one backend's accounts, so the second one needs a sign-in of its own.
    const QString token = accounts.signIn(*user, QStringLiteral("d2"), QStringLiteral("desktop"),
                                          QStringLiteral("D"));
    // Built by hand because request() is tied to the fixture's backend and token. A page of 100
    // compares at most the first hundred of the 186 tickets.
    QNetworkRequest r(QUrl(other.httpBaseUrl() + QStringLiteral("/work-requests?per_page=100")));
    r.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    const QJsonArray theirs = wait(nam_.get(r)).second.value("data").toArray();
    const QJsonArray ours =
        get(QStringLiteral("/work-requests?per_page=100")).second.value("data").toArray();
    // Fatal, since the rows are then compared by position, which also checks that both lists have
    // the same order.
    ASSERT_EQ(theirs.size(), ours.size());
    // Times follow the moment of seeding; everything else is the same.
    const QStringList keys = {"id",           "tracking_code", "title",  "status",
                              "board_status", "priority",      "amount", "requester_id",
                              "assignee_id",  "template_id"};
    for (qsizetype i = 0; i < ours.size(); ++i) {
        for (const QString& key : keys) {
            EXPECT_EQ(ours[i].toObject().value(key), theirs[i].toObject().value(key))
                << key.toStdString() << " of row " << i;
        }
    }
}

TEST_F(DevTicketRoutes, AFileUploadedBySomeoneElseCannotBeAttached) {
    DevUploads& uploads = DevUploads::of(backend_);
    // The upload server listens separately from the backend and has its own base URL, so starting
    // the backend in SetUp() isn't enough.
    ASSERT_TRUE(uploads.listen());
    DevAccounts& accounts = DevAccounts::of(backend_);
    // Opens an upload session as `token`'s user and sends a small file into it.
    const auto uploadAs = [&](const QString& token) {
        // An upload takes two requests. This first one goes to the backend with the user's session
        // token and returns an upload id and a token for the file itself.
        QNetworkRequest init(QUrl(backend_.httpBaseUrl() + "/api/uploads/init"));
        init.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        init.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const auto opened = wait(nam_.post(init, QJsonDocument(QJsonObject{{"name", "quote.txt"},
                                                                           {"type", "work_request"},
                                                                           {"file_size", 5}})
                                                     .toJson()));
        EXPECT_EQ(opened.first, 200);
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"file\"; filename=\"quote.txt\""));
        // Five bytes, matching the file_size announced when the session was opened.
        file.setBody("hello");
        multipart->append(file);
        QNetworkRequest send(QUrl(uploads.baseUrl() + "/upload"));
        // The upload server is given the token from the first reply, not the session token, and
        // that ties the file to the session and its user.
        send.setRawHeader("Authorization",
                          "Bearer " + opened.second.value("jwt").toString().toUtf8());
        QNetworkReply* reply = nam_.post(send, multipart);
        multipart->setParent(reply);
        // The file must be in before the id is handed out, so that a later refusal can't be due to
        // an unfinished upload.
        EXPECT_EQ(wait(reply).first, 200);
        return opened.second.value("upload_id").toString();
    };
    DevAccounts::User* other = accounts.userWith(
        {QStringLiteral("email"), QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm")});
    ASSERT_NE(other, nullptr);
    // Both users upload the same file in the same way, which leaves the uploader as the one
    // difference between the two ids.
    const QString foreign = uploadAs(accounts.signIn(
        *other, QStringLiteral("device-other"), QStringLiteral("desktop"), QStringLiteral("Desk")));
    const QString own = uploadAs(token_);
    const QList<QPair<QString, QString>> form{{"template_id", "tpl-1-2"},
                                              {"title", "Laptop for the new accountant"},
                                              {"priority", "high"},
                                              {"amount", "2100000"},
                                              {"fields[f_2]", "New"}};
    // Works on a copy of the form, so each request carries exactly one attachment.
    auto withFile = [&](const QString& uploadId) {
        QList<QPair<QString, QString>> all = form;
        all.append({QStringLiteral("attachment_ids[0]"), uploadId});
        return all;
    };
    // The foreign file goes first. As the same form is accepted below with the user's own file,
    // the 422 can't come from the other fields.
    const auto refused = send("POST", QStringLiteral("/work-requests"), withFile(foreign));
    EXPECT_EQ(refused.first, 422);
    EXPECT_EQ(refused.second.value("message").toString(),
              QStringLiteral("work_request_attachment_not_claimable"));
    const auto accepted = send("POST", QStringLiteral("/work-requests"), withFile(own));
    EXPECT_EQ(accepted.first, 201);
}

TEST_F(DevTicketRoutes, EveryWritePrintsOneTicketLine) {
    // These picks are made before any write, because the writes change the statuses they filter
    // by.
    const QJsonObject closable = firstRow(QStringLiteral("status=approved"));
    const QJsonObject done = firstRow(QStringLiteral("status=task_done"));
    const QJsonObject accepted = firstRow(QStringLiteral("status=accepted&board_status=todo"));
    // The first ticket of the unfiltered list. Taken before the submission below, so it's a seeded
    // ticket and not the new one.
    const QString newest = rows().first().toObject().value("id").toString();

    StdoutCapture capture;
    // Kept out of the table because the table needs its id: the update and the delete work on the
    // ticket made here.
    const auto submitted = send("POST", QStringLiteral("/work-requests"),
                                {{"template_id", "tpl-1-2"},
                                 {"title", "Laptop for the new accountant"},
                                 {"priority", "high"},
                                 {"amount", "2100000"},
                                 {"fields[f_2]", "New"}});
    ASSERT_EQ(submitted.first, 201);
    const QString id = submitted.second.value("data").toObject().value("id").toString();
    struct Write {
        QByteArray method;
        QString path;
        QList<QPair<QString, QString>> form;
        int status;
        const char* line; // how the printed line starts
    };
    // Run from top to bottom. The submitted ticket is changed by the first row and deleted by the
    // last, so the delete must stay behind the update. The rows between use the tickets picked
    // above, one for each kind of write.
    const Write writes[] = {
        {"POST",
         "/work-requests/" + id,
         {{"title", "Laptop for Khin Thida Win"}},
         200,
         "TICKET updated"},
        {"POST",
         "/work-requests/" + accepted.value("id").toString() + "/status",
         {{"status", "completed"}},
         200,
         "TICKET moved"},
        {"POST",
         "/work-requests/" + closable.value("id").toString() + "/close",
         {{"remark", "Delivered"}},
         200,
         "TICKET closed"},
        {"POST",
         "/work-requests/" + done.value("id").toString() + "/reopen-task",
         {{"remark", "Screen still flickers"}},
         200,
         "TICKET task reopened"},
        {"POST",
         "/work-requests/" + newest + "/comments",
         {{"content", "Any news?"}},
         201,
         "TICKET comment"},
        {"DELETE", "/work-requests/" + id, {}, 200, "TICKET deleted"},
    };
    // Each reply is awaited before the next request goes out, so the printed lines come in the
    // order of the table.
    for (const Write& w : writes) {
        EXPECT_EQ(send(w.method, w.path, w.form).first, w.status) << w.line;
    }
    // A refusal changes nothing and prints nothing.
    EXPECT_EQ(send("POST", "/work-requests/" + newest + "/decide", {{"verb", "approve"}}).first,
              403);
    const QStringList lines = capture.lines().filter(QRegularExpression("^TICKET "));
    // The submission and six writes make seven lines, though eight requests were sent. The refused
    // decision is the one without a line, and an extra line from it would fail this check.
    ASSERT_EQ(lines.size(), 1 + int(std::size(writes))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.first().startsWith("TICKET submitted")) << lines.first().toStdString();
    for (qsizetype i = 0; i < qsizetype(std::size(writes)); ++i) {
        EXPECT_TRUE(lines[i + 1].startsWith(QLatin1String(writes[i].line)))
            << lines[i + 1].toStdString();
    }
}

TEST_F(DevTicketRoutes, DecisionsFollowTheStepsAndTheExpenseLimit) {
    // An expense claim waiting on its first step.
    QJsonObject claim;
    // Goes through all the pages and keeps the last match, which serves as well as any other
    // because the test needs just one claim at step 1.
    for (const QJsonValue& value : rows(QStringLiteral("status=in_review&search=expense"))) {
        if (value.toObject().value("current_step_no").toInt() == 1) {
            claim = value.toObject();
        }
    }
    ASSERT_FALSE(claim.isEmpty());
    const QString id = claim.value("id").toString();
    // Finance decides it, not the owner.
    EXPECT_EQ(send("POST", "/work-requests/" + id + "/decide", {{"verb", "approve"}}).first, 403);
    const auto detail = get("/work-requests/" + id).second.value("data").toObject();
    const QJsonObject panel = detail.value("panel").toObject();
    EXPECT_FALSE(panel.value("is_my_turn").toBool());
    // It isn't this user's turn, yet the list of candidates has entries, so the step does have
    // someone who can decide it.
    EXPECT_FALSE(panel.value("candidates").toArray().isEmpty());

    // A laptop request at its expense step is the owner's; approving moves it to the IT order.
    QJsonObject big;
    // The turn is read from the panel in a ticket's detail, so each row found costs one more
    // request. The last ticket that is the user's turn is kept.
    for (const QJsonValue& value : rows(QStringLiteral("status=in_review&search=laptop"))) {
        const QJsonObject row = value.toObject();
        const auto d = get("/work-requests/" + row.value("id").toString()).second;
        if (d.value("data").toObject().value("panel").toObject().value("is_my_turn").toBool()) {
            big = row;
        }
    }
    ASSERT_FALSE(big.isEmpty());
    // Step 2 is the expense step here, so approving it must lead to step 3.
    EXPECT_EQ(big.value("current_step_no").toInt(), 2);
    const auto decided = send("POST", "/work-requests/" + big.value("id").toString() + "/decide",
                              {{"verb", "approve"}, {"remark", "Within the year's budget"}});
    ASSERT_EQ(decided.first, 200);
    const QJsonObject row = decided.second.value("data").toObject();
    EXPECT_EQ(row.value("current_step_no").toInt(), 3);
    EXPECT_EQ(row.value("current_step_name").toString(), "IT order");
    // Approving a step that isn't the last doesn't approve the ticket: it moves on to the next
    // step and stays in review.
    EXPECT_EQ(row.value("status").toString(), "in_review");
    // Accept is for support tickets only.
    EXPECT_EQ(send("POST", "/work-requests/" + big.value("id").toString() + "/decide",
                   {{"verb", "accept"}})
                  .first,
              422);

    // Approved expense claims below the limit show the expense step skipped with its reason.
    bool skipped = false;
    for (const QJsonValue& value : rows(QStringLiteral("status=approved&search=taxi"))) {
        const auto d = get("/work-requests/" + value.toObject().value("id").toString()).second;
        for (const QJsonValue& a : d.value("data").toObject().value("approvals").toArray()) {
            // Both conditions must hold in the same approval, so a skipped step with another
            // reason doesn't count. One such step in any of the tickets is enough.
            skipped |= a.toObject().value("is_skipped").toBool() &&
                       a.toObject().value("skip_reason").toString() ==
                           QLatin1String("Amount within the approver's limit");
        }
    }
    EXPECT_TRUE(skipped);
}

// The review desk gives the first user a ticket for every row of the review page's footer, and
// the writes move each one on.
TEST_F(DevTicketRoutes, TheReviewDeskReachesEveryFooterRow) {
    // Finds a ticket by its title and returns its detail as it is now. After a write it must be
    // called again or the ticket fetched by id, since the object it returned before doesn't
    // change.
    const auto detailOf = [&](const QString& title) {
        // Titles contain spaces, which are encoded for the query: "Leave to visit family" is sent
        // as "Leave%20to%20visit%20family".
        const QJsonArray found =
            rows(QStringLiteral("search=") + QString::fromUtf8(QUrl::toPercentEncoding(title)));
        // The title must be unique among all tickets in the world, or the test could be looking at
        // the wrong one.
        EXPECT_EQ(found.size(), 1) << title.toStdString();
        const QString id = found.isEmpty() ? QString() : found[0].toObject().value("id").toString();
        return get("/work-requests/" + id).second.value("data").toObject();
    };
    // What the page's footer depends on: the status, the user's part in the ticket, what he may do
    // with it, and what still stands in the way, namely open tasks and a required field.
    struct Case {
        const char* title;
        const char* status;
        bool requester;
        bool myTurn;
        bool createTask;
        bool changeStatus;
        int openTasks;
        bool requiredStepField;
    };
    // Being the requester and having the turn are separate: the printer ticket is his turn but not
    // his request, the annual leave the reverse, and the Wi-Fi ticket, with its task done, is
    // both. An accepted ticket allows a task and a status change, an approved one a task but no
    // status change.
    const Case cases[] = {
        {"Annual leave for the Thingyan week", "in_review", true, false, false, false, 0, false},
        {"Leave to visit family in Bago", "awaiting_revision", true, false, false, false, 0, false},
        {"Standing desks for the design team", "in_review", false, true, false, false, 0, true},
        {"Shelving for the warehouse", "in_review", false, true, false, false, 1, false},
        {"Projector for the training room", "in_review", false, true, false, false, 0, false},
        {"Printer on floor 3 prints blank pages", "in_review", false, true, false, false, 0, false},
        {"Wi-Fi drops in meeting room B", "task_done", true, true, false, true, 0, false},
        {"Replace the lobby badge reader", "accepted", false, false, true, true, 0, false},
        {"Trip to the Mandalay branch", "approved", false, false, true, false, 0, false},
        {"Trip to the Naypyitaw expo", "approved", true, false, true, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QJsonObject detail = detailOf(QString::fromUtf8(c.title));
        const QJsonObject panel = detail.value("panel").toObject();
        EXPECT_EQ(detail.value("status").toString(), c.status);
        EXPECT_EQ(panel.value("is_requester").toBool(), c.requester);
        EXPECT_EQ(panel.value("is_my_turn").toBool(), c.myTurn);
        EXPECT_EQ(panel.value("can_create_task").toBool(), c.createTask);
        EXPECT_EQ(panel.value("can_change_status").toBool(), c.changeStatus);
        EXPECT_EQ(panel.value("open_task_count").toInt(), c.openTasks);
        bool required = false;
        for (const QJsonValue& a : detail.value("approvals").toArray()) {
            // The detail lists the approvals of the steps, so a required field counts only if it
            // belongs to the step the ticket is at now. Among the cases that's so just for the
            // standing desks.
            if (a.toObject().value("step_no") == panel.value("current_step_no")) {
                for (const QJsonValue& field : a.toObject().value("fields").toArray()) {
                    required |= field.toObject().value("is_required").toBool();
                }
            }
        }
        EXPECT_EQ(required, c.requiredStepField);
    }

    // Approving his step hands the projector to the director: no longer his turn.
    const QString projector =
        detailOf(QStringLiteral("Projector for the training room")).value("id").toString();
    // The loop above has only read, so the projector is still at the user's step. This approval
    // also names an option, which is sent along with the verb and the remark.
    ASSERT_EQ(send("POST", "/work-requests/" + projector + "/decide",
                   {{"verb", "approve"}, {"option", "Within budget"}, {"remark", "Fine"}})
                  .first,
              200);
    // Fetched again to see the panel as it stands for this same user after his decision.
    const QJsonObject moved = get("/work-requests/" + projector).second.value("data").toObject();
    EXPECT_EQ(moved.value("panel").toObject().value("current_step_no").toInt(), 2);
    EXPECT_FALSE(moved.value("panel").toObject().value("is_my_turn").toBool());

    // Closing the finished support ticket leaves nothing of his turn.
    const QString wifi =
        detailOf(QStringLiteral("Wi-Fi drops in meeting room B")).value("id").toString();
    // The status task_done is what made this his turn. Closing takes the ticket out of that
    // status, and the checks below expect the turn to go with it.
    ASSERT_EQ(send("POST", "/work-requests/" + wifi + "/close", {{"remark", "Works now"}}).first,
              200);
    const QJsonObject closed = get("/work-requests/" + wifi).second.value("data").toObject();
    EXPECT_EQ(closed.value("status").toString(), "closed");
    EXPECT_FALSE(closed.value("panel").toObject().value("is_my_turn").toBool());
}
