/*
 * Seeds a fake backend with meeting minute templates and an imitation of the live summary that
 * follows a summarize request. One route lists the templates page by page, and a second answers a
 * summarize request at once and leaves timers behind that push the text in small pieces on the
 * minute's channel. A third, debug route picks how the next summarize behaves. The last two share
 * one plan object: the debug route writes the mode, and the next accepted summarize uses it once
 * and puts it back to normal.
 */
#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_world.h"

#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The minute id is appended directly, so minute 7 streams on "private-meeting-minute.7".
const QString kSummaryChannelPrefix = QStringLiteral("private-meeting-minute.");

// Three active templates in the shapes the document view knows, one inactive, one without a
// status, one with a blank and one with a real mobile body.
const char kStandardTemplate[] = R"(###### MEETING MINUTES
# [Meeting title]

**Meeting Goal:** Agree on the plan for the quarter &amp; who owns each part.

## 1. Meeting Overview (Basics)

**Date:** [Date]

**Location:** [Room or link]

### A. Attendees

- [Name], [Role]
- [Name], [Role]

### B. Agenda

1. Last quarter
2. Next quarter

## 2. Key Decisions

**Decision:** [What was decided]

**Owner:** [Who carries it]

**Deadline:** [When]

Anything else agreed goes here as plain text.

## 3. Action Items (Owner & Deadline)

| No. | Task | Owner | Deadline |
|---|---|---|---|
| 1 | [Task] | [Owner] | [Date] |
| 2 | Send the notes | Secretary | Friday |
| 3 | [Task] | [Owner] |

---

**Key Note By:**
[Name]
[Title]

> Generated from the meeting's transcript [ … ] check names and numbers before you share it.
)";

// Unlike the standard template, this one has labels with the text right after the bold part, a
// two-digit row number and a key note name on the label's own line. Like the other raw strings
// here, the text must not contain a closing parenthesis followed directly by a double quote, which
// would end the literal.
const char kDecisionTemplate[] = R"(###### DECISION RECORD
# [Decision title]

**Goal:** Choose one option &middot; record why.

## 1. Options (Compared)

**Option/Proposal** Build or buy the scheduling tool

**Option A** Build it in house

**Pros:** Fits our flow exactly

**Cons:** Three months of work

**Option B** Buy a hosted tool

**Pros:** Ready next week

**Cons:** Monthly fee &amp; less control

## 2. Risks

| No. | Risk | Risks | Mitigation |
|---|---|---|---|
| 1 | [Risk] | [Impact] | [Plan] |
| 12 | Vendor lock-in | High | Export data monthly |

## Key Decisions

**Chosen:** [Option]

**Reason:** [Why]

---

**Key Note By:** [Name]

[Team]

> Draft [ … ] to be confirmed at the next review.
)";

const char kRetroTemplate[] = R"(# Sprint Retro [Sprint]

**Retro Goal:** Keep what worked, fix one thing.

## 1. What Went Well

- [Item]
- [Item]

## 2. What To Improve (Top 3)

**Process** Reviews wait too long

**Cons:** Releases slip

**Tooling** Flaky tests

## 3. Follow-ups

| No. | Action | Owner |
|---|---|---|
| 1 | [Action] | [Owner] |

**Key Note By:**
[Facilitator]
)";

const char kRetroMobile[] = R"(# Sprint Retro [Sprint]

**Retro Goal:** Keep what worked, fix one thing.

## 1. Went Well

- [Item]

## 2. Improve

- [Item]

**Key Note By:**
[Facilitator]
)";

// How the server stores Markdown fields.
QString escapedTemplate(QString text) {
    // Only these two characters are encoded: "## 2" becomes "%23%23 2" and "&amp;" becomes
    // "%26amp;". A percent sign is left as it is, so template text that already held "%23" could
    // not be told from an encoded "#".
    text.replace(QLatin1Char('#'), QLatin1String("%23"));
    text.replace(QLatin1Char('&'), QLatin1String("%26"));
    return text;
}

} // namespace

// Builds the rows afresh on each call, with both bodies escaped. The ids tie in with
// templateContentOf, which picks the text to stream by the same id, so a new template needs an
// entry in both places.
QJsonArray devMeetingMinuteTemplateRows() {
    // Has no "status" key at all, which is a different case from "inactive", and is the row with a
    // real mobile body.
    QJsonObject retro{{"id", "3"},
                      {"name", "Sprint retro"},
                      {"content", escapedTemplate(QString::fromUtf8(kRetroTemplate))},
                      {"mobile_content", escapedTemplate(QString::fromUtf8(kRetroMobile))}};
    return {
        QJsonObject{{"id", "1"},
                    {"name", "Standard meeting minutes"},
                    {"content", escapedTemplate(QString::fromUtf8(kStandardTemplate))},
                    {"mobile_content", "   "},
                    {"status", "active"}},
        QJsonObject{{"id", "2"},
                    {"name", "Decision record"},
                    {"content", escapedTemplate(QString::fromUtf8(kDecisionTemplate))},
                    {"status", "active"}},
        QJsonObject{{"id", "4"},
                    {"name", "Archived board template"},
                    {"content", escapedTemplate(QStringLiteral("# Old"))},
                    {"status", "inactive"}},
        retro,
    };
}

namespace {

// Returns the raw Markdown, not the escaped form the list route sends. An id other than "2" or
// "3", including an empty one, gets the standard template.
QString templateContentOf(const QString& id) {
    if (id == QLatin1String("2")) {
        return QString::fromUtf8(kDecisionTemplate);
    }
    if (id == QLatin1String("3")) {
        return QString::fromUtf8(kRetroTemplate);
    }
    return QString::fromUtf8(kStandardTemplate);
}

// What the next summarize does: stream normally, fail, stall without a chunk, or restart
// halfway through.
struct SummaryPlan {
    QString next = QStringLiteral("normal");
    int runs = 0;
};

// Builds one delta event in either of two shapes, with the fields at the top level or nested under
// "data", so a receiver has to cope with both.
QJsonObject summaryDelta(const QString& minuteId, const QString& text, int seq, bool wrapped) {
    const QJsonObject payload{{"meeting_minute_id", minuteId}, {"delta", text}, {"seq", seq}};
    return wrapped ? QJsonObject{{"data", payload}} : payload;
}

// The chosen template filled in for the minute, in chunks of about 40 characters.
QStringList summaryChunks(const QString& minuteId, const QString& templateId) {
    QString text = templateContentOf(templateId);
    // Placeholders a template lacks are simply not found. In the standard template "[Date]" occurs
    // twice, in the overview and in the first task row, and both are filled in.
    text.replace(QLatin1String("[Meeting title]"), QStringLiteral("Minute %1").arg(minuteId));
    text.replace(QLatin1String("[Date]"), QDate::currentDate().toString(Qt::ISODate));
    // The text goes out inside a Markdown code fence, so the first chunk starts with the opening
    // fence and the receiver has to strip it. The fence also means there is at least one chunk.
    text = QStringLiteral("```markdown\n") + text + QStringLiteral("\n```");
    QStringList chunks;
    // Cuts by position, not by word or line, so a chunk may split a Markdown token. Joined in
    // order the chunks give the exact text; 95 characters make chunks of 40, 40 and 15.
    for (qsizetype i = 0; i < text.size(); i += 40) {
        chunks.append(text.mid(i, 40));
    }
    return chunks;
}

// Works out the whole timetable first, then starts one timer per event and returns before any has
// fired.
void streamSummary(FakeBackend& backend, const QString& minuteId, const QString& templateId,
                   const QString& mode, bool sendTotal) {
    const QString channel = kSummaryChannelPrefix + minuteId;
    const QStringList chunks = summaryChunks(minuteId, templateId);
    // The order the deltas go out in: every 7th pair swapped.
    QList<int> order;
    for (int i = 1; i <= chunks.size(); ++i) {
        order.append(i);
    }
    // Swaps positions 5 and 6, then 12 and 13, and so on, so the sequence numbers go out as 1 2 3
    // 4 5 7 6 8. The receiver must order by "seq", not by arrival. The bound keeps i + 1 inside
    // the list when it is short.
    for (qsizetype i = 5; i + 1 < order.size(); i += 7) {
        std::swap(order[i], order[i + 1]);
    }
    struct Step {
        // Counted from the call to streamSummary, not from the step before, which is why "at" is a
        // running total.
        int afterMs;
        QString event;
        QJsonObject payload;
    };
    QList<Step> steps;
    int at = 700;
    const QJsonObject idOnly{{"meeting_minute_id", minuteId}};
    steps.append({at, "MeetingMinuteSummaryStarted", idOnly});
    if (mode == QLatin1String("fail")) {
        // A failed run ends here, with no deltas and no end marker, whatever sendTotal says. A
        // stalled run has only the started event.
        steps.append({at + 1500, "MeetingMinuteSummaryFailed", idOnly});
    } else if (mode != QLatin1String("stall")) {
        const auto addDeltas = [&](qsizetype count) {
            for (qsizetype i = 0; i < count; ++i) {
                at += 60;
                const int seq = order[i];
                // Numbers start at 1, so chunk seq - 1 holds the text. Every third number uses the
                // nested shape: 3, 6, 9.
                steps.append({at, "MeetingMinuteSummaryDelta",
                              summaryDelta(minuteId, chunks[seq - 1], seq, seq % 3 == 0)});
            }
        };
        if (mode == QLatin1String("restart")) {
            // With 10 chunks, five deltas go out from 760 to 1000 ms, the second started event at
            // 1800 ms, then all ten again from number 1. The receiver must drop the first half
            // when it sees the second start, or the text doubles.
            addDeltas(order.size() / 2);
            at += 800;
            steps.append({at, "MeetingMinuteSummaryStarted", idOnly});
        }
        addDeltas(order.size());
        if (sendTotal) {
            at += 200;
            steps.append({at, "MeetingMinuteSummarized",
                          QJsonObject{{"meeting_minute_id", minuteId},
                                      {"total", static_cast<int>(chunks.size())}}});
        }
    }
    QPointer<FakeBackend> held(&backend);
    for (const Step& step : steps) {
        // The channel and step are captured by value because the local list is gone when the
        // timers fire. Passing the backend as context cancels the timers if it is destroyed.
        QTimer::singleShot(step.afterMs, &backend, [held, channel, step] {
            if (held) {
                held->pushEvent(channel, step.event, step.payload);
            }
        });
    }
    printLine(QStringLiteral("MEETING MINUTE %1 summary stream: %2, %3 chunks%4")
                  .arg(minuteId, mode)
                  .arg(chunks.size())
                  .arg(sendTotal ? QString() : QStringLiteral(", no end marker")));
}

} // namespace

void seedMeetingMinuteTemplates(FakeBackend& backend) {
    DevAccounts& accounts = DevAccounts::of(backend);
    // Shared ownership keeps the plan alive in the handlers after this function returns.
    auto plan = std::make_shared<SummaryPlan>();

    // Two pages; the inactive one is filtered out by the app.
    backend.on(
        "GET", QStringLiteral("/meeting-minutes/templates"),
        [&accounts](const FakeHttpRequest& request) {
            if (!accounts.signedInUser(request)) {
                return DevAccounts::unauthenticated();
            }
            // A missing, unreadable or negative page counts as page 1.
            const int page = qMax(1, request.query.queryItemValue(QStringLiteral("page")).toInt());
            const QJsonArray all = devMeetingMinuteTemplateRows();
            QJsonArray rows;
            // Page 2 covers indexes 2 and 3; page 3 starts at 4, past the end, and returns an
            // empty list. The fixed last_page fits four rows at two a page and has to change if
            // rows are added.
            for (qsizetype i = (page - 1) * 2; i < qMin<qsizetype>(all.size(), page * 2); ++i) {
                rows.append(all[i]);
            }
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", rows},
                                                   {"meta", QJsonObject{{"current_page", page},
                                                                        {"last_page", 2},
                                                                        {"per_page", 2},
                                                                        {"total", all.size()}}}});
        });

    // Accepted at once; the text follows on the minute's private channel.
    backend.on("POST", QStringLiteral("/meeting-minutes/{id}/summarize"),
               [&backend, &accounts, plan](const FakeHttpRequest& request) {
                   // Checked before the plan is touched, so a rejected request does not use up the
                   // chosen mode.
                   if (!accounts.signedInUser(request)) {
                       return DevAccounts::unauthenticated();
                   }
                   // A missing or non-string template_id, such as the number 2, reads as empty and
                   // selects the standard template.
                   const QString templateId =
                       request.jsonObject().value(QLatin1String("template_id")).toString();
                   const QString mode = plan->next;
                   plan->next = QStringLiteral("normal");
                   // Counts runs across all minutes and modes, so the first run sends the end
                   // marker and the second does not.
                   ++plan->runs;
                   // Every other run leaves the end marker out: the app completes on silence.
                   streamSummary(backend, request.param("id"), templateId, mode,
                                 plan->runs % 2 == 1);
                   return FakeHttpReply::json(202, QJsonObject{{"message", "Summarizing."}});
               });

    // Shapes the next summarize (answered only over loopback):
    //   curl -s -X POST localhost:8080/debug/meeting-minute-summary -d '{"next":"fail"}'
    // "fail" sends the failure event, "stall" sends no chunk, "restart" restarts halfway.
    backend.on("POST", QStringLiteral("/debug/meeting-minute-summary"),
               [plan](const FakeHttpRequest& request) {
                   if (!request.peerAddress.isLoopback()) {
                       return DevAccounts::error(
                           403, QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
                   }
                   const QString next =
                       request.jsonObject().value(QLatin1String("next")).toString();
                   // A missing value is refused too, and a refused request leaves the plan
                   // unchanged. Of several accepted requests before a summarize, the last one
                   // counts.
                   if (!QStringList{"normal", "fail", "stall", "restart"}.contains(next)) {
                       return DevAccounts::error(
                           422, QStringLiteral("next is normal, fail, stall or restart."));
                   }
                   plan->next = next;
                   printLine(QStringLiteral("MEETING MINUTE next summary: ") + next);
                   return FakeHttpReply::json(200, QJsonObject{{"next", next}});
               });
}
