/*
 * Answers the expense approver endpoints of the fake backend from data held in memory. The seeding
 * function builds one shared world, and the route handlers keep it alive by capturing a shared
 * pointer to it. A company request first resolves the signed-in user to that user's company, then
 * reads or changes its cards and change log, and turns the result into JSON through the small
 * helpers at the top. Create and update parse the same form and pass the same refusal check before
 * anything is stored, and the log is written only after the card. A switch in the world decides
 * whether updates, archiving and restoring demand an answer about pending tickets first.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <memory>

// The expense approver cards of Shwe Pyi (company 1, the company with the PBX): eight
// positions, position and person cards from 100,000 to 5,000,000 Ks (two of equal amount in
// different sort orders, one for all departments), two archived cards and a change log per
// subject. Other companies start without cards. Writes read the multipart form; whether
// tickets are in progress (`requires_confirmation`) is switched over loopback with
// `POST /debug/expense-approvers {"requires_confirmation":true}`. Every write prints one
// "EXPENSE …" line.
namespace {

// One selectable subject, either a position or a person. Positions leave the email empty, and the
// JSON then has no email key.
struct DevExpenseOption {
    QString id;
    QString name;
    QString email;
};

// One approval limit with the subjects and departments it covers. The seed list fills the fields
// by position, so their order here must match the order of values there.
struct DevExpenseCard {
    QString id;
    QString subjectType; // "position" or "person"
    QStringList subjectIds;
    // An empty list stands for all departments, as on exp-1.
    QStringList departmentIds;
    qint64 amount = 0;
    // Ranks cards of equal amount, lower first. Create assigns it and update keeps it.
    qint64 sortOrder = 0;
    // Either "active" or "archived". The default lets seeded and newly created cards leave it out.
    QString status = QStringLiteral("active");
};

// One change of limit for one subject. A card with two subjects yields two entries, which is why
// the subject is stored here and not the card.
struct DevExpenseLogEntry {
    QString id;
    QString subjectId;
    // No value means the subject had no earlier limit, as when its card is created. It becomes a
    // JSON null, which keeps it apart from a limit of 0.
    std::optional<qint64> previous;
    std::optional<qint64> updated;
    // True when the change was also applied to pending tickets. The JSON then says "recompute",
    // otherwise "none".
    bool inFlight = false;
    QString createdAt; // empty: no time
};

const QList<DevExpenseOption>& devExpensePositions() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<DevExpenseOption> positions = {
        {"pos-1", "Managing Director", {}},  {"pos-2", "General Manager", {}},
        {"pos-3", "Finance Manager", {}},    {"pos-4", "Sales Manager", {}},
        {"pos-5", "Operations Manager", {}}, {"pos-6", "Accountant", {}},
        {"pos-7", "Team Lead", {}},          {"pos-8", "Procurement Officer", {}},
    };
    return positions;
}

// Roster members of company 1 (see seed_member.cpp).
const QList<DevExpenseOption>& devExpensePersons() {
    static const QList<DevExpenseOption> persons = {
        {"105", "Khin Thida Win", "khinthida@shwepyitrading.com.mm"},
        {"106", "Ye Yint Aung", "yeyint@shwepyitrading.com.mm"},
        {"107", "Joanna Myint", "joanna@shwepyitrading.com.mm"},
        {"108", "Phyo Wai Lin", "phyowai@shwepyitrading.com.mm"},
    };
    return persons;
}

// Department names of company 1 (see seed_organization.cpp).
QString devExpenseDepartmentName(const QString& id) {
    static const QHash<QString, QString> names = {
        {"d1", "Head Office"}, {"d2", "Sales & Marketing"}, {"d3", "Operations"},
        {"d4", "Finance"},     {"d5", "Retail Sales"},      {"d6", "Digital Marketing"},
        {"d7", "Warehouse"},   {"d8", "Logistics"},         {"d9", "Accounts Payable"},
        {"d10", "Audit"},      {"d11", "Research Lab"},     {"d12", "Shared Services"},
        {"d13", "Pilot Team"},
    };
    // An unknown id comes back as its own name, so a card with such a department still has
    // something to show.
    return names.value(id, id);
}

// Finds a subject within the list of its type. Only "person" selects the persons; any other type
// is looked up among the positions. So "105" is found as a person but gives no value as a
// position, which the refusal check relies on to reject a subject sent with the wrong type.
std::optional<DevExpenseOption> devExpenseSubject(const QString& type, const QString& id) {
    const QList<DevExpenseOption>& options =
        type == QLatin1String("person") ? devExpensePersons() : devExpensePositions();
    for (const DevExpenseOption& option : options) {
        if (option.id == id) {
            return option;
        }
    }
    return std::nullopt;
}

QJsonObject devExpenseOptionJson(const DevExpenseOption& option) {
    QJsonObject json{{"id", option.id}, {"name", option.name}};
    if (!option.email.isEmpty()) {
        json.insert("email", option.email);
    }
    return json;
}

// Expands the stored ids into objects with names. A subject that its type's list does not hold is
// left out of the array, while an unknown department stays in with its id as its name.
QJsonObject devExpenseCardJson(const DevExpenseCard& card) {
    QJsonArray subjects;
    for (const QString& id : card.subjectIds) {
        if (const auto subject = devExpenseSubject(card.subjectType, id)) {
            subjects.append(devExpenseOptionJson(*subject));
        }
    }
    QJsonArray departments;
    for (const QString& id : card.departmentIds) {
        departments.append(QJsonObject{{"id", id}, {"name", devExpenseDepartmentName(id)}});
    }
    return {{"id", card.id},         {"subject_type", card.subjectType},
            {"subjects", subjects},  {"departments", departments},
            {"amount", card.amount}, {"sort_order", card.sortOrder},
            {"status", card.status}};
}

// Seeds the starting cards in the field order of the struct; a row that stops after the sort order
// is active. The ids stay below 100, where the world's counter starts, so created cards cannot
// clash with them. pos-5 is on no card.
QList<DevExpenseCard> devSeedExpenseCards() {
    return {
        {"exp-1", "position", {"pos-1"}, {}, 5000000, 1},
        {"exp-2", "position", {"pos-2", "pos-3"}, {"d1", "d4"}, 2000000, 1},
        {"exp-3", "person", {"105", "106"}, {"d2", "d5"}, 1000000, 1},
        {"exp-4", "position", {"pos-4"}, {"d2"}, 1000000, 2},
        {"exp-5", "person", {"107"}, {"d3", "d7", "d8"}, 500000, 1},
        {"exp-6", "position", {"pos-7", "pos-6"}, {"d4", "d9"}, 100000, 1},
        {"exp-7", "position", {"pos-8"}, {"d3"}, 300000, 1, "archived"},
        {"exp-8", "person", {"108"}, {"d11"}, 250000, 1, "archived"},
    };
}

// Seeds the history. The latest updated amount of a subject equals the amount on its card, for
// example 5,000,000 for pos-1, so keep both lists in step when changing one. log-4 and log-7 have
// no time, and pos-7, pos-8 and 108 have no entries, which gives an empty history to show.
QList<DevExpenseLogEntry> devSeedExpenseLog() {
    return {
        {"log-1", "pos-1", 3000000, 5000000, true, "2026-02-14T09:30:00.000000Z"},
        {"log-2", "pos-1", std::nullopt, 3000000, false, "2025-11-02T04:15:00.000000Z"},
        {"log-3", "pos-2", 1500000, 2000000, false, "2026-01-20T07:45:00.000000Z"},
        {"log-4", "pos-3", std::nullopt, 2000000, false, {}},
        {"log-5", "105", 800000, 1000000, true, "2026-03-01T02:00:00.000000Z"},
        {"log-6", "106", std::nullopt, 1000000, false, "2026-03-01T02:00:00.000000Z"},
        {"log-7", "pos-4", 750000, 1000000, false, {}},
        {"log-8", "107", 400000, 500000, true, "2025-12-24T10:10:00.000000Z"},
        {"log-9", "pos-6", std::nullopt, 100000, false, "2025-10-05T03:00:00.000000Z"},
    };
}

struct DevExpenseCompany {
    QList<DevExpenseCard> cards;
    QList<DevExpenseLogEntry> log;
};

// The state behind all routes here. The confirmation switch and the id counter are shared by every
// company, while cards and logs are kept apart by company id.
struct DevExpenseWorld {
    QHash<QString, DevExpenseCompany> byCompany;
    bool requiresConfirmation = false;
    // Numbers both cards and log entries. Creating a first card with one subject takes 100 for
    // "exp-100" and then 101 for "log-101".
    int nextId = 100;
};

// Needs the subject's type from the caller, because an entry holds only the id. With a type whose
// list lacks the id, the label falls back to the bare id.
QJsonObject devExpenseLogJson(const DevExpenseLogEntry& entry, const QString& subjectType) {
    const auto subject = devExpenseSubject(subjectType, entry.subjectId);
    // Writes a missing amount as an explicit null, so the key is present in every entry.
    const auto amount = [](const std::optional<qint64>& value) {
        return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
    };
    return {{"id", entry.id},
            {"approver_ref_id", entry.subjectId},
            {"subject_label", subject ? subject->name : entry.subjectId},
            {"previous_amount", amount(entry.previous)},
            {"updated_amount", amount(entry.updated)},
            {"affects_in_flight", entry.inFlight},
            {"applied_to_pending", entry.inFlight ? "recompute" : "none"},
            {"save_id", QJsonValue::Null},
            {"editor_name", "Aung Min Thu"},
            {"affected_codes", QJsonArray()},
            {"created_at", entry.createdAt.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                     : QJsonValue(entry.createdAt)}};
}

// The card a create or update wrote, or the refusal.
struct DevExpenseForm {
    DevExpenseCard card;
    QString applyToPending;
};

// Collects the fields that create, update, archive and restore read. Parts with other names are
// skipped and missing ones leave the defaults. The id, sort order and status of the card do not
// come from the form, so callers have to set them or accept the defaults.
DevExpenseForm devExpenseFormOf(const FakeHttpRequest& request) {
    DevExpenseForm form;
    for (const FakeHttpPart& part : request.multipartParts()) {
        const QString value = QString::fromUtf8(part.body);
        if (part.name == QLatin1String("subject_type")) {
            form.card.subjectType = value;
        } else if (part.name == QLatin1String("amount")) {
            // Text that is not a whole number gives 0 here, with no error.
            form.card.amount = value.toLongLong();
        } else if (part.name.startsWith(QLatin1String("ref_ids["))) {
            // Matches on the prefix, so "ref_ids[0]" and "ref_ids[1]" both land here. The number
            // in the brackets is not read; the ids keep the order in which the parts arrive.
            form.card.subjectIds.append(value);
        } else if (part.name.startsWith(QLatin1String("department_ids["))) {
            form.card.departmentIds.append(value);
        } else if (part.name == QLatin1String("apply_to_pending")) {
            form.applyToPending = value;
        }
    }
    return form;
}

// Drops order and repeats, so two id lists can be compared by content alone.
QSet<QString> devExpenseSet(const QStringList& ids) {
    return QSet<QString>(ids.begin(), ids.end());
}

// The current time in UTC with three decimals and a trailing Z, such as 2026-03-01T02:00:00.000Z.
// The seeded times carry six decimals, so a reader of the log meets both forms.
QString devExpenseNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

} // namespace

// Registers the routes on the backend. The handlers run long after this function has returned, so
// they hold the world by shared pointer; the accounts object is held by reference and has to
// outlive them.
void seedExpenseApprover(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    auto world = std::make_shared<DevExpenseWorld>();
    world->byCompany.insert(QStringLiteral("1"), {devSeedExpenseCards(), devSeedExpenseLog()});

    // The common first step of the company routes. It returns null and fills the failure reply
    // when nobody is signed in, and the caller must then return that reply. Otherwise the reply
    // stays untouched.
    const auto companyOf = [&accounts, world](const FakeHttpRequest& request,
                                              FakeHttpReply* failure) -> DevExpenseCompany* {
        DevAccounts::User* user = accounts.signedInUser(request);
        if (!user) {
            *failure = DevAccounts::unauthenticated();
            return nullptr;
        }
        // Indexing creates an empty company on first use, which is how other companies start
        // without cards. The pointer leads into the hash, and a later insertion can move its
        // contents, so use it within the request and do not store it.
        return &world->byCompany[user->currentCompanyId];
    };
    // Works out the type that a log entry does not store. The first card listing the id decides,
    // archived cards included; failing that, the persons list does, and what remains counts as a
    // position. So "107" is a person through exp-5, and pos-5, which is on no seeded card, ends up
    // as a position.
    const auto typeOfSubject = [](const DevExpenseCompany& company, const QString& id) {
        for (const DevExpenseCard& card : company.cards) {
            if (card.subjectIds.contains(id)) {
                return card.subjectType;
            }
        }
        return devExpenseSubject(QStringLiteral("person"), id) ? QStringLiteral("person")
                                                               : QStringLiteral("position");
    };

    backend.on(
        "GET", QStringLiteral("/expense-approvers"), [companyOf](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            DevExpenseCompany* company = companyOf(request, &failure);
            if (!company) {
                return failure;
            }
            // Without a status only active cards are listed; exp-7 and exp-8 appear with
            // status=archived.
            const QString status = request.query.queryItemValue("status").isEmpty()
                                       ? QStringLiteral("active")
                                       : request.query.queryItemValue("status");
            // Full decoding turns %26 into "&", so a search for "Sales & Marketing" can match.
            // Trimming makes a search of spaces count as none.
            const QString search =
                request.query.queryItemValue("search", QUrl::FullyDecoded).trimmed();
            const QString approver = request.query.queryItemValue("approver_ref_id");
            QList<DevExpenseCard> shown;
            for (const DevExpenseCard& card : company->cards) {
                if (card.status != status ||
                    (!approver.isEmpty() && !card.subjectIds.contains(approver))) {
                    continue;
                }
                if (!search.isEmpty()) {
                    // Matches a subject's or a department's name.
                    QStringList names;
                    for (const QString& id : card.subjectIds) {
                        if (const auto subject = devExpenseSubject(card.subjectType, id)) {
                            names << subject->name;
                        }
                    }
                    for (const QString& id : card.departmentIds) {
                        names << devExpenseDepartmentName(id);
                    }
                    // The line break between names keeps a one-line search from matching across
                    // the end of one name and the start of the next. A card for all departments
                    // has no department names here, so searching "finance" does not find exp-1.
                    if (!names.join(QLatin1Char('\n')).contains(search, Qt::CaseInsensitive)) {
                        continue;
                    }
                }
                shown.append(card);
            }
            // Highest amount first, then the lower sort order, and full ties keep their stored
            // order. The seeded active cards come out as exp-1, exp-2, exp-3, exp-4, exp-5, exp-6;
            // exp-3 and exp-4 both have 1,000,000 and are told apart by sort orders 1 and 2.
            std::stable_sort(
                shown.begin(), shown.end(), [](const DevExpenseCard& a, const DevExpenseCard& b) {
                    return a.amount != b.amount ? a.amount > b.amount : a.sortOrder < b.sortOrder;
                });
            QJsonArray rows;
            for (const DevExpenseCard& card : shown) {
                rows.append(devExpenseCardJson(card));
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows}, {"mode", "ladder"}});
        });

    backend.on("GET", QStringLiteral("/expense-approvers/positions"),
               [companyOf](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   // Only the sign-in matters here, since the positions are the same for every
                   // company.
                   if (!companyOf(request, &failure)) {
                       return failure;
                   }
                   QJsonArray rows;
                   for (const DevExpenseOption& position : devExpensePositions()) {
                       rows.append(devExpenseOptionJson(position));
                   }
                   return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
               });

    backend.on(
        "GET", QStringLiteral("/expense-approvers/pending-impact"),
        [companyOf, world](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            if (!companyOf(request, &failure)) {
                return failure;
            }
            // The count follows the switch, not real tickets: 3 when confirmation is required and
            // 0 otherwise.
            return FakeHttpReply::json(
                200,
                QJsonObject{
                    {"data", QJsonObject{{"requires_confirmation", world->requiresConfirmation},
                                         {"pending_count", world->requiresConfirmation ? 3 : 0}}}});
        });

    backend.on(
        "GET", QStringLiteral("/work-request-change-logs"),
        [companyOf, typeOfSubject](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            DevExpenseCompany* company = companyOf(request, &failure);
            if (!company) {
                return failure;
            }
            const QString subject = request.query.queryItemValue("approver_ref_id");
            // A missing or unreadable per_page converts to 0 and is raised to 1, so at least one
            // matching entry can be returned.
            const int perPage = std::max(1, request.query.queryItemValue("per_page").toInt());
            QJsonArray rows;
            int total = 0;
            // Walks from the last entry to the first. Writes append to the log, so what they
            // recorded comes before the seeded entries.
            for (auto it = company->log.crbegin(); it != company->log.crend(); ++it) {
                if (it->subjectId != subject) {
                    continue;
                }
                // Counted before the page limit is applied, so the total covers all entries of the
                // subject. With per_page=1 and pos-1 in the seeded log, one row is returned and
                // the total is 2.
                ++total;
                if (rows.size() < perPage) {
                    rows.append(devExpenseLogJson(*it, typeOfSubject(*company, subject)));
                }
            }
            return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                        {"meta", QJsonObject{{"current_page", 1},
                                                                             {"per_page", perPage},
                                                                             {"total", total}}}});
        });

    // Checks a written card against the others; a refusal key, or empty when it may be saved.
    const auto refusalOf = [](const DevExpenseCompany& company, const DevExpenseCard& card) {
        // The checks run in order and the first that fails names the refusal. The subject list is
        // tested first because the loop below would let an empty one through.
        if (card.subjectIds.isEmpty()) {
            return QStringLiteral("expense_approver_subject_required");
        }
        for (const QString& id : card.subjectIds) {
            if (!devExpenseSubject(card.subjectType, id)) {
                return card.subjectType == QLatin1String("person")
                           ? QStringLiteral("expense_approver_person_not_found")
                           : QStringLiteral("expense_approver_role_not_found");
            }
        }
        // A duplicate is another active card with the same type, subjects and departments; the
        // amount plays no part. Since sets are compared, a position card for pos-6 and pos-7 in d9
        // and d4 clashes with exp-6, which lists them in the other order. Skipping the card's own
        // id lets an update keep its subjects.
        for (const DevExpenseCard& other : company.cards) {
            if (other.id != card.id && other.status == QLatin1String("active") &&
                other.subjectType == card.subjectType &&
                devExpenseSet(other.subjectIds) == devExpenseSet(card.subjectIds) &&
                devExpenseSet(other.departmentIds) == devExpenseSet(card.departmentIds)) {
                return QStringLiteral("expense_approver_subject_duplicated");
            }
        }
        return QString();
    };
    // Records a change of limit for each subject of a card.
    const auto logChange = [world](DevExpenseCompany& company, const DevExpenseCard& card,
                                   std::optional<qint64> previous, bool inFlight) {
        for (const QString& subject : card.subjectIds) {
            company.log.append({QStringLiteral("log-%1").arg(world->nextId++), subject, previous,
                                card.amount, inFlight, devExpenseNow()});
        }
    };

    backend.on("POST", QStringLiteral("/expense-approvers"),
               [companyOf, world, refusalOf, logChange](const FakeHttpRequest& request) {
                   FakeHttpReply failure;
                   DevExpenseCompany* company = companyOf(request, &failure);
                   if (!company) {
                       return failure;
                   }
                   DevExpenseCard card = devExpenseFormOf(request).card;
                   // The number is taken before the refusal check, so a refused create leaves a
                   // gap in the ids.
                   card.id = QStringLiteral("exp-%1").arg(world->nextId++);
                   qint64 sortOrder = 0;
                   for (const DevExpenseCard& other : company->cards) {
                       if (other.amount == card.amount) {
                           sortOrder = std::max(sortOrder, other.sortOrder);
                       }
                   }
                   // Places the card after those of the same amount, archived ones included. A new
                   // card of 1,000,000 gets 3 after exp-3 and exp-4, and an amount not used yet
                   // gets 1.
                   card.sortOrder = sortOrder + 1;
                   const QString refusal = refusalOf(*company, card);
                   if (!refusal.isEmpty()) {
                       printLine(QStringLiteral("EXPENSE create refused: ") + refusal);
                       return DevAccounts::error(422, refusal);
                   }
                   company->cards.append(card);
                   // No previous amount marks this as the first limit, and a new card is not
                   // recorded as affecting pending tickets.
                   logChange(*company, card, std::nullopt, false);
                   printLine(QStringLiteral("EXPENSE created %1 (%2, %3 Ks)")
                                 .arg(card.id, card.subjectType)
                                 .arg(card.amount));
                   return FakeHttpReply::json(201, QJsonObject{{"data", devExpenseCardJson(card)}});
               });

    backend.on(
        "POST", QStringLiteral("/expense-approvers/{id}"),
        [companyOf, world, refusalOf, logChange](const FakeHttpRequest& request) {
            FakeHttpReply failure;
            DevExpenseCompany* company = companyOf(request, &failure);
            if (!company) {
                return failure;
            }
            // Only the cards of the user's own company are searched, so an id that exists
            // elsewhere still gives 404.
            const auto found = std::find_if(
                company->cards.begin(), company->cards.end(),
                [&](const DevExpenseCard& card) { return card.id == request.param("id"); });
            if (found == company->cards.end()) {
                return DevAccounts::error(404, QStringLiteral("expense_approver_not_found"));
            }
            const DevExpenseForm form = devExpenseFormOf(request);
            // Asked before the new values are checked or stored, so the client can send the same
            // form again with apply_to_pending filled in. Any non-empty answer passes.
            if (world->requiresConfirmation && form.applyToPending.isEmpty()) {
                printLine(QStringLiteral("EXPENSE update %1 needs an answer").arg(found->id));
                return DevAccounts::error(
                    422, QStringLiteral("work_request_pending_impact_confirmation_required"));
            }
            // The form replaces subjects, departments and amount as a whole, so a list left out of
            // the request becomes empty. The next three lines carry over what the form does not
            // hold; without the id, the card would also be compared with its own stored copy.
            DevExpenseCard updated = form.card;
            updated.id = found->id;
            updated.sortOrder = found->sortOrder;
            updated.status = found->status;
            const QString refusal = refusalOf(*company, updated);
            if (!refusal.isEmpty()) {
                printLine(QStringLiteral("EXPENSE update refused: ") + refusal);
                return DevAccounts::error(422, refusal);
            }
            // Has to be read before the assignment below, which overwrites the stored card that
            // this amount comes from.
            const qint64 previous = found->amount;
            *found = updated;
            // Only a changed amount is logged; new subjects or departments alone leave no entry.
            // The log counts the change as affecting pending tickets only for the answer
            // "recompute".
            if (previous != updated.amount) {
                logChange(*company, updated, previous,
                          form.applyToPending == QLatin1String("recompute"));
            }
            printLine(QStringLiteral("EXPENSE updated %1 (%2 Ks, apply_to_pending %3)")
                          .arg(updated.id)
                          .arg(updated.amount)
                          .arg(form.applyToPending.isEmpty() ? QStringLiteral("-")
                                                             : form.applyToPending));
            return FakeHttpReply::json(201, QJsonObject{{"data", devExpenseCardJson(updated)}});
        });

    // Registers the archive and restore routes with one handler body. Each handler copies its own
    // flag, so it keeps its value after the loop ends.
    for (const bool archive : {true, false}) {
        backend.on(
            "POST",
            QStringLiteral("/expense-approvers/{id}/") +
                (archive ? QStringLiteral("archive") : QStringLiteral("restore")),
            [companyOf, world, archive](const FakeHttpRequest& request) {
                FakeHttpReply failure;
                DevExpenseCompany* company = companyOf(request, &failure);
                if (!company) {
                    return failure;
                }
                const auto found = std::find_if(
                    company->cards.begin(), company->cards.end(),
                    [&](const DevExpenseCard& card) { return card.id == request.param("id"); });
                if (found == company->cards.end()) {
                    return DevAccounts::error(404, QStringLiteral("expense_approver_not_found"));
                }
                const QString answer = devExpenseFormOf(request).applyToPending;
                // Comes before the status is set, so a request without the needed answer leaves
                // the card as it was.
                if (world->requiresConfirmation && answer.isEmpty()) {
                    return DevAccounts::error(
                        422, QStringLiteral("work_request_pending_impact_confirmation_required"));
                }
                // Only the status changes: the card keeps its place, amount and sort order, and
                // nothing goes into the change log. Repeating the request gives the same state.
                found->status = archive ? QStringLiteral("archived") : QStringLiteral("active");
                printLine(
                    QStringLiteral("EXPENSE %1 %2 (apply_to_pending %3)")
                        .arg(archive ? QStringLiteral("archived") : QStringLiteral("restored"),
                             found->id, answer.isEmpty() ? QStringLiteral("-") : answer));
                return FakeHttpReply::json(201, QJsonObject{{"data", devExpenseCardJson(*found)}});
            });
    }

    backend.on("POST", QStringLiteral("/debug/expense-approvers"),
               [world](const FakeHttpRequest& request) {
                   // Requests from another machine are turned away before the switch is touched.
                   if (!request.peerAddress.isLoopback()) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
                   }
                   // A missing key or a value that is not a JSON boolean reads as false, so an
                   // empty object turns the switch off. The new value applies to every company
                   // from the next request on.
                   world->requiresConfirmation =
                       request.jsonObject().value(QStringLiteral("requires_confirmation")).toBool();
                   printLine(QStringLiteral("EXPENSE tickets in progress: ") +
                             (world->requiresConfirmation ? QStringLiteral("yes, updates ask")
                                                          : QStringLiteral("none")));
                   return FakeHttpReply::json(
                       200, QJsonObject{{"requires_confirmation", world->requiresConfirmation}});
               });
}
