/*
 * Serves the company routes of the fake backend: listing, registering, switching, editing,
 * cancelling a pending registration, and the settings of the current company. The handlers are
 * wrapped by signedIn, which hands them the caller as a User they may change, and they share the
 * one DevAccounts object, so what one request writes the next one reads. A company is reached
 * through the caller's membership in it, which also carries the role and the pending flag that
 * decide between 403 and success. Checks come before writes, so a refused request changes no
 * company. The settings routes depend on the company chosen earlier through the user's
 * currentCompanyId.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_uploads.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

// The signed-in user's companies and the current company's settings. Every route wants the
// bearer token of a signed-in user and acts on that user's companies only.
namespace {

// Callers look up a membership, not a company, so an unknown id and a company the user does not
// belong to get this same reply.
FakeHttpReply companyNotFound() {
    return DevAccounts::error(404, QStringLiteral("Company not found."));
}

// A date filter of the company list: absent, or a day as "yyyy-MM-dd".
std::optional<QDate> dateParam(const FakeHttpRequest& request, const QString& key, bool* ok) {
    // A missing parameter and a blank one both end up empty after trimming and mean "no filter".
    const QString text = request.query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
    *ok = true;
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Cutting to ten characters lets a full timestamp pass as its day, since the time part is
    // dropped. On text that is no date the result still holds an invalid QDate, so the caller has
    // to look at ok before using it.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    *ok = date.isValid();
    return date;
}

// An absent key passes, so a field may be optional; a key sent as null, a number or an object is
// refused. An empty result means "go on", any other is the finished reply to return.
std::optional<FakeHttpReply> notText(const QJsonObject& body, const QString& key) {
    if (body.contains(key) && !body.value(key).isString()) {
        return DevAccounts::error(422, QStringLiteral("The %1 must be a string.").arg(key), key);
    }
    return std::nullopt;
}

} // namespace

// The handlers keep a reference to accounts and run long after this function has returned, so that
// object must live as long as the routes do.
void seedCompany(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);

    backend.on(
        "GET", QStringLiteral("/company/list"),
        accounts.signedIn([&accounts](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString search =
                request.query.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded)
                    .trimmed();
            bool startOk = true;
            bool endOk = true;
            const auto start = dateParam(request, QStringLiteral("start_date"), &startOk);
            const auto end = dateParam(request, QStringLiteral("end_date"), &endOk);
            // Both dates are read before either is judged. When both are bad the error names
            // start_date, because end_date is named only if the start was fine.
            if (!startOk || !endOk) {
                const QString key =
                    startOk ? QStringLiteral("end_date") : QStringLiteral("start_date");
                return DevAccounts::error(
                    422, QStringLiteral("The %1 is not a valid date.").arg(key), key);
            }
            QJsonArray rows;
            for (const DevAccounts::Membership& m : accounts.memberships(user.id)) {
                // The pointer is used without a test: a membership has to name a company that
                // exists.
                const DevAccounts::Company* company = accounts.company(m.companyId);
                const QDate created = company->createdAt.date();
                // Both bounds are inclusive: with the same day as start and end, a company created
                // at any time on that day stays in. The day is taken from createdAt as stored,
                // without a change of time zone.
                if ((!search.isEmpty() && !company->name.contains(search, Qt::CaseInsensitive)) ||
                    (start && created < *start) || (end && created > *end)) {
                    continue;
                }
                rows.append(accounts.companyJson(m));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        }));

    backend.on(
        "POST", QStringLiteral("/company/register"),
        accounts.signedIn([&accounts](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QJsonObject body = request.jsonObject();
            // The type is checked first, so {"name": 5} is told that the name must be a string and
            // never reaches the length check.
            if (auto refused = notText(body, QStringLiteral("name"))) {
                return *refused;
            }
            const QString name = request.field(QStringLiteral("name")).trimmed();
            // The length is taken after trimming and counts UTF-16 units: 100 pass, 101 are
            // refused, and a name of spaces alone counts as empty.
            if (name.isEmpty() || name.size() > 100) {
                return DevAccounts::error(
                    422, QStringLiteral("The name must be between 1 and 100 characters."),
                    QStringLiteral("name"));
            }
            // The next line dereferences the membership of this user in the new company, so
            // addCompany must have created it by the time it returns.
            const QString id = accounts.addCompany(name, user).id;
            const QJsonObject company = accounts.companyJson(*accounts.membership(user.id, id));
            // The app adds a company announced on the user's channel to its session.
            const QString channel = QStringLiteral("private-App.Models.User.%1").arg(user.id);
            // The event carries the same object as the reply below, so a client can treat both as
            // one company, matched by its id.
            accounts.backend().pushEvent(channel, QStringLiteral("NewCompany"),
                                         QJsonObject{{"data", company}});
            printLine(
                QStringLiteral("COMPANY %1 registered %2 (company %3)").arg(user.name, name, id));
            return FakeHttpReply::json(
                201, QJsonObject{{"message", QStringLiteral("Company registered successfully.")},
                                 {"company", company}});
        }));

    backend.on(
        "POST", QStringLiteral("/company/switch"),
        accounts.signedIn([&accounts](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString id = request.field(QStringLiteral("company_id")).trimmed();
            if (id.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("The company id field is required."),
                                          QStringLiteral("company_id"));
            }
            const DevAccounts::Membership* m = accounts.membership(user.id, id);
            if (!m) {
                return companyNotFound();
            }
            // This has to come before the assignment below: it keeps a company where the user is
            // still waiting from becoming the current one.
            if (m->pending) {
                return DevAccounts::error(
                    403, QStringLiteral("Your registration in this company is still pending."));
            }
            // The user is a reference into the accounts, so the choice lasts beyond this request
            // and steers the settings routes from then on.
            user.currentCompanyId = id;
            return FakeHttpReply::json(
                200, QJsonObject{{"message", QStringLiteral("Company switched successfully.")},
                                 {"data", accounts.companyJson(*m)}});
        }));

    backend.on(
        "POST", QStringLiteral("/company/update-detail/{id}"),
        accounts.signedIn([&accounts](const FakeHttpRequest& request, DevAccounts::User& user) {
            const DevAccounts::Membership* m = accounts.membership(user.id, request.param("id"));
            if (!m) {
                return companyNotFound();
            }
            // A pending member is refused whatever the role says. Someone with no membership at
            // all has already got the 404 above.
            if (m->pending || m->role != QLatin1String("owner")) {
                return DevAccounts::error(
                    403, QStringLiteral("Only the company owner can change the company."));
            }
            const QJsonObject body = request.jsonObject();
            for (const QString& key : {QStringLiteral("name"), QStringLiteral("llm_config_mode"),
                                       QStringLiteral("upload_id")}) {
                // toString() turns a non-string into an empty text, so without this check an
                // upload_id of 12 would look like one that was not sent.
                if (auto refused = notText(body, key)) {
                    return *refused;
                }
            }
            // For the name and the mode it is presence that counts, for the upload id its content.
            // So {"name": ""} goes on to the length error, while a blank upload_id alone ends as
            // no_fields_to_update.
            const bool hasName = body.contains(QLatin1String("name"));
            const bool hasMode = body.contains(QLatin1String("llm_config_mode"));
            const QString uploadId = body.value(QLatin1String("upload_id")).toString().trimmed();
            if (!hasName && !hasMode && uploadId.isEmpty()) {
                return DevAccounts::error(422, QStringLiteral("no_fields_to_update"));
            }
            const QString name = body.value(QLatin1String("name")).toString().trimmed();
            if (hasName && (name.isEmpty() || name.size() > 100)) {
                return DevAccounts::error(
                    422, QStringLiteral("The name must be between 1 and 100 characters."),
                    QStringLiteral("name"));
            }
            // Unlike the name, the mode is not trimmed, and the comparison is case-sensitive:
            // "Company" is refused.
            const QString mode = body.value(QLatin1String("llm_config_mode")).toString();
            if (hasMode && mode != QLatin1String("company") &&
                mode != QLatin1String("individual")) {
                return DevAccounts::error(
                    422, QStringLiteral("The llm config mode must be company or individual."),
                    QStringLiteral("llm_config_mode"));
            }
            // Writing starts here, after the last check, so a good name sent with a bad mode
            // leaves both as they were.
            DevAccounts::Company* company = accounts.company(m->companyId);
            if (hasName) {
                company->name = name;
            }
            if (hasMode) {
                company->llmConfigMode = mode;
            }
            if (!uploadId.isEmpty()) {
                // A file the upload server holds is linked by its absolute address; any other
                // id stands for a stored logo of that name.
                const DevUploads::Stored* stored =
                    DevUploads::of(accounts.backend()).stored(uploadId);
                // With an id the upload server does not hold, such as "logo.png", the profile
                // becomes "uploads/company-logos/logo.png".
                company->profile =
                    stored ? stored->url : QStringLiteral("uploads/company-logos/%1").arg(uploadId);
            }
            // The time moves even if the values sent equal the old ones. It is set before
            // companyJson runs, so the reply shows the company as it now stands.
            company->updatedAt = QDateTime::currentDateTimeUtc();
            return FakeHttpReply::json(
                200, QJsonObject{{"message", QStringLiteral("Company updated successfully.")},
                                 {"data", accounts.companyJson(*m)}});
        }));

    backend.on(
        "DELETE", QStringLiteral("/company/{id}"),
        accounts.signedIn([&accounts](const FakeHttpRequest& request, DevAccounts::User& user) {
            const QString id = request.param("id");
            const DevAccounts::Membership* m = accounts.membership(user.id, id);
            if (!m) {
                return companyNotFound();
            }
            // Leaving a company one already belongs to is not possible here; the company itself
            // stays in either case.
            if (!m->pending) {
                return DevAccounts::error(
                    422, QStringLiteral("Only a pending registration can be cancelled."));
            }
            // The membership m points to goes away with this call, so the lines below use the id
            // copied earlier and not m.
            accounts.removeMembership(user.id, id);
            printLine(QStringLiteral("COMPANY %1 cancelled the registration in company %2")
                          .arg(user.name, id));
            return FakeHttpReply::json(
                200,
                QJsonObject{{"message", QStringLiteral("Registration cancelled successfully.")}});
        }));

    // Settings belong to the user's current company.
    const auto currentCompany = [&accounts](DevAccounts::User& user)
        -> std::pair<DevAccounts::Company*, const DevAccounts::Membership*> {
        // The membership is looked up again on each call, so one that was removed since the switch
        // yields no company. The pair is either filled on both sides or null on both, which is why
        // callers test the company alone.
        const DevAccounts::Membership* m = accounts.membership(user.id, user.currentCompanyId);
        if (!m || m->pending) {
            return {nullptr, nullptr};
        }
        return {accounts.company(m->companyId), m};
    };

    // The handler holds its own copy of currentCompany, because the local one is gone once this
    // function returns.
    backend.on("GET", QStringLiteral("/company/settings"),
               accounts.signedIn([currentCompany](const FakeHttpRequest&, DevAccounts::User& user) {
                   const auto [company, m] = currentCompany(user);
                   if (!company) {
                       return DevAccounts::error(404, QStringLiteral("No company is selected."));
                   }
                   // Reading is open to any accepted member; the role matters for writing only. A
                   // company without settings gives an empty array.
                   QJsonArray rows;
                   for (auto it = company->settings.cbegin(); it != company->settings.cend();
                        ++it) {
                       rows.append(QJsonObject{{"key", it.key()}, {"value", it.value()}});
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               }));

    backend.on("POST", QStringLiteral("/company/settings"),
               accounts.signedIn([currentCompany, &accounts](const FakeHttpRequest& request,
                                                             DevAccounts::User& user) {
                   const auto [company, m] = currentCompany(user);
                   if (!company) {
                       return DevAccounts::error(404, QStringLiteral("No company is selected."));
                   }
                   // A simulated outage: while failingSettingKey is set, posting that one key gets
                   // a 500. It stands before the role check, so members who are not owners see it
                   // too, and nothing is stored.
                   if (!accounts.failingSettingKey.isEmpty() &&
                       request.jsonObject().value(QLatin1String("key")).toString() ==
                           accounts.failingSettingKey) {
                       return DevAccounts::error(500, QStringLiteral("Settings are unavailable."));
                   }
                   if (m->role != QLatin1String("owner")) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only the company owner can change the settings."));
                   }
                   const QJsonObject body = request.jsonObject();
                   const QJsonValue key = body.value(QLatin1String("key"));
                   const QJsonValue value = body.value(QLatin1String("value"));
                   // Trimming serves the test for a blank key only; the key is looked up and
                   // stored exactly as sent.
                   if (!key.isString() || key.toString().trimmed().isEmpty()) {
                       return DevAccounts::error(422, QStringLiteral("The key field is required."),
                                                 QStringLiteral("key"));
                   }
                   if (!value.isString()) {
                       return DevAccounts::error(422, QStringLiteral("The value must be a string."),
                                                 QStringLiteral("value"));
                   }
                   // Built once, at the first request that gets this far. Only the two keys here
                   // have a fixed set of values; another key takes any string, an empty one
                   // included.
                   static const QMap<QString, QStringList> allowed = {
                       {"chatting_policy", {"restrict", "non_restrict"}},
                       {"transparency_policy", {"transparency", "privacy"}}};
                   const auto known = allowed.constFind(key.toString());
                   // For example chatting_policy with "open" is refused with "must be one of:
                   // restrict, non_restrict".
                   if (known != allowed.constEnd() && !known->contains(value.toString())) {
                       return DevAccounts::error(
                           422,
                           QStringLiteral("The value of %1 must be one of: %2.")
                               .arg(key.toString(), known->join(QStringLiteral(", "))),
                           QStringLiteral("value"));
                   }
                   company->settings.insert(key.toString(), value.toString());
                   return FakeHttpReply::json(
                       200,
                       QJsonObject{{"message", QStringLiteral("Setting updated successfully.")},
                                   {"data", QJsonObject{{"key", key}, {"value", value}}}});
               }));
}
