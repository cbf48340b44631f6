/*
 * Serves the template routes from lists held in memory, one per company, filled with the seeds
 * when a company is first asked for. A handler starts with templatesFor, which settles the user,
 * the company and the list, and then searches or changes that list in place. A create goes from
 * multipart parts to a JSON tree, through the refusal check and into the stored detail; lists and
 * previews are worked out from that detail at request time. The handlers share one world through a
 * shared pointer, so a write shows in the next read and is lost when the process ends.
 */
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

#include <optional>

#include <memory>

// The work-request templates of each company: request forms and support tickets, internal
// and open to external clients, a system template and archived ones. A saved template is
// stored as the server's detail made from the written form, so it reopens as it was
// written. Every write prints one "TEMPLATE …" line.
namespace {

// The detail holds what the detail route sends, except the status and creation time. Those two are
// kept beside it and merged in by devTemplateRow and devTemplateDetail, so a change of status
// touches one place.
struct DevTemplate {
    QJsonObject detail;
    QString status = QStringLiteral("active"); // or "archived"
    QString createdAt;
};

// Positions (the company's roles) and departments of the seeded companies, with the people
// who hold them.
const QMap<QString, QPair<QString, QStringList>>& devTemplatePositions() {
    // The key is what a "position" actor has in ref_id; the pair is the shown name and the ids of
    // the holders. The map is static because callers get a reference to it.
    static const QMap<QString, QPair<QString, QStringList>> positions = {
        {"2", {"Manager", {"106"}}},
        {"6", {"Accountant", {"105", "107"}}},
        {"7", {"IT Officer", {"108"}}},
    };
    return positions;
}

// Has the same shape as the positions, but a person may be in several: "106" is in both dep-1 and
// dep-3, and devCandidate lists both.
const QMap<QString, QPair<QString, QStringList>>& devTemplateDepartments() {
    static const QMap<QString, QPair<QString, QStringList>> departments = {
        {"dep-1", {"Finance", {"105", "106"}}},
        {"dep-2", {"IT", {"107", "108"}}},
        {"dep-3", {"Operations", {"106"}}},
    };
    return departments;
}

// Names who acts on a step: a user, or whoever holds a position or belongs to a department. The
// source decides which table ref_id is looked up in; devPreview does that lookup without using the
// scope.
QJsonObject devActor(const QString& source, const QString& refId,
                     const QString& scope = QStringLiteral("company")) {
    return {{"source", source}, {"ref_id", refId}, {"scope", scope}};
}

// Builds a form field whose id and key are the same string. The placeholder is used for text
// fields and the options for the other types, so an argument of the wrong sort is dropped without
// notice.
QJsonObject devField(const QString& key, const QString& type, const QString& label,
                     const QStringList& options = {}, const QString& placeholder = {},
                     bool required = false) {
    QJsonObject field{
        {"id", key}, {"key", key}, {"type", type}, {"label", label}, {"is_required", required}};
    // A field gets one of the two keys, never both. An "attachment" field therefore carries an
    // empty options list.
    if (type == QLatin1String("text")) {
        field.insert("placeholder", placeholder);
    } else {
        field.insert("options", QJsonArray::fromStringList(options));
    }
    return field;
}

// Numbers fields 1, 2, … in the order given; a field that has its sort order keeps it.
QJsonArray devNumbered(QJsonArray fields) {
    // Works on its own copy of the array. Numbers come from the position and take no account of
    // those already set: three fields without an order get 1, 2 and 3, while the laptop form's
    // fields keep their 2 and 1.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QJsonObject field = fields.at(i).toObject();
        if (!field.contains("sort_order")) {
            field.insert("sort_order", int(i) + 1);
        }
        // toObject gave a copy, so the changed field has to be put back.
        fields.replace(i, field);
    }
    return fields;
}

// Marks the reason whose label equals `purchase` as the one that starts a purchase request. With
// "Within budget" and "Needs purchase", and the second passed as `purchase`, the flags are false
// and true. Without that argument the seeded labels all stay false.
QJsonArray devReasons(const QStringList& labels, const QString& purchase = {}) {
    QJsonArray reasons;
    for (const QString& label : labels) {
        reasons.append(QJsonObject{{"label", label}, {"is_purchase_request", label == purchase}});
    }
    return reasons;
}

// Makes a manual step with no fields and no follow-up task; callers overwrite those keys where a
// seed needs them. The number goes into the id, step_no and name alike, so it has to match the
// step's place in the list.
QJsonObject devStep(int number, const QJsonArray& actors, const QStringList& approve,
                    const QStringList& reject, const QString& purchase = {}) {
    return {{"id", QStringLiteral("step-%1").arg(number)},
            {"step_no", number},
            {"name", QStringLiteral("Step %1").arg(number)},
            {"mode", "decide"},
            {"approver_mode", "manual"},
            {"actors", actors},
            {"approve_options", devReasons(approve, purchase)},
            {"reject_options", devReasons(reject)},
            {"fields", QJsonArray()},
            {"task_assign", false},
            {"task_assignee_mode", "all"},
            {"task_assignees", QJsonArray()}};
}

// An expense step has no actors or reasons of its own, since its approvers come from the expense
// tiers. The "origin" value is what the code below tests to tell it from a manual step. The limit
// is a string, which lets a seed give it decimals.
QJsonObject devExpenseStep(int number) {
    return {{"id", QStringLiteral("step-%1").arg(number)},
            {"step_no", number},
            {"name", QStringLiteral("Step %1").arg(number)},
            {"mode", "decide"},
            {"origin", "expense"},
            {"approver_mode", "expense"},
            {"expense_limit_amount", "500000"},
            {"actors", QJsonArray()},
            {"approve_options", QJsonArray()},
            {"reject_options", QJsonArray()},
            {"fields", QJsonArray()},
            {"task_assign", false}};
}

// Leaves out the id and the name when they are empty, so an "everyone" audience is just its type.
QJsonObject devAudience(const QString& type, const QString& id = {}, const QString& name = {}) {
    QJsonObject audience{{"audience_type", type}};
    if (!id.isEmpty()) {
        audience.insert("audience_id", id);
    }
    if (!name.isEmpty()) {
        audience.insert("name", name);
    }
    return audience;
}

// Gives a template the full set of keys with empty lists, so the seeds below set just what
// differs. A support template starts with assignee mode "all" and other kinds with "none". No code
// is set here, so seeded templates have none.
DevTemplate devTemplate(const QString& id, const QString& name, const QString& kind, bool external,
                        const QString& createdAt) {
    DevTemplate t;
    t.detail = {{"id", id},
                {"name", name},
                {"kind", kind},
                {"is_system", false},
                {"is_external", external},
                {"audiences", QJsonArray()},
                {"assignees", QJsonArray()},
                {"assignee_mode", kind == QLatin1String("support") ? "all" : "none"},
                {"approve_options", QJsonArray()},
                {"reject_options", QJsonArray()},
                {"fields", QJsonArray()},
                {"steps", QJsonArray()}};
    t.createdAt = createdAt;
    return t;
}

// Builds a fresh set for one company. The company id is part of each template id, so company "2"
// gets "tpl-2-1" to "tpl-2-14" and no two companies share an id. The list keeps this order, and
// the collection route serves it in the same order.
QList<DevTemplate> devSeedTemplates(const QString& companyId) {
    const QString p = QStringLiteral("tpl-") + companyId + QLatin1Char('-');
    QList<DevTemplate> seeds;

    DevTemplate leave =
        devTemplate(p + "1", "Leave request", "internal", false, "2026-11-02T03:15:00.000000Z");
    // Covers audiences by person and by position, a field of three different types each, and a
    // second step that hands out a task.
    leave.detail["audiences"] = QJsonArray{devAudience("user", "105", "Khin Thida Win"),
                                           devAudience("position", "6", "Accountant")};
    leave.detail["fields"] =
        QJsonArray{devField("f_1", "select", "Leave type", {"Annual", "Sick", "Unpaid"}),
                   devField("f_2", "text", "Reason", {}, "Tell your manager why"),
                   devField("f_3", "checkbox", "Attachments", {"Medical certificate"})};
    QJsonObject leaveTask = devStep(2, {devActor("position", "2", "requester_department")},
                                    {"Approved"}, {"Not enough cover"});
    // These keys must be set before the step goes into the array below, because the array takes a
    // copy.
    leaveTask["task_assign"] = true;
    leaveTask["task_assignee_mode"] = "selected";
    leaveTask["task_assignees"] = QJsonArray{devActor("user", "105")};
    leave.detail["steps"] = QJsonArray{
        devStep(1, {devActor("user", "106")}, {"Approved", "Approved half day"}, {"Busy period"}),
        leaveTask};
    seeds.append(leave);

    DevTemplate laptop =
        devTemplate(p + "2", "Laptop purchase", "internal", false, "2026-10-28T08:40:00.000000Z");
    laptop.detail["audiences"] = QJsonArray{devAudience("department", "dep-2", "IT")};
    // Sent out of sort order: the form puts the model first.
    QJsonObject laptopModel = devField("f_1", "text", "Model", {}, "e.g. X1 Carbon");
    // An explicit order is what stops devNumbered from numbering by position, which would put the
    // condition first.
    laptopModel["sort_order"] = 1;
    QJsonObject laptopCondition = devField("f_2", "radio", "Condition", {"New", "Replacement"});
    laptopCondition["sort_order"] = 2;
    laptop.detail["fields"] = QJsonArray{laptopCondition, laptopModel};
    // Mixes a person and a department that overlap: "106" is named directly and also belongs to
    // dep-1, so the preview has to drop the repeat.
    QJsonObject laptopFirst =
        devStep(1, {devActor("user", "106"), devActor("department", "dep-1")},
                {"Within budget", "Needs purchase"}, {"Too expensive"}, "Needs purchase");
    laptopFirst["fields"] = QJsonArray{devField("f_1", "text", "Cost centre")};
    QJsonObject laptopLast =
        devStep(3, {devActor("position", "7")}, {"Ordered"}, {"Out of stock", "Duplicate"});
    // Puts a department, not a person, among the task's assignees.
    laptopLast["task_assign"] = true;
    laptopLast["task_assignee_mode"] = "selected";
    laptopLast["task_assignees"] = QJsonArray{devActor("department", "dep-2")};
    // The expense step sits between two manual ones; the numbers 1, 2 and 3 were given by hand and
    // follow this order.
    laptop.detail["steps"] = QJsonArray{laptopFirst, devExpenseStep(2), laptopLast};
    seeds.append(laptop);

    DevTemplate itSupport =
        devTemplate(p + "3", "IT support", "support", true, "2026-10-20T02:00:00.000000Z");
    itSupport.detail["audiences"] = QJsonArray{devAudience("everyone")};
    // Replaces the "all" a support template starts with, so the assignees on the next line are the
    // chosen ones.
    itSupport.detail["assignee_mode"] = "selected";
    itSupport.detail["assignees"] = QJsonArray{devActor("department", "dep-2")};
    itSupport.detail["fields"] =
        QJsonArray{devField("f_1", "radio", "Urgency", {"Low", "Medium", "High"}),
                   devField("f_2", "text", "What happened?", {}, "Describe the problem", true)};
    // A support step may go without approve reasons; devRefusalOf asks for them on other kinds
    // alone.
    itSupport.detail["steps"] = QJsonArray{devStep(1, {devActor("user", "107")}, {}, {})};
    seeds.append(itSupport);

    DevTemplate facilities =
        devTemplate(p + "4", "Facilities request", "support", false, "2026-10-11T05:30:00.000000Z");
    facilities.detail["audiences"] = QJsonArray{devAudience("department", "dep-3", "Operations")};
    facilities.detail["fields"] = QJsonArray{devField("f_1", "attachment", "Photos of the problem"),
                                             devField("f_2", "text", "Where is it?", {}, "Room")};
    // Position "2" is held by "106", so both actors lead to the same person and the preview shows
    // one candidate.
    facilities.detail["steps"] =
        QJsonArray{devStep(1, {devActor("position", "2"), devActor("user", "106")}, {}, {})};
    seeds.append(facilities);

    DevTemplate expense =
        devTemplate(p + "5", "Expense claim", "internal", true, "2026-09-30T09:05:00.000000Z");
    // "everyone" comes from the external flag as well as from this list; devAudienceTypes reports
    // it once, followed by "department".
    expense.detail["audiences"] =
        QJsonArray{devAudience("everyone"), devAudience("department", "dep-1", "Finance")};
    expense.detail["fields"] =
        QJsonArray{devField("f_1", "text", "Amount", {}, "Kyat", true),
                   devField("f_2", "checkbox", "Receipts", {"I attached every receipt"}, {}, true)};
    // A manual step with a purchase reason, followed by an expense step at the end of the chain.
    expense.detail["steps"] =
        QJsonArray{devStep(1, {devActor("position", "6")}, {"Receipts ok", "Reimburse"},
                           {"No receipt"}, "Reimburse"),
                   devExpenseStep(2)};
    seeds.append(expense);

    DevTemplate general =
        devTemplate(p + "6", "General enquiry", "support", false, "2026-01-01T00:00:00.000000Z");
    // Makes archive and restore refuse this template. It has no audiences and is not external, so
    // a list filtered by audience type leaves it out.
    general.detail["is_system"] = true;
    // Undoes the "all" that the support kind brought along.
    general.detail["assignee_mode"] = "none";
    general.detail["steps"] = QJsonArray{devStep(1, {devActor("user", "106")}, {}, {})};
    seeds.append(general);

    DevTemplate travel =
        devTemplate(p + "7", "Travel request", "internal", false, "2026-09-12T04:45:00.000000Z");
    travel.detail["audiences"] = QJsonArray{devAudience("user", "107", "Joanna Myint"),
                                            devAudience("user", "108", "Phyo Wai Lin")};
    // Reasons kept on the template itself; the editor moves them onto the first step.
    travel.detail["approve_options"] = QJsonArray{"Trip approved", "Approved economy only"};
    travel.detail["reject_options"] = QJsonArray{"No budget"};
    travel.detail["steps"] = QJsonArray{devStep(1, {devActor("user", "106")}, {}, {})};
    seeds.append(travel);

    DevTemplate onboarding =
        devTemplate(p + "8", "Client onboarding", "support", true, "2026-08-25T07:20:00.000000Z");
    // A named external client next to the external flag: the audience types become "everyone" and
    // "external".
    onboarding.detail["audiences"] =
        QJsonArray{devAudience("external", "client-1", "Golden Land Logistics")};
    onboarding.detail["assignee_mode"] = "selected";
    onboarding.detail["assignees"] = QJsonArray{devActor("user", "105"), devActor("user", "107")};
    onboarding.detail["fields"] =
        QJsonArray{devField("f_1", "select", "Service", {"Freight", "Warehousing"})};
    onboarding.detail["steps"] = QJsonArray{devStep(1, {devActor("user", "105")}, {}, {})};
    seeds.append(onboarding);

    DevTemplate oldPurchase =
        devTemplate(p + "9", "Old purchase form", "internal", false, "2025-12-01T03:00:00.000000Z");
    // Keeps it out of the list unless the query asks for status=archived.
    oldPurchase.status = QStringLiteral("archived");
    oldPurchase.detail["steps"] =
        QJsonArray{devStep(1, {devActor("user", "106")}, {"Ok"}, {"Not ok"})};
    seeds.append(oldPurchase);

    DevTemplate oldHelpdesk =
        devTemplate(p + "10", "Old helpdesk", "support", true, "2025-11-15T03:00:00.000000Z");
    // The archived counterpart for support, external as well, so the status filter can be tried
    // together with the kind and external filters.
    oldHelpdesk.status = QStringLiteral("archived");
    oldHelpdesk.detail["audiences"] = QJsonArray{devAudience("everyone")};
    oldHelpdesk.detail["steps"] = QJsonArray{devStep(1, {devActor("user", "107")}, {}, {})};
    seeds.append(oldHelpdesk);
    // The two default layouts of the ticket form.
    DevTemplate bug =
        devTemplate(p + "11", "Bug report", "support", false, "2026-11-20T06:10:00.000000Z");
    // Only this template and the next one carry a layout. Summary rows show it just for
    // usable_only=1, while the detail route sends it with the rest.
    bug.detail["layout"] = "default_2";
    bug.detail["audiences"] = QJsonArray{devAudience("everyone")};
    bug.detail["steps"] = QJsonArray{devStep(1, {devActor("user", "107")}, {}, {})};
    seeds.append(bug);

    DevTemplate service = devTemplate(p + "12", "Client service request", "internal", false,
                                      "2026-11-18T04:00:00.000000Z");
    // The other layout, on an internal template where the one above is a support template.
    service.detail["layout"] = "default_1";
    service.detail["audiences"] = QJsonArray{devAudience("everyone")};
    service.detail["steps"] =
        QJsonArray{devStep(1, {devActor("user", "106")}, {"Accepted"}, {"Out of scope"})};
    seeds.append(service);
    // A committee of ten members approves first (more discs than a strip or stack shows),
    // then the expense ladder with a fractional limit, and a purchase step the ladder has no
    // rung for.
    DevTemplate committee = devTemplate(p + "13", "Procurement committee", "internal", false,
                                        "2026-11-22T02:30:00.000000Z");
    committee.detail["audiences"] = QJsonArray{devAudience("department", "dep-2", "IT")};
    QJsonArray members;
    // "201" to "206" are in neither the position nor the department table, so their candidates
    // have no position and no departments. A name the roster lacks is shown as "Member 201" and so
    // on.
    for (const char* id : {"105", "106", "107", "108", "201", "202", "203", "204", "205", "206"}) {
        members.append(devActor("user", QString::fromLatin1(id)));
    }
    // The steps are built with the common helpers first, and three of them are then changed below.
    committee.detail["steps"] = QJsonArray{
        devStep(1, members, {"Agreed", "Buy it"}, {"Not now"}, "Buy it"), devExpenseStep(2),
        devStep(3, {devActor("user", "106")}, {"Signed off"}, {}), devExpenseStep(4)};
    // This is a copy of the stored list. Changes to it, and to the objects taken out of it, count
    // only once they are put back, which is why the list is assigned again at the end.
    QJsonArray committeeSteps = committee.detail["steps"].toArray();
    QJsonObject ladder = committeeSteps.at(1).toObject();
    // Overrides the 500000 of devExpenseStep. As a string it keeps its ".50" exactly as written.
    ladder["expense_limit_amount"] = "1500000.50";
    committeeSteps.replace(1, ladder);
    QJsonObject noRung = committeeSteps.at(3).toObject();
    // A marker of this backend: devPreview reads it and returns an empty tier list for the step.
    noRung["dev_no_tiers"] = true;
    committeeSteps.replace(3, noRung);
    QJsonObject third = committeeSteps.at(2).toObject();
    // Replaces the one plain reason from above with two, of which "Order it" is the purchase
    // reason.
    third["approve_options"] = devReasons({"Signed off", "Order it"}, "Order it");
    committeeSteps.replace(2, third);
    committee.detail["steps"] = committeeSteps;
    seeds.append(committee);

    // Every field kind, two text fields in a row (the preview shows them as one box).
    DevTemplate loan =
        devTemplate(p + "14", "Equipment loan", "internal", false, "2026-11-24T05:00:00.000000Z");
    loan.detail["audiences"] = QJsonArray{devAudience("department", "dep-3", "Operations")};
    loan.detail["fields"] =
        QJsonArray{devField("f_1", "radio", "Item", {"Camera", "Projector", "Tripod"}),
                   devField("f_2", "text", "From", {}, "Start date"),
                   devField("f_3", "text", "Until", {}, "Return date"),
                   devField("f_4", "checkbox", "Terms", {"I return it clean", "I pay for damage"}),
                   devField("f_5", "select", "Pick-up", {"Yangon office", "Mandalay office"})};
    // The same reasons stand on the template and on its step, unlike the travel request, whose
    // step has none.
    loan.detail["approve_options"] = QJsonArray{"Lend it"};
    loan.detail["reject_options"] = QJsonArray{"Already lent"};
    loan.detail["steps"] =
        QJsonArray{devStep(1, {devActor("department", "dep-3")}, {"Lend it"}, {"Already lent"})};
    seeds.append(loan);

    // Runs once every seed is complete, so the templates above need not number their fields. The
    // loop takes references because it changes the seeds in the list.
    for (DevTemplate& seed : seeds) {
        seed.detail["fields"] = devNumbered(seed.detail.value("fields").toArray());
    }
    return seeds;
}

// Lists the kinds of audience without repeats, in order of first appearance. The external flag
// counts as "everyone" even when the audience list does not say so; for the leave request the
// result is "user" and "position".
QStringList devAudienceTypes(const DevTemplate& t) {
    QStringList types;
    if (t.detail.value("is_external").toBool()) {
        types.append(QStringLiteral("everyone"));
    }
    for (const QJsonValue& audience : t.detail.value("audiences").toArray()) {
        const QString type = audience.toObject().value("audience_type").toString();
        if (!types.contains(type)) {
            types.append(type);
        }
    }
    return types;
}

// Looks at the step's origin, so one expense step anywhere in the chain is enough, as in the
// laptop purchase with its second step.
bool devHasExpenseStep(const DevTemplate& t) {
    for (const QJsonValue& step : t.detail.value("steps").toArray()) {
        if (step.toObject().value("origin").toString() == QLatin1String("expense")) {
            return true;
        }
    }
    return false;
}

// Templates other companies have opened to this one, as the picker lists them.
QJsonArray devExternalTemplates() {
    // Builds rows directly, since these templates belong to other companies and have no entry in
    // this store. Without a host the key is left out, not sent as null, as for the last row.
    const auto row = [](const char* id, const char* name, const char* kind,
                        std::optional<QString> host, const char* createdAt) {
        QJsonObject r{{"id", id},
                      {"name", name},
                      {"kind", kind},
                      {"status", "active"},
                      {"created_at", createdAt},
                      {"has_expense_step", false}};
        if (host) {
            r.insert("host_company_name", *host);
        }
        return r;
    };
    return QJsonArray{
        row("ext-gl-1", "Freight booking", "internal", QStringLiteral("Golden Land Logistics"),
            "2026-11-10T02:00:00.000000Z"),
        row("ext-it-1", "Stock enquiry", "support", QStringLiteral("Irrawaddy Traders"),
            "2026-11-08T03:30:00.000000Z"),
        row("ext-gl-2", "Warehouse slot", "internal", QStringLiteral("Golden Land Logistics"),
            "2026-11-05T09:00:00.000000Z"),
        row("ext-x-1", "Shared helpdesk", "support", std::nullopt, "2026-10-30T01:00:00.000000Z")};
}

// The short form used in lists and as the reply to writes. A key the detail lacks gives an
// undefined value, which QJsonObject does not store, so a seeded template's row has no "code" at
// all.
QJsonObject devTemplateRow(const DevTemplate& t) {
    return {{"id", t.detail.value("id")},
            {"name", t.detail.value("name")},
            {"code", t.detail.value("code")},
            {"kind", t.detail.value("kind")},
            {"is_system", t.detail.value("is_system")},
            {"is_external", t.detail.value("is_external")},
            {"status", t.status},
            {"audience_types", QJsonArray::fromStringList(devAudienceTypes(t))},
            {"created_at", t.createdAt}};
}

// Adds the two outside values to a copy; the stored detail stays without them.
QJsonObject devTemplateDetail(const DevTemplate& t) {
    QJsonObject detail = t.detail;
    detail.insert("status", t.status);
    detail.insert("created_at", t.createdAt);
    return detail;
}

// Nests flat bracketed form keys ("steps[0][actors][1][ref_id]") into JSON: a level whose
// keys are all numbers becomes a list in index order.
QJsonValue devNest(const QVariantMap& level) {
    // An empty level counts as an object, not as an empty list.
    bool numeric = !level.isEmpty();
    // One key that is not a number ends the loop and makes the whole level an object.
    for (auto it = level.cbegin(); it != level.cend() && numeric; ++it) {
        bool isNumber = false;
        it.key().toInt(&isNumber);
        numeric = isNumber;
    }
    if (numeric) {
        // QVariantMap sorts its keys as text, where "10" comes before "2"; the integer keys
        // restore the real order. Gaps close up, so indexes 0 and 2 become a list of two.
        QMap<int, QJsonValue> ordered;
        for (auto it = level.cbegin(); it != level.cend(); ++it) {
            ordered.insert(it.key().toInt(), it.value().typeId() == QMetaType::QVariantMap
                                                 ? devNest(it.value().toMap())
                                                 : QJsonValue(it.value().toString()));
        }
        QJsonArray list;
        for (const QJsonValue& value : ordered) {
            list.append(value);
        }
        return list;
    }
    // Leaves stay strings here as in lists, because a form has no other type. That is why the
    // readers below compare with "1" where they want a boolean.
    QJsonObject object;
    for (auto it = level.cbegin(); it != level.cend(); ++it) {
        object.insert(it.key(), it.value().typeId() == QMetaType::QVariantMap
                                    ? devNest(it.value().toMap())
                                    : QJsonValue(it.value().toString()));
    }
    return object;
}

// Stores a value under a path of keys, creating the levels on the way down. The path must not be
// empty. A path written twice keeps the later value, and a plain value standing where a level is
// needed is replaced by that level.
void devPut(QVariantMap& root, const QStringList& path, const QString& value) {
    if (path.size() == 1) {
        root.insert(path.first(), value);
        return;
    }
    // toMap returns a copy, so the child must be inserted again after the recursive call, or the
    // value would be lost.
    QVariantMap child = root.value(path.first()).toMap();
    devPut(child, path.mid(1), value);
    root.insert(path.first(), child);
}

// Reads the multipart parts of a request into a JSON tree. The name "steps[0][actors][1][ref_id]"
// is cut at its first bracket into "steps", and the expression then yields 0, actors, 1 and
// ref_id, which makes a path of five keys.
QJsonObject devFormTree(const FakeHttpRequest& request) {
    static const QRegularExpression segment(QStringLiteral("\\[([^\\]]*)\\]"));
    QVariantMap root;
    for (const FakeHttpPart& part : request.multipartParts()) {
        const qsizetype bracket = part.name.indexOf(QLatin1Char('['));
        // A name without brackets is a path of one key and ends up at the top level.
        QStringList path{bracket < 0 ? part.name : part.name.left(bracket)};
        if (bracket >= 0) {
            auto matches = segment.globalMatch(part.name.mid(bracket));
            while (matches.hasNext()) {
                path.append(matches.next().captured(1));
            }
        }
        devPut(root, path, QString::fromUtf8(part.body));
    }
    // Without parts this is an empty object, which devRefusalOf turns down for its missing name.
    return devNest(root).toObject();
}

// A missing key, or a value that is not a list, gives an empty list, so callers can loop without
// testing first.
QJsonArray devListOf(const QJsonObject& json, const char* key) {
    return json.value(QLatin1String(key)).toArray();
}

// Builds the actors anew, so keys other than source, ref_id and scope do not reach the store.
QJsonArray devReadActors(const QJsonArray& written) {
    QJsonArray actors;
    for (const QJsonValue& value : written) {
        const QJsonObject actor = value.toObject();
        actors.append(devActor(actor.value("source").toString(), actor.value("ref_id").toString(),
                               actor.value("scope").toString()));
    }
    return actors;
}

// Turns form strings back into the types the detail uses: is_required becomes a boolean, true for
// "1" alone, and the order becomes a number.
QJsonArray devReadFields(const QJsonArray& written) {
    QJsonArray fields;
    for (const QJsonValue& value : written) {
        const QJsonObject field = value.toObject();
        QStringList options;
        for (const QJsonValue& option : devListOf(field, "options")) {
            options.append(option.toString());
        }
        QJsonObject read = devField(field.value("key").toString(), field.value("type").toString(),
                                    field.value("label").toString(), options,
                                    field.value("placeholder").toString(),
                                    field.value("is_required").toString() == QLatin1String("1"));
        // Copied just when it was sent, because devNumbered takes a missing order as its cue to
        // number the field.
        if (field.contains("sort_order")) {
            read["sort_order"] = field.value("sort_order").toString().toInt();
        }
        fields.append(read);
    }
    return fields;
}

// Same conversion for reasons: the flag is true for "1" and false for anything else, including a
// missing one.
QJsonArray devReadReasons(const QJsonArray& written) {
    QJsonArray reasons;
    for (const QJsonValue& value : written) {
        const QJsonObject reason = value.toObject();
        reasons.append(QJsonObject{
            {"label", reason.value("label").toString()},
            {"is_purchase_request", reason.value("is_purchase_request").toString() == "1"}});
    }
    return reasons;
}

// The detail a saved form becomes.
QJsonObject devDetailFromForm(const QJsonObject& form, const QString& id) {
    // The first audience alone decides whether the template is external. With no audiences, at(0)
    // is undefined and the comparison is false.
    const bool external =
        devListOf(form, "audiences").at(0).toObject().value("audience_type").toString() ==
        QLatin1String("everyone");
    QJsonArray steps;
    const QJsonArray written = devListOf(form, "steps");
    // Steps are numbered by their place in the form; a step number sent with them is not read.
    for (qsizetype i = 0; i < written.size(); ++i) {
        const QJsonObject step = written.at(i).toObject();
        const bool expense = step.value("origin").toString() == QLatin1String("expense");
        QJsonObject stored =
            expense ? devExpenseStep(int(i) + 1)
                    : devStep(int(i) + 1, devReadActors(devListOf(step, "actors")), {}, {});
        // Replaces the helper's "step-1" with an id that contains the template's, such as
        // "tpl-2-n1-step-1", so steps of different saved templates do not share ids.
        stored["id"] = id + QStringLiteral("-step-") + QString::number(i + 1);
        // An expense step keeps the empty reason lists from devExpenseStep, whatever the form
        // sent.
        if (!expense) {
            stored["approve_options"] = devReadReasons(devListOf(step, "approve_options"));
            stored["reject_options"] = devReadReasons(devListOf(step, "reject_options"));
        }
        stored["fields"] = devReadFields(devListOf(step, "fields"));
        stored["task_assign"] = step.value("task_assign").toString() == QLatin1String("1");
        // The fallback "all" applies when the key is missing; a value sent empty stays empty.
        stored["task_assignee_mode"] = step.value("task_assignee_mode").toString("all");
        stored["task_assignees"] = devReadActors(devListOf(step, "task_assignees"));
        steps.append(stored);
    }
    const QString kind = form.value("kind").toString();
    // A template that is not external starts without audiences, and the audiences route fills them
    // in. The template's own reason lists stay empty because reasons are read from the steps.
    return {{"id", id},
            {"name", form.value("name").toString()},
            {"code", form.value("code").toString()},
            {"kind", kind},
            {"is_system", false},
            {"is_external", external},
            {"audiences", external ? QJsonArray{devAudience("everyone")} : QJsonArray()},
            {"assignees", devReadActors(devListOf(form, "assignees"))},
            {"assignee_mode", form.value("assignee_mode").toString("none")},
            {"approve_options", QJsonArray()},
            {"reject_options", QJsonArray()},
            {"fields", devNumbered(devReadFields(devListOf(form, "fields")))},
            {"steps", steps}};
}

// Why a written template may not be saved, as the server's template error keys: a name, an
// approver on every step that is not an expense step and, on a request form, an approve
// reason there.
std::optional<QString> devRefusalOf(const QJsonObject& form) {
    // Checks run in a fixed order and the first failure is the one reported. A name of spaces
    // alone is refused, though an accepted name is stored untrimmed.
    if (form.value("name").toString().trimmed().isEmpty()) {
        return QStringLiteral("work_request_template_name_required");
    }
    // Whatever is not "support" counts as a request form, a missing kind included.
    const bool request = form.value("kind").toString() != QLatin1String("support");
    // A form without steps passes this loop; devListed then keeps the template out of usable_only
    // lists.
    for (const QJsonValue& value : devListOf(form, "steps")) {
        const QJsonObject step = value.toObject();
        if (step.value("origin").toString() == QLatin1String("expense")) {
            continue;
        }
        // Tested before the reasons, so a step lacking both is reported for its actors.
        if (devListOf(step, "actors").isEmpty()) {
            return QStringLiteral("work_request_template_step_actors_required");
        }
        if (request && devListOf(step, "approve_options").isEmpty()) {
            return QStringLiteral("work_request_template_approve_options_required");
        }
    }
    return std::nullopt;
}

// Holds the templates of the companies for as long as the backend runs. It keeps references to the
// accounts and chats and does not own them, so both must outlive it.
class DevTemplateWorld {
public:
    DevTemplateWorld(DevAccounts& accounts, DevChatWorld& chats)
        : accounts_(accounts), chats_(chats) {}

    // The templates of the signed-in user's current company (seeded on first use), or null
    // with the refusal in `failure`.
    QList<DevTemplate>* templatesFor(const FakeHttpRequest& request, FakeHttpReply* failure,
                                     QString* companyId = nullptr) {
        // The order matters: the user has to be known before the membership can be looked up, and
        // the membership before a list is chosen. Callers must test the result for null and send
        // back `failure` if it is.
        DevAccounts::User* user = accounts_.signedInUser(request);
        if (!user) {
            *failure = DevAccounts::unauthenticated();
            return nullptr;
        }
        const DevAccounts::Membership* m = accounts_.membership(user->id, user->currentCompanyId);
        // A membership still pending is treated like none.
        if (!m || m->pending) {
            *failure = DevAccounts::error(403, QStringLiteral("No current company."));
            return nullptr;
        }
        // Filled in on success only, so a caller must not use it after a null result.
        if (companyId) {
            *companyId = user->currentCompanyId;
        }
        // Seeding happens once per company. Later requests find the same list, with the templates
        // created, archived or restored since then.
        auto found = byCompany_.find(user->currentCompanyId);
        if (found == byCompany_.end()) {
            found =
                byCompany_.insert(user->currentCompanyId, devSeedTemplates(user->currentCompanyId));
        }
        // Points into the store, so what a handler changes through it is kept.
        return &found.value();
    }

    // The people of the company who can act on a template: its users, their colleagues and
    // the seeded position and department holders.
    QMap<QString, QString> roster(const QString& companyId) const {
        // These four are known in each company, since the seeds name them as actors. The loops
        // below insert by id, so a user's own name replaces the one here and a colleague's name
        // replaces both.
        QMap<QString, QString> names{{"105", "Khin Thida Win"},
                                     {"106", "Ye Yint Aung"},
                                     {"107", "Joanna Myint"},
                                     {"108", "Phyo Wai Lin"}};
        for (const DevAccounts::User& user : accounts_.users()) {
            if (accounts_.membership(user.id, companyId)) {
                names.insert(user.id, user.name);
            }
        }
        for (const DevChatWorld::Person& person : chats_.colleaguesOf(companyId)) {
            names.insert(person.id, person.name);
        }
        return names;
    }

    // One counter serves all companies and only grows, so ids are not reused. The "n" keeps them
    // apart from the seeds: company "2" has "tpl-2-1" from the seeds and "tpl-2-n1" as a first
    // created template.
    QString nextId(const QString& companyId) {
        return QStringLiteral("tpl-") + companyId + QStringLiteral("-n") +
               QString::number(++created_);
    }

private:
    DevAccounts& accounts_;
    DevChatWorld& chats_;
    // Keyed by company id; a company has no entry until templatesFor is first asked for it.
    QMap<QString, QList<DevTemplate>> byCompany_;
    int created_ = 0;
};

// Returns a pointer into the list, or null when the id is not there. The pointer must not be used
// after templates are added to the list, which may move them.
DevTemplate* devFind(QList<DevTemplate>& templates, const QString& id) {
    for (DevTemplate& t : templates) {
        if (t.detail.value("id").toString() == id) {
            return &t;
        }
    }
    return nullptr;
}

// Decides whether a template belongs in the list. The filters are joined with "and", and a
// parameter that is missing or blank does not filter, except that a missing status hides the
// archived templates.
bool devListed(const DevTemplate& t, const QUrlQuery& query) {
    const auto value = [&query](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded).trimmed();
    };
    const QString search = value("search");
    if (!search.isEmpty() &&
        !t.detail.value("name").toString().contains(search, Qt::CaseInsensitive)) {
        return false;
    }
    const QString kind = value("kind");
    if (!kind.isEmpty() && t.detail.value("kind").toString() != kind) {
        return false;
    }
    const QString audience = value("audience_type");
    if (!audience.isEmpty()) {
        const QStringList types = devAudienceTypes(t);
        // Whoever filters for external clients also gets templates open to everyone.
        const bool matches =
            types.contains(audience) ||
            (audience == QLatin1String("external") && types.contains(QStringLiteral("everyone")));
        if (!matches) {
            return false;
        }
    }
    const bool archived = t.status == QLatin1String("archived");
    // Both sides must agree: status=archived lists just the archived ones, and any other value, or
    // none, lists the rest. No value returns both.
    if ((value("status") == QLatin1String("archived")) != archived) {
        return false;
    }
    const QString external = value("external");
    // "1" asks for external templates, and any other non-empty value for those that are not.
    if (!external.isEmpty() &&
        t.detail.value("is_external").toBool() != (external == QLatin1String("1"))) {
        return false;
    }
    // Usable means not archived and with at least one step. Together with status=archived this
    // leaves nothing.
    if (value("usable_only") == QLatin1String("1") &&
        (archived || t.detail.value("steps").toArray().isEmpty())) {
        return false;
    }
    return true;
}

// Describes one person for the preview. The position is a single name and the departments are a
// list, as a person can be in several.
QJsonObject devCandidate(const QString& id, const QMap<QString, QString>& roster) {
    QString position;
    for (auto it = devTemplatePositions().cbegin(); it != devTemplatePositions().cend(); ++it) {
        // The search does not stop at a match, so a person added to two positions would be shown
        // with the one later in key order.
        if (it->second.contains(id)) {
            position = it->first;
        }
    }
    QJsonArray departments;
    for (auto it = devTemplateDepartments().cbegin(); it != devTemplateDepartments().cend(); ++it) {
        if (it->second.contains(id)) {
            departments.append(QJsonObject{{"id", it.key()}, {"name", it->first}});
        }
    }
    // A person the roster does not know still gets a name, such as "Member 201", and one without a
    // position gets null instead of an empty string.
    return {{"id", id},
            {"name", roster.value(id, QStringLiteral("Member ") + id)},
            {"profile", QJsonValue::Null},
            {"position", position.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(position)},
            {"departments", departments}};
}

// Works out who could act on each step by turning its actors into people. Manual steps get
// candidates and expense steps get tiers; the unused list is sent empty.
QJsonArray devPreview(const DevTemplate& t, const QMap<QString, QString>& roster) {
    QJsonArray steps;
    const QJsonArray stored = t.detail.value("steps").toArray();
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QJsonObject step = stored.at(i).toObject();
        const bool expense = step.value("origin").toString() == QLatin1String("expense");
        QStringList ids;
        for (const QJsonValue& value : step.value("actors").toArray()) {
            const QJsonObject actor = value.toObject();
            const QString source = actor.value("source").toString();
            const QString ref = actor.value("ref_id").toString();
            // A source other than "user" and "position" is looked up as a department. An id
            // missing from the table gives no holders, so that actor adds nobody.
            const QStringList holders = source == QLatin1String("user") ? QStringList{ref}
                                        : source == QLatin1String("position")
                                            ? devTemplatePositions().value(ref).second
                                            : devTemplateDepartments().value(ref).second;
            for (const QString& id : holders) {
                // Keeps the first appearance. In the laptop's first step the user "106" comes
                // first, then dep-1 adds "105" and its "106" is skipped, which gives 106, 105.
                if (!ids.contains(id)) {
                    ids.append(id);
                }
            }
        }
        QJsonArray candidates;
        for (const QString& id : ids) {
            candidates.append(devCandidate(id, roster));
        }
        QJsonArray tiers;
        // The tiers are fixed and do not depend on the step's own limit, so the committee's limit
        // of 1500000.50 shows the same two amounts. The step marked dev_no_tiers gets an empty
        // list.
        if (expense && !step.value("dev_no_tiers").toBool()) {
            tiers = QJsonArray{
                QJsonObject{{"role_id", "2"},
                            {"role_name", "Manager"},
                            {"amount", "500000"},
                            {"candidates", QJsonArray{devCandidate("106", roster)}}},
                QJsonObject{{"role_id", "6"},
                            {"role_name", "Accountant"},
                            {"amount", "5000000"},
                            {"candidates",
                             QJsonArray{devCandidate("105", roster), devCandidate("107", roster)}}},
            };
        }
        // The number is the place in the list, not the stored step_no.
        steps.append(QJsonObject{{"step_no", int(i) + 1},
                                 {"approver_mode", expense ? "expense" : "manual"},
                                 {"candidates", candidates},
                                 {"expense_tiers", tiers}});
    }
    return steps;
}

} // namespace

void seedTemplate(FakeBackend& backend) {
    // The handlers copy this pointer, so the world lives on after this function returns and they
    // all see the same lists.
    auto world =
        std::make_shared<DevTemplateWorld>(DevAccounts::of(backend), DevChatWorld::of(backend));
    const QString collection = QStringLiteral("/work-request-templates");

    backend.on("GET", collection, [world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        QList<DevTemplate>* templates = world->templatesFor(request, &failure);
        if (!templates) {
            return failure;
        }
        // The ticket form's picker asks for the usable ones and reads their layout, expense
        // step and creation time (the system template has none).
        const bool usable =
            request.query.queryItemValue(QStringLiteral("usable_only")) == QLatin1String("1");
        // Rows keep the order of the store, where created templates stand in front of the seeds.
        QJsonArray rows;
        for (const DevTemplate& t : *templates) {
            if (devListed(t, request.query)) {
                QJsonObject row = devTemplateRow(t);
                if (usable) {
                    // For a template without a layout the value is undefined, so the row gets no
                    // such key.
                    row.insert("layout", t.detail.value("layout"));
                    row.insert("has_expense_step", devHasExpenseStep(t));
                    if (t.detail.value("is_system").toBool()) {
                        row.remove("created_at");
                    }
                }
                rows.append(row);
            }
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });

    backend.on(
        "GET", collection + QStringLiteral("/{id}"), [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            QList<DevTemplate>* templates = world->templatesFor(request, &failure);
            if (!templates) {
                return failure;
            }
            // Just the current company's list is searched, so the id of another company's template
            // is a 404 here.
            const DevTemplate* t = devFind(*templates, request.param(QStringLiteral("id")));
            if (!t) {
                return DevAccounts::error(404, QStringLiteral("work_request_template_not_found"));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", devTemplateDetail(*t)}});
        });

    // After "/{id}", so that "external" is not taken for an id.
    backend.on("GET", collection + QStringLiteral("/external"),
               [world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   // Called for its check of the user and the membership; the list itself is not
                   // needed, as the reply is the same for every company.
                   if (!world->templatesFor(request, &failure)) {
                       return failure;
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", devExternalTemplates()}});
               });

    backend.on("POST", collection, [world](const FakeHttpRequest& request) {
        FakeHttpReply failure;
        QString companyId;
        QList<DevTemplate>* templates = world->templatesFor(request, &failure, &companyId);
        if (!templates) {
            return failure;
        }
        const QJsonObject form = devFormTree(request);
        // Refused before nextId is called, so a rejected form uses up no number and leaves the
        // store as it was.
        if (const std::optional<QString> refusal = devRefusalOf(form)) {
            return DevAccounts::error(422, *refusal);
        }
        DevTemplate created;
        created.detail = devDetailFromForm(form, world->nextId(companyId));
        // The milliseconds are followed by three fixed zeros, which gives six decimals like the
        // seeds' times.
        created.createdAt =
            QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
        // Goes to the front so that the newest is listed first. The list takes a copy, and
        // `created` stays usable for the log line and the reply.
        templates->prepend(created);
        printLine(QStringLiteral("TEMPLATE created %1 \"%2\" (%3, %4 steps)")
                      .arg(created.detail.value("id").toString(),
                           created.detail.value("name").toString(),
                           created.detail.value("kind").toString())
                      .arg(created.detail.value("steps").toArray().size()));
        return FakeHttpReply::json(201, QJsonObject{{"data", devTemplateRow(created)}});
    });

    // Registers two routes with one handler body. The word is captured by value, so each handler
    // keeps its own after the loop has moved on.
    for (const char* action : {"archive", "restore"}) {
        const QString word = QString::fromLatin1(action);
        backend.on(
            "POST", collection + QStringLiteral("/{id}/") + word,
            [world, word](const FakeHttpRequest& request) {
                FakeHttpReply failure;
                QList<DevTemplate>* templates = world->templatesFor(request, &failure);
                if (!templates) {
                    return failure;
                }
                DevTemplate* t = devFind(*templates, request.param(QStringLiteral("id")));
                if (!t) {
                    return DevAccounts::error(404,
                                              QStringLiteral("work_request_template_not_found"));
                }
                // Comes after the search, so an unknown id is a 404 and a system template a 422.
                if (t->detail.value("is_system").toBool()) {
                    return DevAccounts::error(422, QStringLiteral("work_request_template_system"));
                }
                // The present status is not looked at: archiving an archived template succeeds and
                // changes nothing.
                t->status = word == QLatin1String("archive") ? QStringLiteral("archived")
                                                             : QStringLiteral("active");
                printLine(QStringLiteral("TEMPLATE %1 %2 \"%3\"")
                              .arg(word == QLatin1String("archive") ? QStringLiteral("archived")
                                                                    : QStringLiteral("restored"),
                                   t->detail.value("id").toString(),
                                   t->detail.value("name").toString()));
                return FakeHttpReply::json(200, QJsonObject{{"data", devTemplateRow(*t)}});
            });
    }

    backend.on("POST", collection + QStringLiteral("/{id}/audiences"),
               [world](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   QList<DevTemplate>* templates = world->templatesFor(request, &failure);
                   if (!templates) {
                       return failure;
                   }
                   DevTemplate* t = devFind(*templates, request.param(QStringLiteral("id")));
                   if (!t) {
                       return DevAccounts::error(404,
                                                 QStringLiteral("work_request_template_not_found"));
                   }
                   // The new list replaces the old one as a whole, so a form without audiences
                   // clears it.
                   QJsonArray audiences;
                   for (const QJsonValue& value : devListOf(devFormTree(request), "audiences")) {
                       const QJsonObject written = value.toObject();
                       // Takes the type and the id but no name, so audiences written here are
                       // stored without one.
                       audiences.append(devAudience(written.value("audience_type").toString(),
                                                    written.value("audience_id").toString()));
                   }
                   t->detail["audiences"] = audiences;
                   printLine(QStringLiteral("TEMPLATE audiences %1: %2 entries")
                                 .arg(t->detail.value("id").toString())
                                 .arg(audiences.size()));
                   return FakeHttpReply::json(200, QJsonObject{{"data", devTemplateRow(*t)}});
               });

    backend.on(
        "GET", collection + QStringLiteral("/{id}/actor-preview"),
        [world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            QString companyId;
            // The company id is needed as well, for the roster that gives the candidates their
            // names.
            QList<DevTemplate>* templates = world->templatesFor(request, &failure, &companyId);
            if (!templates) {
                return failure;
            }
            const DevTemplate* t = devFind(*templates, request.param(QStringLiteral("id")));
            if (!t) {
                return DevAccounts::error(404, QStringLiteral("work_request_template_not_found"));
            }
            // The roster is built for each request, so the names follow the accounts and
            // colleagues as they are now.
            return FakeHttpReply::json(
                200, QJsonObject{{"data", devPreview(*t, world->roster(companyId))}});
        });
}
