// The client world of the company with the PBX: its invitations by status, the lookups of a
// few seeded addresses, the invitation terms in English and Myanmar, and the writes (invite,
// resend, revoke, template access), each printing one "CLIENT …" line.
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_paging.h"
#include "dev_world.h"

#include "fake_backend.h"
#include "fake_http_reply.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <memory>
#include <optional>

namespace {

// One invitation as the routes below store it. The status is "invited", "approved" or "revoked",
// and the list route compares it as plain text. The id prefix tells where a row came from: ci-p,
// ci-a and ci-c are seeded, ci-n is created by a request.
struct DevClientInvitation {
    QString id;
    QString companyName;
    QString email;
    QString status;
    QDateTime createdAt;
    // Empty means no approval time is known, even for an approved row; the JSON then has no such
    // key.
    std::optional<QDateTime> approvedAt;
    // Rows built with only the first five values keep this default and an empty template list.
    QString templateAccess = QStringLiteral("all");
    QStringList templateIds;
};

// State shared by the route handlers. Each holds it through a shared pointer, so a write by one
// request shows up in the next read.
struct DevClientWorld {
    QList<DevClientInvitation> invitations;
    // Numbers the invitations created by requests, starting at ci-n1000, and only counts up, so an
    // id is not used twice in a run.
    int nextId = 1000;
};

// Used for list rows and single replies alike, so both have the same shape. Templates go out as
// objects that hold only an id, and the company name fills both name keys.
QJsonObject devClientRow(const DevClientInvitation& row) {
    QJsonArray templates;
    for (const QString& id : row.templateIds) {
        templates.append(QJsonObject{{"id", id}});
    }
    QJsonObject json{{"id", row.id},
                     {"company_name", row.companyName},
                     {"display_name", row.companyName},
                     {"email", row.email},
                     {"status", row.status},
                     {"created_at", row.createdAt.toUTC().toString(Qt::ISODate)},
                     {"template_access", row.templateAccess},
                     {"templates", templates}};
    if (row.approvedAt) {
        json.insert("approved_at", row.approvedAt->toUTC().toString(Qt::ISODate));
    }
    return json;
}

// Seeds 55 rows: 45 invited, 6 approved and 4 revoked. The company id is used only to build the
// template ids.
std::shared_ptr<DevClientWorld> devClientWorld(const QString& companyId) {
    auto world = std::make_shared<DevClientWorld>();
    // A fixed start in UTC gives the same dates on each run, whatever the clock or time zone of
    // the machine.
    const QDateTime start(QDate(2026, 9, 1), QTime(9, 0), Qt::UTC);
    // 45 rows are more than one page of 30, so the invited list has a second page with 15. They
    // are created an hour apart, from 10:00 on 1 September to 06:00 on 3 September.
    for (int i = 1; i <= 45; ++i) {
        world->invitations.append({QStringLiteral("ci-p%1").arg(i),
                                   QStringLiteral("Pending Client %1").arg(i),
                                   QStringLiteral("contact%1@pending-client.example").arg(i),
                                   QStringLiteral("invited"), start.addSecs(3600 * i)});
    }
    const char* accepted[] = {"Golden Land Logistics", "Irrawaddy Traders", "Mandalay Mills",
                              "Bagan Builders",        "Yangon Freight",    "Shan Hills Tea"};
    for (int i = 0; i < 6; ++i) {
        DevClientInvitation row{QStringLiteral("ci-a%1").arg(i + 1),
                                QString::fromLatin1(accepted[i]),
                                QStringLiteral("hello%1@accepted-client.example").arg(i + 1),
                                QStringLiteral("approved"), start.addDays(i)};
        // Rows 0, 2 and 4 get an approval time two days after their creation; rows 1, 3 and 5 are
        // approved without one, which covers both shapes of the JSON.
        if (i % 2 == 0) {
            row.approvedAt = start.addDays(i + 2);
        }
        // The first three rows keep "all" with no templates; the last three are limited to the ids
        // chosen below.
        if (i >= 3) {
            row.templateAccess = QStringLiteral("selected");
        }
        // The external templates of the company's template world are "-3", "-5" and "-8";
        // "-99" is no longer offered and is dropped by the client.
        const QString tpl = QStringLiteral("tpl-") + companyId + QLatin1Char('-');
        // For company "1" this gives tpl-1-8 to row 3, tpl-1-3 and tpl-1-99 to row 4, and tpl-1-5
        // and tpl-1-3 to row 5.
        if (i == 3) {
            row.templateIds = {tpl + "8"};
        } else if (i == 4) {
            row.templateIds = {tpl + "3", tpl + "99"};
        } else if (i == 5) {
            row.templateIds = {tpl + "5", tpl + "3"};
        }
        world->invitations.append(row);
    }
    // These go back in time from the start, one day per row, from 31 August to 28 August.
    for (int i = 1; i <= 4; ++i) {
        world->invitations.append({QStringLiteral("ci-c%1").arg(i),
                                   QStringLiteral("Cancelled Client %1").arg(i),
                                   QStringLiteral("old%1@cancelled-client.example").arg(i),
                                   QStringLiteral("revoked"), start.addDays(-i)});
    }
    return world;
}

// Answers by fixed addresses and does not look at the stored invitations. The comparisons are
// case-sensitive, and an address that matches none of them gets no companies and is no host
// member.
QJsonObject devClientLookup(const QString& email) {
    const auto company = [](const char* id, const char* name, bool linked) {
        return QJsonObject{{"id", id}, {"name", name}, {"already_linked", linked}};
    };
    if (email.endsWith(QLatin1String("@shwepyitrading.com.mm"))) {
        return {{"is_host_member", true}, {"companies", QJsonArray{}}};
    }
    if (email == QLatin1String("linked@golden-land.com")) {
        return {{"is_host_member", false},
                {"companies", QJsonArray{company("client-1", "Golden Land Logistics", true)}}};
    }
    // One address with two companies, one already linked and one still free, so a caller has to
    // tell them apart by already_linked.
    if (email == QLatin1String("buyer@river-group.com")) {
        return {{"is_host_member", false},
                {"companies", QJsonArray{company("client-1", "Golden Land Logistics", true),
                                         company("client-7", "River Group Trading", false)}}};
    }
    return {{"is_host_member", false}, {"companies", QJsonArray{}}};
}

// One entry per language, each with the same keys and three clauses, so a reader can switch
// language without handling another shape.
QJsonArray devClientTerms() {
    const auto clause = [](const QString& heading, const QString& body) {
        return QJsonObject{{"heading", heading}, {"body", body}};
    };
    return {
        QJsonObject{
            {"language", "en"},
            {"title", "Client Invitation Terms"},
            {"items",
             QJsonArray{clause("Access", "The client may raise requests only from the templates "
                                         "you share with them."),
                        clause("Data", "Requests and their attachments stay with your company."),
                        clause("Ending", "Either side may end the link at any time.")}},
            {"agreement", QJsonObject{{"text", "I agree to the client invitation terms."}}}},
        QJsonObject{{"language", "my"},
                    {"title", "ဖောက်သည် ဖိတ်ကြားမှု စည်းကမ်းများ"},
                    {"items", QJsonArray{clause("ဝင်ရောက်ခွင့်", "မျှဝေထားသော ပုံစံများမှသာ တောင်းဆိုနိုင်သည်။"),
                                         clause("ဒေတာ", "တောင်းဆိုချက်များသည် သင့်ကုမ္ပဏီတွင် ရှိနေမည်။"),
                                         clause("ရပ်စဲခြင်း", "မည်သည့်ဘက်မဆို အချိန်မရွေး ရပ်စဲနိုင်သည်။")}},
                    {"agreement", QJsonObject{{"text", "ဖောက်သည် ဖိတ်ကြားမှု စည်းကမ်းများကို သဘောတူပါသည်။"}}}},
    };
}

// Returns a pointer into the list so that callers can change the row in place, or null for an
// unknown id. The pointer must not be kept across an insertion, which can move the rows.
DevClientInvitation* devClientById(DevClientWorld& world, const QString& id) {
    for (DevClientInvitation& row : world.invitations) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// Creates the client world once and registers the routes that share it. The companies must be
// seeded before this runs, because the one with the PBX is looked up here and not on each request.
void seedClientInvitation(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // The company with the PBX; its id names its templates.
    QString pbxCompanyId = QStringLiteral("1");
    // Tries ids 1 to 49 and takes the first match; ids without a company are skipped. If none
    // matches, "1" stays in place.
    for (int id = 1; id < 50; ++id) {
        const DevAccounts::Company* company = accounts.company(QString::number(id));
        if (company && company->wazoConfigured) {
            pbxCompanyId = company->id;
            break;
        }
    }
    const std::shared_ptr<DevClientWorld> world = devClientWorld(pbxCompanyId);
    // The company with the PBX has the client world; other companies have none.
    // Nothing: not signed in; false: a company without clients.
    const auto inClientWorld = [&accounts](const FakeHttpRequest& request) -> std::optional<bool> {
        // Read on each request, so the answer follows the user when they switch to another
        // company.
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            return std::nullopt;
        }
        const DevAccounts::Company* company = accounts.company(user->currentCompanyId);
        return company && company->wazoConfigured;
    };
    const QString collection = QStringLiteral("/work-request-clients");

    backend.on("GET", collection, [world, inClientWorld](const FakeHttpRequest& request) {
        const std::optional<bool> hasWorld = inClientWorld(request);
        // This tests whether the optional holds a value, not the value itself. A signed-in user of
        // a company without clients passes and gets an empty page with status 200.
        if (!hasWorld) {
            return DevAccounts::unauthenticated();
        }
        // Must equal a row's status exactly; a request without it matches no row, since each row
        // has one.
        const QString status = request.query.queryItemValue("status");
        // Full decoding turns percent-encoded characters, such as Myanmar letters, back into text
        // before comparing. A search of only spaces becomes empty and filters nothing.
        const QString search = request.query.queryItemValue("search", QUrl::FullyDecoded).trimmed();
        // A missing or non-numeric page reads as 0, and both that and negative values become page
        // 1.
        const int page = std::max(1, request.query.queryItemValue("page").toInt());
        QList<DevClientInvitation> matching;
        if (*hasWorld) {
            for (const DevClientInvitation& row : world->invitations) {
                if (row.status == status &&
                    (search.isEmpty() || row.companyName.contains(search, Qt::CaseInsensitive) ||
                     row.email.contains(search, Qt::CaseInsensitive))) {
                    matching.append(row);
                }
            }
        }
        constexpr int perPage = 30;
        // The page is cut from the filtered rows, so the total counts matches and not all
        // invitations. The callback refers to the local list and is valid only while this handler
        // runs.
        return FakeHttpReply::json(
            200, devPage(page, perPage, matching.size(),
                         [&matching](qsizetype i) { return devClientRow(matching[i]); }));
    });

    // Before the fixed paths: the last route registered that matches wins.
    backend.on("GET", collection + QStringLiteral("/{id}"),
               [world](const FakeHttpRequest& request) {
                   const DevClientInvitation* row = devClientById(*world, request.param("id"));
                   if (!row) {
                       return FakeHttpReply::json(404, QJsonObject{{"message", "Not found"}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", devClientRow(*row)}});
               });

    backend.on("GET", collection + QStringLiteral("/lookup"),
               [inClientWorld](const FakeHttpRequest& request) {
                   // Only the sign-in matters here; a user whose company has no clients still gets
                   // a lookup result.
                   if (!inClientWorld(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   const QString email =
                       request.query.queryItemValue("email", QUrl::FullyDecoded).trimmed();
                   return FakeHttpReply::json(200, QJsonObject{{"data", devClientLookup(email)}});
               });

    backend.on("GET", collection + QStringLiteral("/terms"), [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"data", devClientTerms()}});
    });

    backend.on("POST", collection, [world](const FakeHttpRequest& request) {
        QString email;
        QString name;
        // Fields come as multipart parts in no required order. Other parts are ignored, and a
        // field that is not sent stays empty.
        for (const FakeHttpPart& part : request.multipartParts()) {
            if (part.name == QLatin1String("email")) {
                email = QString::fromUtf8(part.body);
            } else if (part.name == QLatin1String("company_name")) {
                name = QString::fromUtf8(part.body);
            }
        }
        DevClientInvitation row{QStringLiteral("ci-n%1").arg(world->nextId++), name, email,
                                QStringLiteral("invited"), QDateTime::currentDateTimeUtc()};
        // New rows go to the front, so a fresh invitation is the first row on page 1 of the
        // invited list.
        world->invitations.prepend(row);
        // Passing the values in one arg call fills them in a single pass, so a "%1" inside a name
        // or address is printed as it is.
        printLine(QStringLiteral("CLIENT invited %1 (%2) as %3").arg(email, name, row.id));
        return FakeHttpReply::json(201, QJsonObject{{"data", devClientRow(row)}});
    });

    backend.on("POST", collection + QStringLiteral("/{id}"),
               [world](const FakeHttpRequest& request) {
                   DevClientInvitation* row = devClientById(*world, request.param("id"));
                   if (!row) {
                       return FakeHttpReply::json(404, QJsonObject{{"message", "Not found"}});
                   }
                   // Any post to this route switches the row to "selected", also when no template
                   // is sent; the row then has an empty list.
                   row->templateAccess = QStringLiteral("selected");
                   // The sent ids replace the old ones instead of adding to them, so the request
                   // has to carry the full selection.
                   row->templateIds.clear();
                   for (const FakeHttpPart& part : request.multipartParts()) {
                       // Matches names such as template_ids[0]. The index is not read: the ids
                       // keep the order of the parts in the body.
                       if (part.name.startsWith(QLatin1String("template_ids["))) {
                           row->templateIds.append(QString::fromUtf8(part.body));
                       }
                   }
                   printLine(QStringLiteral("CLIENT template access %1: %2")
                                 .arg(row->id, row->templateIds.join(QStringLiteral(", "))));
                   return FakeHttpReply::json(200, QJsonObject{{"data", devClientRow(*row)}});
               });

    // Both actions share one handler body. Each registration captures its own copy of the verb,
    // which decides at request time what happens to the row.
    for (const char* action : {"resend", "revoke"}) {
        const QString verb = QString::fromLatin1(action);
        backend.on("POST", collection + QStringLiteral("/{id}/") + verb,
                   [world, verb](const FakeHttpRequest& request) {
                       DevClientInvitation* row = devClientById(*world, request.param("id"));
                       if (!row) {
                           return FakeHttpReply::json(404, QJsonObject{{"message", "Not found"}});
                       }
                       // Revoking only changes the status, so the row moves from its old list to
                       // the revoked one and keeps its approval time and templates. Resending
                       // leaves the row as it is and only prints a line.
                       if (verb == QLatin1String("revoke")) {
                           row->status = QStringLiteral("revoked");
                       }
                       printLine(QStringLiteral("CLIENT %1 %2 (%3)")
                                     .arg(verb == QLatin1String("revoke") ? "revoked" : "resent",
                                          row->id, row->email));
                       return FakeHttpReply::json(200, QJsonObject{{"data", devClientRow(*row)}});
                   });
    }
}
