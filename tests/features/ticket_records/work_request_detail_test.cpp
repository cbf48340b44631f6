/*
 * Checks how the JSON of one ticket becomes a WorkRequestDetail and which actions that entity then
 * allows. The reading tests start from detail.json, convert it with toEntity() and compare the
 * parts; the failure tests first change a copy of the JSON and expect JsonShapeError or an empty
 * value. The tests of the rules and of answers mostly build their entities by hand, so that one
 * condition can change at a time.
 */
#include "ticket_records_fixture.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/data/models/request_ticket_field_model.h"
#include "features/request_ticket/data/models/work_request_detail_model.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Each caller gets an object of its own and may change it freely. toObject() turns a root that is
// no object into an empty one.
QJsonObject detailJson() {
    return recordsFixture(QStringLiteral("detail.json")).toObject();
}

WorkRequestDetail detail() {
    return WorkRequestDetailModel(detailJson()).toEntity();
}

// Keeps order and duplicates, so comparing the result with a list checks the order of the people
// too.
QStringList idsOf(const QList<WorkRequestCandidate>& people) {
    QStringList ids;
    for (const WorkRequestCandidate& person : people) {
        ids.append(person.id);
    }
    return ids;
}

TEST(WorkRequestDetailModel, ReadsTheSubmittedFormNumberingEveryObject) {
    const WorkRequestDetail read = detail();
    using T = RequestTicketFieldType;
    // For the checkbox and the radio, the options expected here are the same texts as the answers
    // expected further down: A, B and C ticked for "accessories", B chosen for "colour".
    struct Row {
        const char* key;
        const char* id;
        T type;
        int sortOrder;
        QStringList options;
    } const rows[] = {
        {"accessories", "s-1", T::checkbox, 0, {"A", "B", "C"}},
        {"colour", "s-2", T::radio, 1, {"B"}},
        // The keyless object took number 2 (the bare 7 is no object and takes none).
        {"notes", "s-4", T::text, 3, {}},
        {"reason", "s-5", T::textarea, 4, {}},
        {"reason", "s-6", T::text, 5, {}},
        // An unknown type is text, which offers no options.
        {"model", "s-7", T::text, 6, {}},
    };
    // Has to stop the test on a mismatch: the loop runs over the fields read and uses the same
    // index on rows, so a seventh field would read past the table.
    ASSERT_EQ(read.fields.size(), std::size(rows));
    for (qsizetype i = 0; i < read.fields.size(); ++i) {
        const RequestTicketField& field = read.fields[i];
        // Traced by id, since the key "reason" belongs to two rows and would not tell which one
        // failed.
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(field.key, QLatin1String(rows[i].key));
        EXPECT_EQ(field.id, QLatin1String(rows[i].id));
        EXPECT_EQ(field.type, rows[i].type);
        EXPECT_EQ(field.sortOrder, rows[i].sortOrder);
        EXPECT_EQ(field.options, rows[i].options);
        EXPECT_FALSE(field.isRequired);
    }
    struct Answer {
        const char* key;
        const char* text;
        QStringList ticked;
        bool answered;
    } const answers[] = {
        {"accessories", "", {"A", "B", "C"}, true},
        {"colour", "B", {}, true},
        {"notes", "", {}, false},
        // The later object with the same key wins; spaces are kept.
        {"reason", "  Spaces kept  ", {}, true},
        {"model", "X1", {}, true},
        {"never-sent", "", {}, false},
    };
    // Six fields give five answers, because the two objects keyed "reason" share one entry.
    // "notes" has an entry although nothing was filled in.
    EXPECT_EQ(read.answers.size(), 5);
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.key);
        // A key the form never had gives a blank, unanswered RequestTicketAnswer instead of
        // failing, so a caller need not look the key up first.
        const RequestTicketAnswer got = read.answerFor(QLatin1String(answer.key));
        EXPECT_EQ(got.text, QLatin1String(answer.text));
        EXPECT_EQ(got.ticked, answer.ticked);
        EXPECT_EQ(got.isAnswered(), answer.answered);
    }
}

TEST(WorkRequestDetailModel, ReadsApprovalsWithTheirDecisions) {
    const WorkRequestDetail read = detail();
    // Stops here on a wrong count, as the three steps are indexed below. They are a decided step,
    // an undecided one and a skipped one.
    ASSERT_EQ(read.approvals.size(), 3);
    const WorkRequestApproval& first = read.approvals[0];
    EXPECT_EQ(first.id, "ap-1");
    EXPECT_EQ(first.stepNo, 1);
    EXPECT_EQ(first.verb, WorkRequestVerb::approve);
    EXPECT_EQ(first.approveOptions, QStringList({"Within budget", "Urgent need"}));
    EXPECT_EQ(first.rejectOptions, QStringList({"Over budget"}));
    // A purchase reason is one of the approve reasons named a second time: "Urgent need" stands in
    // both lists, while "Within budget" is an approve reason only.
    EXPECT_EQ(first.purchaseRequestOptions, QStringList({"Urgent need"}));
    EXPECT_EQ(first.approverName, QStringLiteral("Daw Mya"));
    EXPECT_EQ(first.optionLabel, QStringLiteral("Within budget"));
    EXPECT_EQ(first.remark, QStringLiteral("Fine"));
    ASSERT_TRUE(first.actedAt);
    EXPECT_EQ(first.actedAt->toUTC(), QDateTime(QDate(2026, 2, 11), QTime(10, 15), Qt::UTC));
    ASSERT_EQ(first.fields.size(), 1);
    // Compared as a whole, so a difference in any member that the equality covers shows up here,
    // including the required flag, which none of the submitted fields above has set.
    const RequestTicketField expectedField{
        "f-9", "cost_centre",   "Cost centre", RequestTicketFieldType::select, true,
        2,     {"CC-1", "CC-2"}};
    EXPECT_EQ(first.fields[0], expectedField);

    const WorkRequestApproval& second = read.approvals[1];
    EXPECT_EQ(second.verb, std::nullopt) << "\"approved\" is no verb: the step is undecided";
    EXPECT_TRUE(second.purchaseRequestOptions.isEmpty()) << "a list there is not the object";
    EXPECT_FALSE(second.actedAt);

    const WorkRequestApproval& third = read.approvals[2];
    EXPECT_TRUE(third.isSkipped);
    EXPECT_EQ(third.skipReason, QStringLiteral("Below the director's limit"));
    EXPECT_EQ(third.verb, std::nullopt);
}

TEST(WorkRequestDetailModel, ReadsThePanelPeopleAndSteps) {
    const WorkRequestDetail read = detail();
    const WorkRequestPanel& panel = read.panel;
    EXPECT_EQ(panel.currentStepNo, 2);
    EXPECT_TRUE(panel.isDirect);
    EXPECT_FALSE(panel.canChangeStatus);
    EXPECT_TRUE(panel.isMyTurn);
    EXPECT_TRUE(panel.isRequester);
    EXPECT_TRUE(panel.canCreateTask);
    EXPECT_EQ(panel.openTaskCount, 1);
    ASSERT_EQ(panel.assignees.size(), 1);
    EXPECT_EQ(panel.assignees[0].position, QStringLiteral("Buyer"));
    // Unnamed departments and non-objects are dropped.
    EXPECT_EQ(panel.assignees[0].departments, QStringList({"Procurement", "Finance"}));
    EXPECT_EQ(idsOf(panel.candidates), QStringList({"u-6"}));
    EXPECT_EQ(panel.candidates[0].profile, QStringLiteral("https://files.example/u-6.png"));
    EXPECT_TRUE(panel.taskAssignees.isEmpty());
    // The step without a number is skipped; a later step 2 (2.4) replaces the first.
    EXPECT_EQ(panel.stepCandidates.keys(), QList<int>({1, 2, 3}));
    EXPECT_EQ(idsOf(panel.stepCandidates.value(1)), QStringList({"u-7"}));
    EXPECT_EQ(idsOf(panel.stepCandidates.value(2)), QStringList({"u-10"}));
    // value() gives an empty list for an absent key as well, so it is the check of the keys above
    // that proves step 3 was read and merely has no people.
    EXPECT_TRUE(panel.stepCandidates.value(3).isEmpty());

    EXPECT_EQ(read.request.id, "wr-10");
    EXPECT_EQ(read.description, QStringLiteral("A laptop for the new designer"));
    EXPECT_EQ(read.history.size(), 1);
    ASSERT_EQ(read.statusHistory.size(), 1);
    EXPECT_EQ(read.statusHistory[0].toBoardStatus, WorkRequestBoardStatus::todo);
}

// The first attachment is the contrast: quote.pdf has its attachment set, so the unset one of
// old.png comes from that entry and is not how every entry is read. Name and size label are still
// there for the purged file.
TEST(WorkRequestDetailModel, APurgedImageShowsItsNameButNeitherPreviewsNorOpens) {
    const WorkRequestDetail read = detail();
    ASSERT_EQ(read.attachments.size(), 2);
    EXPECT_EQ(read.attachments[0].name, "quote.pdf");
    EXPECT_TRUE(read.attachments[0].attachment);
    const RequestTicketAttachment& purged = read.attachments[1];
    EXPECT_EQ(purged.name, "old.png");
    EXPECT_EQ(purged.sizeLabel, "512 B");
    EXPECT_FALSE(purged.previewUrl);
    EXPECT_FALSE(purged.attachment);
}

// A null, a string and an array are no panel object, and none of them throws. Only the panel as a
// whole is this tolerant: a wrong type inside a panel object fails the read, as the next test
// shows.
TEST(WorkRequestDetailModel, WithoutAPanelNobodyMayDoAnything) {
    for (const QJsonValue& panel :
         {QJsonValue(), QJsonValue(QStringLiteral("panel")), QJsonValue(QJsonArray())}) {
        QJsonObject json = detailJson();
        if (panel.isUndefined()) {
            json.remove(QStringLiteral("panel"));
        } else {
            json.insert(QStringLiteral("panel"), panel);
        }
        const WorkRequestDetail read = WorkRequestDetailModel(json).toEntity();
        // Equal to a default panel, so nothing of the fixture's panel is left over. With that
        // panel currentApproval() finds "ap-2"; without it there is no current step to look up.
        EXPECT_EQ(read.panel, WorkRequestPanel());
        EXPECT_FALSE(read.canAccept());
        EXPECT_FALSE(read.canDecide());
        EXPECT_FALSE(read.canEdit());
        EXPECT_FALSE(read.currentApproval());
    }
}

TEST(WorkRequestDetailModel, AWrongTypeAnywhereFailsTheDetail) {
    struct Row {
        const char* name;
        // The lambdas below capture nothing, so they convert to plain function pointers. Each one
        // changes a single place in the object it is handed.
        void (*spoil)(QJsonObject&);
    } const rows[] = {
        {"numeric id", [](QJsonObject& j) { j["id"] = 10; }},
        {"numeric description", [](QJsonObject& j) { j["description"] = 1; }},
        {"string approvals", [](QJsonObject& j) { j["approvals"] = "none"; }},
        {"string fields", [](QJsonObject& j) { j["fields"] = "none"; }},
        {"numeric submitted value",
         [](QJsonObject& j) {
             // toArray() and toObject() return copies, so a change to a nested value reaches the
             // ticket only when each level is stored back, from the innermost outwards.
             QJsonArray fields = j["fields"].toArray();
             QJsonObject first = fields[0].toObject();
             first["value"] = 5;
             fields[0] = first;
             j["fields"] = fields;
         }},
        {"string step options",
         [](QJsonObject& j) {
             // Four levels are taken out here and four are put back: the field into fields, fields
             // into the step, the step into steps, steps into the ticket. Without one of these the
             // JSON would stay as it was and nothing would throw.
             QJsonArray steps = j["approvals"].toArray();
             QJsonObject first = steps[0].toObject();
             QJsonArray fields = first["fields"].toArray();
             QJsonObject field = fields[0].toObject();
             field["options"] = "CC-1,CC-2";
             fields[0] = field;
             first["fields"] = fields;
             steps[0] = first;
             j["approvals"] = steps;
         }},
        {"string skipped flag",
         [](QJsonObject& j) {
             QJsonArray steps = j["approvals"].toArray();
             QJsonObject first = steps[0].toObject();
             first["is_skipped"] = "no";
             steps[0] = first;
             j["approvals"] = steps;
         }},
        {"string panel flag",
         [](QJsonObject& j) {
             // Flags are not converted from text: even "true", which could be taken for a set
             // flag, has to throw.
             QJsonObject panel = j["panel"].toObject();
             panel["is_my_turn"] = "true";
             j["panel"] = panel;
         }},
        {"string candidates",
         [](QJsonObject& j) {
             QJsonObject panel = j["panel"].toObject();
             panel["candidates"] = "u-6";
             j["panel"] = panel;
         }},
        {"numeric department name",
         [](QJsonObject& j) {
             // An unnamed department is dropped, but a name of the wrong type is an error. The
             // number 3 must therefore throw and not count as having no name.
             QJsonObject panel = j["panel"].toObject();
             panel["assignees"] =
                 QJsonArray{QJsonObject{{"departments", QJsonArray{QJsonObject{{"name", 3}}}}}};
             j["panel"] = panel;
         }},
        {"numeric history id",
         [](QJsonObject& j) {
             // The tolerance checked at the end of this test covers the list itself, not its rows:
             // a history that is no list is empty, while a row with a numeric id throws.
             j["history"] = QJsonArray{QJsonObject{{"id", 1}}};
         }},
        {"string step count", [](QJsonObject& j) { j["step_count"] = "3"; }},
    };
    // Without this check a fixture that already fails to read would make every EXPECT_THROW below
    // pass for the wrong reason.
    ASSERT_NO_THROW(detail());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new copy for each row, so that the changes do not pile up and each throw belongs to
        // the one named in the trace.
        QJsonObject json = detailJson();
        row.spoil(json);
        EXPECT_THROW(WorkRequestDetailModel(json).toEntity(), JsonShapeError);
    }
    // The lists with readers of their own read anything but a list as empty.
    QJsonObject json = detailJson();
    // Three different wrong types, an object, a string and a number, all give an empty list.
    // "approvals" and "fields" are stricter: a string in their place throws.
    json["history"] = QJsonObject();
    json["status_history"] = "none";
    json["attachments"] = 3;
    const WorkRequestDetail read = WorkRequestDetailModel(json).toEntity();
    EXPECT_TRUE(read.history.isEmpty());
    EXPECT_TRUE(read.statusHistory.isEmpty());
    EXPECT_TRUE(read.attachments.isEmpty());
}

// The first four flags of a row are input, the last three are expected. Accepting needs a support
// ticket in review and my turn. Deciding needs my turn on a ticket of another kind. Editing needs
// the requester, no movement on the board and no decided step. Take the second row: support and my
// turn, but the status is already accepted, so all three are false.
TEST(WorkRequestDetail, TheRulesFollowThePanelTheKindAndTheSteps) {
    struct Row {
        const char* name;
        const char* kind;
        WorkRequestStatus status;
        bool myTurn;
        bool requester;
        bool moving;
        bool decided;
        bool canAccept;
        bool canDecide;
        bool canEdit;
    } const rows[] = {
        {"support in review, my turn", "support", WorkRequestStatus::inReview, true, false, false,
         false, true, false, false},
        {"support accepted, my turn", "support", WorkRequestStatus::accepted, true, false, false,
         false, false, false, false},
        {"support, not my turn", "support", WorkRequestStatus::inReview, false, false, false, false,
         false, false, false},
        {"internal, my turn", "internal", WorkRequestStatus::inReview, true, false, false, false,
         false, true, false},
        {"\"Support\" counts as a request form", "Support", WorkRequestStatus::inReview, true,
         false, false, false, false, true, false},
        {"requester, untouched", "internal", WorkRequestStatus::inReview, false, true, false, false,
         false, false, true},
        {"requester, moving on the board", "support", WorkRequestStatus::accepted, false, true,
         true, false, false, false, false},
        {"requester, a step decided", "internal", WorkRequestStatus::inReview, false, true, false,
         true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkRequestDetail ticket;
        ticket.request.kind = QLatin1String(row.kind);
        ticket.request.status = row.status;
        ticket.panel.isMyTurn = row.myTurn;
        ticket.panel.isRequester = row.requester;
        if (row.moving) {
            ticket.request.movementStartedAt = QDateTime::currentDateTime();
        }
        WorkRequestApproval step;
        step.stepNo = 1;
        if (row.decided) {
            // A step sent back with revise counts as decided too, so the requester of that row may
            // no longer edit.
            step.verb = WorkRequestVerb::revise;
        }
        // One step is present in every row, so "untouched" means a step without a verb, not a
        // ticket without steps.
        ticket.approvals = {step};
        EXPECT_EQ(ticket.canAccept(), row.canAccept);
        EXPECT_EQ(ticket.canDecide(), row.canDecide);
        EXPECT_EQ(ticket.canEdit(), row.canEdit);
    }

    // The panel of the fixture is at step 2, for which "ap-2" is found. Number 9 matches none of
    // the three approvals, and without a number there is nothing to match; neither case falls back
    // to another step.
    WorkRequestDetail read = detail();
    ASSERT_TRUE(read.currentApproval());
    EXPECT_EQ(read.currentApproval()->id, "ap-2");
    read.panel.currentStepNo = 9;
    EXPECT_FALSE(read.currentApproval());
    read.panel.currentStepNo.reset();
    EXPECT_FALSE(read.currentApproval());
}

TEST(RequestTicketAnswer, CopyWithReplacesWhatIsGiven) {
    const RequestTicketAnswer blank;
    EXPECT_FALSE(blank.isAnswered());
    // Spaces alone are no answer. The spaces around " x " are kept in the text all the same, so
    // blankness is judged without changing what was typed.
    EXPECT_FALSE(blank.copyWith(QStringLiteral("   ")).isAnswered());
    const RequestTicketAnswer text = blank.copyWith(QStringLiteral(" x "));
    EXPECT_EQ(text.text, " x ");
    EXPECT_TRUE(text.isAnswered());
    // std::nullopt means "leave this part as it is". Repeated ticks collapse to their first place
    // and are not sorted: B, A, B becomes B, A.
    const RequestTicketAnswer ticked = text.copyWith(std::nullopt, QStringList({"B", "A", "B"}));
    EXPECT_EQ(ticked.text, " x ") << "the text stays when only ticks are given";
    EXPECT_EQ(ticked.ticked, QStringList({"B", "A"}));
    EXPECT_TRUE(blank.copyWith(std::nullopt, QStringList({"A"})).isAnswered());
}

TEST(WorkRequestDetailModel, CandidatesOfALookup) {
    // Null gives no people, but an object where the list belongs throws.
    EXPECT_TRUE(WorkRequestDetailModel::candidatesFromJson(QJsonValue()).isEmpty());
    EXPECT_TRUE(WorkRequestDetailModel::candidatesFromJson(QJsonValue(QJsonValue::Null)).isEmpty());
    EXPECT_THROW(WorkRequestDetailModel::candidatesFromJson(QJsonObject()), JsonShapeError);
    const QList<WorkRequestCandidate> people = WorkRequestDetailModel::candidatesFromJson(
        QJsonArray{QJsonObject{{"id", "u-1"}, {"name", "Aung"}}, "u-2", QJsonObject{}});
    // Three entries give two people: the bare text "u-2" is dropped because it is no object, while
    // the empty object is kept as a default candidate.
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0].name, "Aung");
    EXPECT_EQ(people[1], WorkRequestCandidate());
}

} // namespace
