/*
 * Checks how one row of the ticket list becomes a WorkRequest, and the rules that entity keeps
 * about due dates, shown priority and moves on the board. The reading tests fetch rows of
 * tickets.json by id through ticketRow(); the rule tests fill an entity by hand and vary one
 * condition at a time. Texts, numbers and flags of a wrong type throw JsonShapeError, whereas
 * unreadable dates are accepted. Tests that compare local times with fixed values pin the zone
 * first, so the result does not depend on the machine.
 */
#include "ticket_records_fixture.h"

#include "core/types/json_fields.h"
#include "features/request_ticket/data/models/work_request_model.h"
#include "features/request_ticket/domain/entities/work_request_date.h"
#include "pinned_local_zone.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Yangon is six and a half hours ahead of UTC all year: a shifted instant shows.
constexpr const char* kZone = "Asia/Yangon";

// An id that tickets.json lacks fails the test inside recordsFixtureRow(), and the conversion then
// runs on an empty object.
WorkRequest ticketRow(const char* id) {
    return WorkRequestModel(recordsFixtureRow(QStringLiteral("tickets.json"), QLatin1String(id)))
        .toEntity();
}

TEST(WorkRequestModel, ReadsEveryFieldOfAFullRow) {
    // Pinned before the row is read, because both the reading of the dates and the formatted texts
    // below depend on the local zone.
    const PinnedLocalZone zone(kZone);
    const WorkRequest row = ticketRow("wr-1");
    EXPECT_EQ(row.id, "wr-1");
    EXPECT_EQ(row.trackingCode, "REQ-0001");
    EXPECT_EQ(row.title, "Replace the office router");
    EXPECT_EQ(row.status, WorkRequestStatus::taskOpen);
    EXPECT_EQ(row.boardStatus, WorkRequestBoardStatus::ongoing);
    EXPECT_EQ(row.priority, WorkRequestPriority::high);
    // The amount stays text, so the last zero of 250.50 survives. A JSON number in its place is an
    // error, as the test of wrong types shows with 100.
    EXPECT_EQ(row.amount, QStringLiteral("250.50"));
    EXPECT_EQ(row.currency, QStringLiteral("MMK"));
    EXPECT_EQ(row.requesterId, "u-1");
    EXPECT_EQ(row.requesterName, "Aung Aung");
    EXPECT_EQ(row.requesterProfile, QStringLiteral("https://files.example/u-1.png"));
    EXPECT_EQ(row.requesterPosition, QStringLiteral("Engineer"));
    EXPECT_TRUE(row.isExternalRequester);
    EXPECT_EQ(row.departmentName, QStringLiteral("IT"));
    EXPECT_EQ(row.clientName, QStringLiteral("Golden Lotus"));
    EXPECT_EQ(row.onBehalfOfUserId, QStringLiteral("u-2"));
    EXPECT_EQ(row.onBehalfOfName, QStringLiteral("Hla Hla"));
    EXPECT_EQ(row.onBehalfOfProfile, QStringLiteral("https://files.example/u-2.png"));
    EXPECT_EQ(row.assigneeId, QStringLiteral("u-3"));
    EXPECT_EQ(row.assigneeName, QStringLiteral("Kyaw Kyaw"));
    EXPECT_EQ(row.assigneeProfile, QStringLiteral("https://files.example/u-3.png"));
    EXPECT_EQ(row.templateId, "tpl-1-4");
    EXPECT_EQ(row.templateName, "IT support");
    EXPECT_EQ(row.kind, "support");
    EXPECT_EQ(row.currentStepNo, 2) << "2.9 truncates toward zero";
    EXPECT_EQ(row.currentStepName, QStringLiteral("Manager"));
    EXPECT_EQ(row.stepCount, 3);
    // "Z" is that instant shown in local time; an offset likewise; no zone is local unchanged.
    ASSERT_TRUE(row.dueDate);
    // The instant and the time spec are checked apart: toUTC() alone would also accept a value
    // left in UTC, which would then be formatted in the wrong zone.
    EXPECT_EQ(row.dueDate->toUTC(), utcTime(2026, 3, 1, 10, 0));
    EXPECT_EQ(row.dueDate->timeSpec(), Qt::LocalTime);
    // 10:00 UTC plus 6:30 is 16:30 in the pinned zone, hence 04:30 PM.
    EXPECT_EQ(row.formattedDueAt(), "01 Mar 2026 04:30 PM");
    EXPECT_EQ(row.formattedDueDate(), "01 Mar 2026");
    ASSERT_TRUE(row.movementStartedAt);
    EXPECT_EQ(row.movementStartedAt->toUTC(), utcTime(2026, 2, 2, 1, 30));
    EXPECT_EQ(row.createdAt.timeSpec(), Qt::LocalTime);
    // Had this time been taken for UTC, the zone would have moved it to 16:00, and the text below
    // would say 04:00 PM.
    EXPECT_EQ(row.createdAt.time(), QTime(9, 30));
    EXPECT_EQ(row.formattedCreatedAt(), "01 Feb 2026 09:30 AM");
}

// The fallbacks are inReview, pending and medium, and they apply field by field: wr-5 has the
// default status beside the rejected lane and low priority. Matching is exact, case included. A
// negative step count is not raised to 0, since wr-3 expects -1.
TEST(WorkRequestModel, MissingAndUnknownValuesTakeTheDefaults) {
    const PinnedLocalZone zone(kZone);
    struct Row {
        const char* id;
        WorkRequestStatus status;
        WorkRequestBoardStatus boardStatus;
        WorkRequestPriority priority;
        bool hasDueDate;
        std::optional<int> currentStepNo;
        int stepCount;
        bool isSupport;
        // Whether "created_at" was missing or unreadable, so the reading time stands in.
        bool createdWhenRead;
    } const rows[] = {
        // Upper-case texts are not the wire values; "Support" is not a support ticket.
        {"wr-2", WorkRequestStatus::inReview, WorkRequestBoardStatus::pending,
         WorkRequestPriority::medium, false, std::nullopt, 0, false, true},
        // The label "Accepted" is no wire value either; an unparsable due date is none.
        {"wr-3", WorkRequestStatus::inReview, WorkRequestBoardStatus::pending,
         WorkRequestPriority::medium, false, std::nullopt, -1, false, true},
        {"wr-4", WorkRequestStatus::taskDone, WorkRequestBoardStatus::completed,
         WorkRequestPriority::urgent, true, std::nullopt, 0, true, false},
        {"wr-5", WorkRequestStatus::inReview, WorkRequestBoardStatus::rejected,
         WorkRequestPriority::low, true, std::nullopt, 0, false, true},
        {"wr-6", WorkRequestStatus::inReview, WorkRequestBoardStatus::pending,
         WorkRequestPriority::medium, false, std::nullopt, 0, false, true},
    };
    for (const Row& expected : rows) {
        SCOPED_TRACE(expected.id);
        // The two clock readings bracket the conversion. A createdAt between them can only be the
        // time of reading, while a date from the row, as in wr-4, falls outside.
        const QDateTime before = QDateTime::currentDateTime();
        const WorkRequest row = ticketRow(expected.id);
        const QDateTime after = QDateTime::currentDateTime();
        EXPECT_EQ(request_ticket_enums::toString(row.status),
                  request_ticket_enums::toString(expected.status));
        EXPECT_EQ(request_ticket_enums::toString(row.boardStatus),
                  request_ticket_enums::toString(expected.boardStatus));
        EXPECT_EQ(request_ticket_enums::toString(row.priority),
                  request_ticket_enums::toString(expected.priority));
        EXPECT_EQ(row.dueDate.has_value(), expected.hasDueDate);
        EXPECT_EQ(row.currentStepNo, expected.currentStepNo);
        EXPECT_EQ(row.stepCount, expected.stepCount);
        EXPECT_EQ(row.isSupport(), expected.isSupport);
        // Both ends are included, because the clock may show the same millisecond before, during
        // and after the read.
        const bool readNow = row.createdAt >= before && row.createdAt <= after;
        EXPECT_EQ(readNow, expected.createdWhenRead);
        // Without a due date the two formatters return a dash, not an empty text, and the ticket
        // cannot be overdue.
        if (!expected.hasDueDate) {
            EXPECT_EQ(row.formattedDueDate(), "—");
            EXPECT_EQ(row.formattedDueAt(), "—");
            EXPECT_FALSE(row.isOverdue());
        }
    }
    // Absent values show in two ways: the tracking code becomes an empty text, while the amount,
    // the requester's profile and the start of movement stay unset.
    const WorkRequest bare = ticketRow("wr-6");
    EXPECT_EQ(bare.trackingCode, "");
    EXPECT_FALSE(bare.isExternalRequester);
    EXPECT_FALSE(bare.amount);
    EXPECT_FALSE(bare.requesterProfile);
    EXPECT_FALSE(bare.movementStartedAt);
}

TEST(WorkRequestModel, AValueOfTheWrongTypeFailsTheRead) {
    const QJsonObject good = recordsFixtureRow(QStringLiteral("tickets.json"), "wr-1");
    // Proves that the row reads well before it is changed. Otherwise each throw below could come
    // from the fixture itself.
    ASSERT_NO_THROW(WorkRequestModel(good).toEntity());
    // One wrong type for each key. Nothing is converted in either direction: the number 100 is no
    // amount text, and the text "3" is no step count.
    struct Row {
        const char* key;
        QJsonValue bad;
    } const rows[] = {
        {"id", 7},
        {"tracking_code", 1},
        {"title", QJsonArray{"a"}},
        {"status", 3},
        {"board_status", 1},
        {"priority", true},
        {"amount", 100},
        {"currency", false},
        {"requester_id", 12},
        {"requester_name", QJsonObject()},
        {"requester_profile", 1},
        {"requester_position", 1},
        {"is_external_requester", "true"},
        {"department_name", 1},
        {"client_name", 1},
        {"on_behalf_of_user_id", 2},
        {"on_behalf_of_name", 2},
        {"on_behalf_of_profile", 2},
        {"assignee_id", 3},
        {"assignee_name", 3},
        {"assignee_profile", 3},
        {"template_id", 4},
        {"template_name", 4},
        {"kind", true},
        {"current_step_no", "2"},
        {"current_step_name", 5},
        {"step_count", "3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        QJsonObject json = good;
        // insert() replaces the value already stored under the key, so the bad value is the only
        // difference from the good row.
        json.insert(QLatin1String(row.key), row.bad);
        EXPECT_THROW(WorkRequestModel(json).toEntity(), JsonShapeError);
    }
    // The dates are tolerant: a wrong type is no date.
    for (const char* key : {"due_date", "movement_started_at", "created_at"}) {
        SCOPED_TRACE(key);
        QJsonObject json = good;
        json.insert(QLatin1String(key), 20260301);
        // Only the absence of a throw is checked here. That a number like 20260301 is no date,
        // although its digits look like one, is checked in the next test.
        EXPECT_NO_THROW(WorkRequestModel(json).toEntity());
    }
}

TEST(WorkRequestDate, ReadsTheIsoFormsOfANonEmptyString) {
    const PinnedLocalZone zone(kZone);
    // A text without a zone means local time, so this is noon in the pinned zone. Both the form
    // with a space and the one without seconds have to give it.
    const QDateTime localNoon(QDate(2026, 3, 1), QTime(12, 0));
    // An offset is subtracted to reach UTC: 16:30 at +06:30 and 05:00 at -05:00 are both 10:00
    // UTC. A date alone is local midnight. The 30th of February is refused, not rolled over into
    // March, and a text of spaces counts as empty.
    struct Row {
        QJsonValue value;
        std::optional<QDateTime> expected;
    } const rows[] = {
        {"2026-03-01T10:00:00Z", utcTime(2026, 3, 1, 10, 0)},
        {"2026-03-01T10:00:00.250Z", utcTime(2026, 3, 1, 10, 0, 250)},
        {"2026-03-01T16:30:00+06:30", utcTime(2026, 3, 1, 10, 0)},
        {"2026-03-01T05:00:00-05:00", utcTime(2026, 3, 1, 10, 0)},
        {"2026-03-01 12:00:00", localNoon},
        {"2026-03-01T12:00", localNoon},
        {"2026-03-01", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"01/03/2026", std::nullopt},
        {"2026-02-30T10:00:00Z", std::nullopt},
        {20260301, std::nullopt},
        {true, std::nullopt},
        {QJsonValue(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value.toVariant().toString().toStdString());
        const std::optional<QDateTime> read = parseWorkRequestDate(row.value);
        // Ends the test when only one side has a value, because the block below tests read alone
        // and then dereferences both.
        ASSERT_EQ(read.has_value(), row.expected.has_value());
        if (read) {
            EXPECT_EQ(read->toUTC(), row.expected->toUTC());
            // Needed beside the check above, which compares instants only and would not notice a
            // value still held in UTC.
            EXPECT_EQ(read->timeSpec(), Qt::LocalTime);
        }
    }
}

// A due date always shows as scheduled in these rows, even for an urgent ticket. Without one,
// urgent stays urgent and high shows as normal. Overdue means strictly past: 60 seconds ago
// counts, this very moment does not, and the completed lane makes no exception.
TEST(WorkRequest, DueDatesDecideOverdueAndThePriorityShown) {
    const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
    struct Row {
        const char* name;
        WorkRequestBoardStatus lane;
        WorkRequestPriority priority;
        std::optional<QDateTime> dueDate;
        bool overdue;
        RequestTicketPriority shown;
    } const rows[] = {
        {"no due date, urgent", WorkRequestBoardStatus::ongoing, WorkRequestPriority::urgent,
         std::nullopt, false, RequestTicketPriority::urgent},
        {"no due date, high", WorkRequestBoardStatus::ongoing, WorkRequestPriority::high,
         std::nullopt, false, RequestTicketPriority::normal},
        {"a completed ticket past its date is still overdue", WorkRequestBoardStatus::completed,
         WorkRequestPriority::medium, now.addSecs(-60), true, RequestTicketPriority::scheduled},
        {"due and urgent shows scheduled", WorkRequestBoardStatus::todo,
         WorkRequestPriority::urgent, now.addDays(1), false, RequestTicketPriority::scheduled},
        {"due this very moment is not yet past", WorkRequestBoardStatus::todo,
         WorkRequestPriority::low, now, false, RequestTicketPriority::scheduled},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WorkRequest ticket;
        ticket.boardStatus = row.lane;
        ticket.priority = row.priority;
        ticket.dueDate = row.dueDate;
        // The moment is passed in so that the row due exactly now stays on the boundary. Against
        // the running clock it would already be past.
        EXPECT_EQ(ticket.isOverdueAt(now), row.overdue);
        EXPECT_EQ(request_ticket_enums::toString(ticket.priorityChoice()),
                  request_ticket_enums::toString(row.shown));
    }
}

TEST(WorkRequest, OnlySupportTicketsOnTheBoardMoveAndOnlyToOngoingOrCompleted) {
    using L = WorkRequestBoardStatus;
    // The moves a support ticket may make; an internal request makes none.
    const QList<std::pair<L, L>> supportMoves = {
        {L::todo, L::ongoing},
        {L::todo, L::completed},
        {L::ongoing, L::completed},
        {L::completed, L::ongoing},
    };
    for (const char* kind : {"support", "internal"}) {
        // Tries every lane against every other for both kinds, so each move absent from the list
        // above is checked as refused, not just the four allowed ones.
        for (const L from : WorkRequestBoardStatusApi::values) {
            WorkRequest ticket;
            ticket.id = QStringLiteral("wr-1");
            ticket.kind = QLatin1String(kind);
            ticket.boardStatus = from;
            const bool support = ticket.kind == QLatin1String("support");
            // Pending and rejected tickets are stuck whatever their kind. Neither lane occurs in
            // the allowed moves, as a start or as a target.
            EXPECT_EQ(ticket.isMovable(), support && from != L::pending && from != L::rejected)
                << kind << " " << request_ticket_enums::toString(from).toStdString();
            for (const L to : WorkRequestBoardStatusApi::values) {
                const bool allowed = support && supportMoves.contains({from, to});
                EXPECT_EQ(ticket.canMoveTo(to), allowed)
                    << kind << " " << request_ticket_enums::toString(from).toStdString() << " to "
                    << request_ticket_enums::toString(to).toStdString();
                // Called for refused moves as well: movedTo() does not ask canMoveTo(), so the
                // check is up to whoever calls it.
                const WorkRequest moved = ticket.movedTo(to);
                EXPECT_EQ(moved.boardStatus, to);
                WorkRequest back = moved;
                // With the old lane put back, the copy must equal the ticket it came from, which
                // shows that no other compared member changed.
                back.boardStatus = from;
                EXPECT_EQ(back, ticket) << "movedTo changes the lane only";
            }
        }
    }
}

} // namespace
