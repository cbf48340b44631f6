// Request templates: the template list reply of 1,000 rows read from its bytes; a detail of
// 30 steps with 10 fields each read and written back as its save form; the editor's blocker
// on a 50-step template, which the page evaluates on every keystroke.

#include "features/ticket_template/data/models/ticket_template_models.h"
#include "features/ticket_template/domain/entities/ticket_template.h"
#include "features/ticket_template/domain/entities/ticket_template_detail.h"
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Times how request templates move between JSON bytes, model objects, the editor's form state and
// the save form. The first three functions write made-up server replies, which the benchmarks
// parse by the same path: document, "data" member, then model. A detail goes on into a form state,
// which yields either a save request or a blocker. The replies are built before the timed loops,
// so producing them is not measured.
QByteArray listReply(int rows) {
    QJsonArray data;
    // Row 12 shows how the values fall: 12 % 3 is 0, so support; 12 is even, so external, with
    // everyone and department as audience; 12 % 9 and 12 % 10 give month 04 and day 12. Months
    // stay within 1 to 9 and days within 10 to 19, so the dates are valid.
    for (int i = 0; i < rows; ++i) {
        data.append(QJsonObject{
            {"id", QStringLiteral("tpl-%1").arg(i)},
            {"name", QStringLiteral("Request template number %1").arg(i)},
            {"code", QStringLiteral("REQUEST_TEMPLATE_NUMBER_%1").arg(i)},
            {"kind", i % 3 == 0 ? "support" : "internal"},
            {"is_system", i == 0},
            {"is_external", i % 2 == 0},
            {"status", "active"},
            {"audience_types",
             i % 2 == 0 ? QJsonArray{"everyone", "department"} : QJsonArray{"user", "position"}},
            {"created_at",
             QStringLiteral("2026-0%1-1%2T08:30:00.000000Z").arg(1 + i % 9).arg(i % 10)},
        });
    }
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

// Types go round in fours, so ten fields are three text, three select, two radio and two checkbox.
// Ids restart at f_1 in each call, so the template and its steps share field ids.
QJsonArray fieldsJson(int count) {
    static const char* types[] = {"text", "select", "radio", "checkbox"};
    QJsonArray fields;
    for (int f = 0; f < count; ++f) {
        QJsonObject field{{"id", QStringLiteral("f_%1").arg(f + 1)},
                          {"type", types[f % 4]},
                          {"label", QStringLiteral("Field %1").arg(f + 1)}};
        if (f % 4 == 0) {
            field.insert("placeholder", "Type here");
        } else {
            // One choice has spaces around it and one is empty, so the option lists to be read are
            // not all tidy text.
            field.insert("options", QJsonArray{"First", " Second ", "", "Third"});
        }
        fields.append(field);
    }
    return fields;
}

// The template itself gets as many fields as each step does: detailReply(30, 10) carries 10 + 300
// fields and detailReply(50, 4) carries 4 + 200. Assignees are written for every step, though
// task_assign is true just for the even ones.
QByteArray detailReply(int steps, int fieldsPerStep) {
    QJsonArray stepList;
    for (int s = 0; s < steps; ++s) {
        stepList.append(QJsonObject{
            {"id", QStringLiteral("step-%1").arg(s)},
            {"mode", "decide"},
            {"approver_mode", "manual"},
            {"actors",
             QJsonArray{QJsonObject{{"source", "user"}, {"ref_id", QStringLiteral("u-%1").arg(s)}},
                        QJsonObject{{"source", "position"},
                                    {"ref_id", "pos-1"},
                                    {"scope", "requester_department"}}}},
            {"approve_options", QJsonArray{QJsonObject{{"label", "Approved"}},
                                           QJsonObject{{"label", "Approved with notes"}}}},
            {"reject_options", QJsonArray{QJsonObject{{"label", "Rejected"}}}},
            {"fields", fieldsJson(fieldsPerStep)},
            {"task_assign", s % 2 == 0},
            {"task_assignee_mode", "selected"},
            {"task_assignees",
             QJsonArray{QJsonObject{{"source", "department"}, {"ref_id", "dep-1"}}}},
        });
    }
    const QJsonObject detail{{"id", "tpl-big"},
                             {"name", "Big template"},
                             {"kind", "internal"},
                             {"is_external", true},
                             {"fields", fieldsJson(fieldsPerStep)},
                             {"steps", stepList}};
    return QJsonDocument(QJsonObject{{"data", detail}}).toJson(QJsonDocument::Compact);
}

void BM_ReadTemplateList(benchmark::State& state) {
    const QByteArray body = listReply(1000);
    for (auto _ : state) {
        // Parsing the bytes is part of the measured time. A body that did not parse would give an
        // empty array and a very short time here, not an error.
        const QJsonArray rows = QJsonDocument::fromJson(body).object().value("data").toArray();
        QList<TicketTemplate> read;
        read.reserve(rows.size());
        for (const QJsonValue& row : rows) {
            read.append(TicketTemplateModel::fromJson(row.toObject()));
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadTemplateList)->Unit(benchmark::kMillisecond);

void BM_ReadDetailAndWriteSaveForm(benchmark::State& state) {
    const QByteArray body = detailReply(30, 10);
    for (auto _ : state) {
        const TicketTemplateDetail detail = TicketTemplateDetailModel::fromJson(
            QJsonDocument::fromJson(body).object().value("data").toObject());
        const TicketTemplateFormFields fields =
            TicketTemplateFormState::fromDetail(detail).toRequest().toFormFields();
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_ReadDetailAndWriteSaveForm)->Unit(benchmark::kMicrosecond);

// The two halves of the above, to see where the time goes.
void BM_WriteSaveFormOnly(benchmark::State& state) {
    // The form is built once, before the loop. Parsing and fromDetail therefore stay out of this
    // figure, and the gap to the benchmark above is roughly their share.
    const TicketTemplateFormState form =
        TicketTemplateFormState::fromDetail(TicketTemplateDetailModel::fromJson(
            QJsonDocument::fromJson(detailReply(30, 10)).object().value("data").toObject()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(form.toRequest().toFormFields());
    }
}
BENCHMARK(BM_WriteSaveFormOnly)->Unit(benchmark::kMicrosecond);

// A valid template, so every check runs over every step.
void BM_BlockerOfFiftySteps(benchmark::State& state) {
    TicketTemplateDetail detail = TicketTemplateDetailModel::fromJson(
        QJsonDocument::fromJson(detailReply(50, 4)).object().value("data").toObject());
    TicketTemplateFormState form = TicketTemplateFormState::fromDetail(detail);
    form.step = TicketTemplateFormStep::approval;
    // blocker() gives a value when a check fails. Such a form could leave the checks early and
    // look fast, so the run is marked as an error and the loop below makes no passes.
    if (form.blocker()) {
        state.SkipWithError("the template should pass every check");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(form.blocker());
    }
}
BENCHMARK(BM_BlockerOfFiftySteps)->Unit(benchmark::kMicrosecond);

} // namespace

// The benchmarks here work on JSON and value objects, with no widgets, so the library's ready-made
// main is enough and no application object is created.
BENCHMARK_MAIN();
