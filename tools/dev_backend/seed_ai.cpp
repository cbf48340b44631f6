/*
 * Serves the AI behaviours of a company from an in-memory store and lets its members list, read,
 * create, edit and deactivate them. The "/gems" handlers first resolve the caller's current
 * company through gemCompanyOf, then work on that company's list in DevGems, which is filled from
 * seededGems on first use. Edits are made to the stored entries and last as long as the backend.
 * Deactivation keeps an entry in its list, so it moves from the active to the inactive view. The
 * avatar routes stand apart and use no company data.
 */
#include "dev_accounts.h"
#include "dev_files.h"
#include "dev_gems.h"
#include "dev_paging.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// The AI behaviours ("gems") of each company: the manager's pages, details, writes and the
// pickers' options; the assistant avatars.
namespace {

// The starting list of a company. Company 1 gets 36 entries, 32 active and 4 inactive, enough for
// several pages; company 3 gets two active ones.
QList<DevGems::Gem> seededGems(const QString& companyId) {
    const QString created = QStringLiteral("2025-01-15T09:00:00.000000Z");
    using P = DevGems::ProviderSetting;
    if (companyId == QLatin1String("1")) {
        // The values of a P are provider, model, quota, can-attach and enabled, in that order: the
        // "false, true" of g-12 means enabled but not attachable.
        QList<DevGems::Gem> gems{
            {"g-11",
             "Sales Assistant",
             "Answer customer questions about prices and stock.",
             {"friendly"},
             "concise",
             {P{"chatgpt", "gpt-4o", 1000000, true, true},
              P{"claude", "claude-sonnet-4", 1000000, false, false}},
             true,
             created},
            // No provider of this one can be attached: the form seeds from the first.
            {"g-12",
             "Customer Support",
             "Help customers with orders and deliveries.",
             {"empathetic"},
             "step_by_step",
             {P{"gemini", "gemini-1.5-pro", 100000, false, true},
              P{"chatgpt", "gpt-4o-mini", 100000, false, true}},
             true,
             created},
            // Its limit matches no quota option.
            {"g-13",
             "Import Paperwork Helper",
             "Check import documents against the checklist.",
             {"professional"},
             "detailed",
             {P{"chatgpt", "o3-mini", 750000, true, true}},
             true,
             created},
        };
        // These 29 names become g-40 to g-68, clear of the ids written out by hand.
        static const char* const more[] = {
            "Invoice Checker",    "Stock Counter",    "Delivery Planner", "Quote Writer",
            "Meeting Summariser", "HR Policy Guide",  "Safety Coach",     "Price Negotiator",
            "Warehouse Guide",    "Report Drafter",   "Tender Reviewer",  "Email Polisher",
            "Onboarding Buddy",   "Expense Auditor",  "Translator MM-EN", "Contract Reader",
            "Social Post Writer", "Supplier Scout",   "Route Optimiser",  "Training Planner",
            "Complaint Handler",  "Catalogue Editor", "Forecast Analyst", "Payroll Helper",
            "Visit Scheduler",    "Returns Desk",     "Market Watcher",   "Credit Controller",
            "Shipment Tracker"};
        static const char* const tones[] = {"friendly",   "professional", "humorous",
                                            "empathetic", "formal",       "casual"};
        static const char* const styles[] = {"concise", "detailed", "step_by_step", "creative",
                                             "analytical"};
        int i = 0;
        // Tone, style and quota follow from the index. For i = 7, "Price Negotiator" becomes g-47
        // with tones[1] "professional", styles[2] "step_by_step" and a quota of 100000, while even
        // indexes get a null quota. Tone and style repeat as a pair after 30 entries, so no two of
        // the 29 share both.
        for (const char* name : more) {
            gems.append({QStringLiteral("g-%1").arg(40 + i),
                         QString::fromUtf8(name),
                         QStringLiteral("Work as the company's %1.").arg(QString::fromUtf8(name)),
                         {QString::fromLatin1(tones[i % 6])},
                         QString::fromLatin1(styles[i % 5]),
                         {P{"chatgpt", "gpt-4o",
                            i % 2 ? QJsonValue(100000) : QJsonValue(QJsonValue::Null), true, true}},
                         true,
                         created});
            ++i;
        }
        // The four entries from here on are inactive: they are listed under status=inactive, can
        // still be read by id, and are refused by the update and delete routes.
        gems.append({"g-14",
                     "Price List Bot",
                     "Keep the price list.",
                     {"formal"},
                     "concise",
                     {},
                     false,
                     created});
        gems.append(
            {"g-15", "Old Greeter", "Greet visitors.", {"casual"}, "concise", {}, false, created});
        gems.append(
            {"g-16", "Fax Reader", "Read faxes.", {"formal"}, "detailed", {}, false, created});
        gems.append({"g-17",
                     "Holiday Planner",
                     "Plan the office holidays.",
                     {"friendly"},
                     "creative",
                     {},
                     false,
                     created});
        return gems;
    }
    if (companyId == QLatin1String("3")) {
        return {
            {"g-31",
             "Route Planner",
             "Plan delivery routes.",
             {"professional"},
             "analytical",
             {P{"chatgpt", "gpt-4o", QJsonValue::Null, true, true}},
             true,
             created},
            {"g-32",
             "Customs Checklist",
             "Check customs forms.",
             {"formal"},
             "detailed",
             {},
             true,
             created},
        };
    }
    // Other companies start empty, but entries can still be created for them.
    return {};
}

// Resolves the company whose gems a request may touch. Callers must test `refusal` and not the
// returned string; when it is set, it is the reply to send. The company comes from the user's
// record, so a request cannot name another one.
QString gemCompanyOf(DevAccounts& accounts, const FakeHttpRequest& request,
                     std::optional<FakeHttpReply>* refusal) {
    DevAccounts::User* user = accounts.signedInUser(request);
    if (!user) {
        *refusal = DevAccounts::unauthenticated();
        return {};
    }
    const DevAccounts::Membership* m = accounts.membership(user->id, user->currentCompanyId);
    // A pending membership counts as none, so an invited user who has not joined yet gets the 403.
    if (!m || m->pending) {
        *refusal = DevAccounts::error(403, QStringLiteral("No current company."));
        return {};
    }
    return user->currentCompanyId;
}

// Reads the create and update body into `gem`; a refusal when the name is missing.
std::optional<FakeHttpReply> readGemBody(const QJsonObject& body, DevGems::Gem& gem) {
    // Trimmed before the check, so a name of blanks is refused like a missing one. Nothing in
    // `gem` has been changed at that point.
    const QString name = body.value("name").toString().trimmed();
    if (name.isEmpty()) {
        return DevAccounts::error(422, QStringLiteral("The name field is required."),
                                  QStringLiteral("name"));
    }
    gem.name = name;
    // The body replaces the fields as a whole: one that holds just a name leaves the instruction
    // and working style empty, and the tone and providers as empty lists.
    gem.instruction = body.value("instruction").toString();
    // On an update `gem` arrives with its stored tones, so without clearing the new ones would be
    // added to the old.
    gem.tone.clear();
    for (const QJsonValue& tone : body.value("tone").toArray()) {
        gem.tone.append(tone.toString());
    }
    gem.workingStyle = body.value("working_style").toString();
    gem.providers.clear();
    for (const QJsonValue& entry : body.value("providers").toArray()) {
        const QJsonObject p = entry.toObject();
        // can_attach is not read from the body but set to true. An entry without "enabled", or
        // with a value that is not a boolean, counts as enabled. The quota is passed on as it
        // came, unchecked.
        gem.providers.append({p.value("provider").toString(), p.value("model").toString(),
                              p.value("quota"), true, p.value("enabled").toBool(true)});
    }
    return std::nullopt;
}

} // namespace

// One store per backend, found again among the backend's direct children, so separate callers
// share the same lists.
DevGems& DevGems::of(FakeBackend& backend) {
    if (auto* existing = backend.findChild<DevGems*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *existing;
    }
    // Not a leak: the constructor passes the backend as parent, which makes it the owner and lets
    // the lookup above find the store next time.
    return *new DevGems(backend);
}

DevGems::DevGems(FakeBackend& backend) : QObject(&backend) {
}

// Use the returned reference within the request at hand: a later insert for another company may
// move the lists.
QList<DevGems::Gem>& DevGems::gemsOf(const QString& companyId) {
    auto it = gems_.find(companyId);
    // Tests for a missing entry and not for an empty list, so a company without seeds is filled
    // once and keeps what is created for it later.
    if (it == gems_.end()) {
        it = gems_.insert(companyId, seededGems(companyId));
    }
    return *it;
}

// Returns a pointer into the stored list, so changes made through it persist; adding an entry to
// the list can invalidate it. Inactive entries are found as well, and callers that must not touch
// them check `active`. The search stays inside one company: asking for g-11 from company 3 gives
// null.
DevGems::Gem* DevGems::gem(const QString& companyId, const QString& id) {
    for (Gem& gem : gemsOf(companyId)) {
        if (gem.id == id) {
            return &gem;
        }
    }
    return nullptr;
}

// The wire form of an entry. The description is sent as null, and `active` is left out, so a
// client learns the state from the list it asked for.
QJsonObject DevGems::json(const Gem& gem) {
    QJsonArray providers;
    for (const ProviderSetting& p : gem.providers) {
        providers.append(QJsonObject{{"provider", p.provider},
                                     {"model", p.model},
                                     {"quota", p.quota},
                                     {"can_attach", p.canAttach},
                                     {"enabled", p.enabled}});
    }
    return {{"id", gem.id},
            {"name", gem.name},
            {"description", QJsonValue::Null},
            {"instruction", gem.instruction},
            {"created_at", gem.createdAt},
            {"tone", QJsonArray::fromStringList(gem.tone)},
            {"working_style", gem.workingStyle},
            {"providers", providers}};
}

void seedAi(FakeBackend& backend) {
    // The handlers below capture these by reference, so both objects have to live as long as the
    // routes.
    DevAccounts& accounts = DevAccounts::of(backend);
    DevGems& gems = DevGems::of(backend);

    backend.on("GET", QStringLiteral("/gems"), [&accounts, &gems](const FakeHttpRequest& request) {
        std::optional<FakeHttpReply> refusal;
        const QString companyId = gemCompanyOf(accounts, request, &refusal);
        if (refusal) {
            return *refusal;
        }
        // Lenient, unlike "/gems/options": a missing or unknown status lists the active entries.
        const bool active =
            request.query.queryItemValue(QStringLiteral("status")) != QLatin1String("inactive");
        // toInt() gives 0 for missing or non-numeric text, which becomes page 1, as do negative
        // numbers.
        const int page = qMax(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
        int perPage = request.query.queryItemValue(QStringLiteral("per_page")).toInt();
        // A per_page of 500 is cut to 100; 0, -3 or no number at all falls back to 15.
        perPage = perPage > 0 ? qMin(perPage, 100) : 15;
        // Points into the stored list, which must not change until the page has been built.
        QList<const DevGems::Gem*> listed;
        for (const DevGems::Gem& gem : gems.gemsOf(companyId)) {
            if (gem.active == active) {
                listed.append(&gem);
            }
        }
        // The callback turns an index into `listed` into a row. With the seeds of company 1 and
        // the default size, the 32 active entries make pages of 15, 15 and 2.
        return FakeHttpReply::json(200, devPage(page, perPage, listed.size(), [&](qsizetype i) {
                                       return DevGems::json(*listed[i]);
                                   }));
    });

    backend.on(
        "GET", QStringLiteral("/gems/{id}"), [&accounts, &gems](const FakeHttpRequest& request) {
            std::optional<FakeHttpReply> refusal;
            const QString companyId = gemCompanyOf(accounts, request, &refusal);
            if (refusal) {
                return *refusal;
            }
            // No check of `active` here: g-14 can be opened although an edit of it answers 404.
            const DevGems::Gem* gem = gems.gem(companyId, request.param(QStringLiteral("id")));
            if (!gem) {
                return DevAccounts::error(404, QStringLiteral("AI behavior not found."));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", DevGems::json(*gem)}});
        });

    backend.on("POST", QStringLiteral("/gems"), [&accounts, &gems](const FakeHttpRequest& request) {
        std::optional<FakeHttpReply> refusal;
        const QString companyId = gemCompanyOf(accounts, request, &refusal);
        if (refusal) {
            return *refusal;
        }
        DevGems::Gem gem;
        if (std::optional<FakeHttpReply> invalid = readGemBody(request.jsonObject(), gem)) {
            return *invalid;
        }
        // Taken after the body has passed, so a refused create uses up no id.
        gem.id = gems.nextId();
        gem.createdAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        // Goes to the front, so a new entry heads the first page of the list.
        gems.gemsOf(companyId).prepend(gem);
        return FakeHttpReply::json(201, QJsonObject{{"data", DevGems::json(gem)}});
    });

    backend.on(
        "POST", QStringLiteral("/gems/{id}"), [&accounts, &gems](const FakeHttpRequest& request) {
            std::optional<FakeHttpReply> refusal;
            const QString companyId = gemCompanyOf(accounts, request, &refusal);
            if (refusal) {
                return *refusal;
            }
            DevGems::Gem* gem = gems.gem(companyId, request.param(QStringLiteral("id")));
            if (!gem || !gem->active) {
                return DevAccounts::error(404, QStringLiteral("AI behavior not found."));
            }
            // Edits a copy, which carries over the id, creation time and active state that the
            // body does not set. The stored entry is replaced once the body has been accepted, so
            // a refused update leaves it untouched.
            DevGems::Gem edited = *gem;
            if (std::optional<FakeHttpReply> invalid = readGemBody(request.jsonObject(), edited)) {
                return *invalid;
            }
            *gem = edited;
            return FakeHttpReply::json(200, QJsonObject{{"data", DevGems::json(*gem)}});
        });

    backend.on(
        "DELETE", QStringLiteral("/gems/{id}"), [&accounts, &gems](const FakeHttpRequest& request) {
            std::optional<FakeHttpReply> refusal;
            const QString companyId = gemCompanyOf(accounts, request, &refusal);
            if (refusal) {
                return *refusal;
            }
            DevGems::Gem* gem = gems.gem(companyId, request.param(QStringLiteral("id")));
            if (!gem || !gem->active) {
                return DevAccounts::error(404, QStringLiteral("AI behavior not found."));
            }
            // The entry stays in the list with its data and shows up under status=inactive. A
            // second DELETE of the same id answers 404.
            gem->active = false;
            return FakeHttpReply::json(200, QJsonObject{{"message", "AI behavior deactivated."}});
        });

    // Registered after "/gems/{id}": the route registered last wins.
    backend.on(
        "GET", QStringLiteral("/gems/options"), [&accounts, &gems](const FakeHttpRequest& request) {
            std::optional<FakeHttpReply> refusal;
            const QString companyId = gemCompanyOf(accounts, request, &refusal);
            if (refusal) {
                return *refusal;
            }
            const QString status =
                request.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded)
                    .trimmed();
            // An empty status is allowed and means both states; other values than the two names
            // are refused.
            if (!status.isEmpty() && status != QLatin1String("active") &&
                status != QLatin1String("inactive")) {
                return DevAccounts::error(422, QStringLiteral("The selected status is invalid."),
                                          QStringLiteral("status"));
            }
            QJsonArray rows;
            for (const DevGems::Gem& gem : gems.gemsOf(companyId)) {
                // With no status both states pass; otherwise the entry's flag must equal the one
                // asked for. The seeds of company 1 give 36, 32 or 4 matches for none, "active"
                // and "inactive".
                if (status.isEmpty() || gem.active == (status == QLatin1String("active"))) {
                    rows.append(QJsonObject{{"id", gem.id}, {"name", gem.name}});
                }
            }
            // Added to the active view alone, and not to an empty one, so a company without active
            // entries still gets an empty list. For the untouched company 1 this makes 34 rows out
            // of 32.
            if (status == QLatin1String("active") && !rows.isEmpty()) {
                // Two malformed rows the pickers drop.
                rows.append(7);
                // A proper object this time, but with an empty id, whereas the row before it is a
                // bare number.
                rows.append(QJsonObject{{"id", ""}, {"name", "Unnamed draft"}});
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
        });

    backend.on("GET", QStringLiteral("/avatars"), [&accounts](const FakeHttpRequest& request) {
        // A sign-in is enough here; a user without a current company gets the avatars too.
        if (!accounts.signedInUser(request)) {
            return DevAccounts::unauthenticated();
        }
        // Absolute image urls are built on the host the request named, so they work for a client
        // that reached the backend under another address or port.
        const QString host = devRequestHost(request);
        // The urls come in three forms a client has to cope with: relative asset paths, absolute
        // addresses on this backend, and an empty one.
        return FakeHttpReply::json(
            200,
            QJsonObject{
                {"data",
                 QJsonArray{
                     QJsonObject{{"id", "av-1"},
                                 {"name", "Default"},
                                 {"url", "assets/svgs/ai_avatar/default.svg"}},
                     QJsonObject{
                         {"id", "av-2"}, {"name", "Brain"}, {"url", "assets/svgs/brain_icon.svg"}},
                     QJsonObject{
                         {"id", "av-3"},
                         {"name", "Owl"},
                         {"url", QStringLiteral("http://%1/dev-ai-avatars/owl.svg").arg(host)}},
                     QJsonObject{
                         {"id", "av-4"},
                         {"name", "Sun"},
                         {"url", QStringLiteral("http://%1/dev-avatars/avatar-sun.png").arg(host)}},
                     QJsonObject{{"id", "av-5"}, {"name", "Blank"}, {"url", ""}},
                 }}});
    });

    // The name in the path is ignored, so other names give the same picture. No sign-in is
    // checked, which lets an image loader fetch it without a token.
    backend.on("GET", QStringLiteral("/dev-ai-avatars/{name}"), [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(
            200,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 40 40\">"
            "<circle cx=\"20\" cy=\"20\" r=\"18\" fill=\"#8B5E3C\"/>"
            "<circle cx=\"14\" cy=\"17\" r=\"6\" fill=\"#fff\"/><circle cx=\"26\" cy=\"17\" "
            "r=\"6\" fill=\"#fff\"/>"
            "<circle cx=\"14\" cy=\"17\" r=\"3\" fill=\"#222\"/><circle cx=\"26\" cy=\"17\" "
            "r=\"3\" fill=\"#222\"/>"
            "<path d=\"M17 25l3 4 3-4z\" fill=\"#F5A623\"/></svg>",
            "image/svg+xml");
    });
}
