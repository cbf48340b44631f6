// A template of 12 steps with 20 candidates each and 40 fields (an in-memory repository answers
// at once): the preview built and painted at its 1040-px desktop layout, repainted after its
// column narrows (from the cached picture), and the detail view built and painted. Goals:
// build and paint under 30 ms, a repaint after a resize under 4 ms, the detail view under
// 20 ms. Run with QT_QPA_PLATFORM=offscreen.
#include "features/ticket_template/domain/repositories/ticket_template_repository.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/template_preview.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/template_detail_view.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The step and candidate counts are used by both benchDetail and getActorPreview, so the template
// and its candidate lists keep the same size when a number is changed here.
constexpr int kPreviewSteps = 12;
constexpr int kPreviewCandidates = 20;
constexpr int kPreviewFields = 40;

TicketTemplateDetail benchDetail() {
    TicketTemplateDetail detail;
    detail.id = QStringLiteral("bench");
    detail.name = QStringLiteral("Capital expenditure request");
    detail.isExternal = true;
    detail.approveOptionLabels = {QStringLiteral("Approved"), QStringLiteral("Within budget")};
    detail.rejectOptionLabels = {QStringLiteral("No budget")};
    for (int i = 0; i < kPreviewFields; ++i) {
        // The kinds repeat every four fields, so the 40 fields hold ten of each. The cast relies
        // on the enum having the values 0 to 3.
        const auto kind = TicketTemplateAttributeKind(i % 4);
        // A text field gets an empty option list; the other three kinds get three options each.
        detail.attributes.append({QStringLiteral("f%1").arg(i), kind,
                                  QStringLiteral("Field %1").arg(i),
                                  QStringLiteral("Enter field %1").arg(i),
                                  kind == TicketTemplateAttributeKind::inputTextField
                                      ? QStringList()
                                      : QStringList{QStringLiteral("One"), QStringLiteral("Two"),
                                                    QStringLiteral("Three")}});
    }
    for (int s = 0; s < kPreviewSteps; ++s) {
        TicketTemplateApprovalStep step;
        step.id = QStringLiteral("s%1").arg(s);
        for (int c = 0; c < kPreviewCandidates; ++c) {
            // The ids u0 to u19 are the same in every step and match those that getActorPreview
            // returns.
            TicketTemplateActorSpec spec =
                TicketTemplateActorSpec::member(QStringLiteral("u%1").arg(c));
            spec.name = QStringLiteral("Member %1").arg(c);
            spec.profile = QString();
            step.actors.append(spec);
        }
        // The approve reason's flag is true for steps 0, 3, 6 and 9, and taskAssign for the even
        // steps, so the steps are not all alike.
        step.approveReasons = {{QStringLiteral("Approved"), s % 3 == 0}};
        step.rejectReasons = {{QStringLiteral("Rejected"), false}};
        step.taskAssign = s % 2 == 0;
        detail.steps.append(step);
    }
    return detail;
}

// Only getTemplate and getActorPreview return real content; the other methods report success with
// an empty value. No method awaits anything, so a call has its answer ready without the event
// loop.
class BenchTemplates final : public TicketTemplateRepository {
public:
    QCoro::Task<Result<QList<TicketTemplate>>> getTemplates(TicketTemplateQuery) override {
        co_return Success<QList<TicketTemplate>>{{}};
    }
    QCoro::Task<Result<TicketTemplateDetail>> getTemplate(QString) override {
        // The detail is built again on every call, so a fetch inside a timed loop would add that
        // work to the result.
        co_return Success<TicketTemplateDetail>{benchDetail()};
    }
    QCoro::Task<Result<TicketTemplate>> createTemplate(SaveTicketTemplateRequest) override {
        co_return Success<TicketTemplate>{{}};
    }
    QCoro::Task<Result<TicketTemplate>> archiveTemplate(QString) override {
        co_return Success<TicketTemplate>{{}};
    }
    QCoro::Task<Result<TicketTemplate>> restoreTemplate(QString) override {
        co_return Success<TicketTemplate>{{}};
    }
    QCoro::Task<Result<TicketTemplate>> updateAudiences(QString,
                                                        UpdateTemplateAudiencesRequest) override {
        co_return Success<TicketTemplate>{{}};
    }
    QCoro::Task<Result<QList<TicketTemplateStepCandidates>>> getActorPreview(QString) override {
        QList<TicketTemplateStepCandidates> steps;
        for (int s = 0; s < kPreviewSteps; ++s) {
            TicketTemplateStepCandidates step;
            // Step numbers count from 1 while the ids in benchDetail count from 0: the step with
            // id s0 is matched by stepNo 1.
            step.stepNo = s + 1;
            for (int c = 0; c < kPreviewCandidates; ++c) {
                step.candidates.append({QStringLiteral("u%1").arg(c),
                                        QStringLiteral("Member %1").arg(c),
                                        std::nullopt,
                                        std::nullopt,
                                        {}});
            }
            steps.append(step);
        }
        co_return Success<QList<TicketTemplateStepCandidates>>{steps};
    }
};

// Handling one batch of events can post further ones, hence several passes. The number is fixed
// and nothing is waited for, which is enough only for work that needs no timer or outside reply.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

// Times the whole life of a preview: construction, layout, painting and destruction. Loading is
// kept out by the two listeners and the settle() before the loop.
void BM_PreviewBuiltAndPainted(benchmark::State& state) {
    ProviderContainer container({ticketTemplateRepositoryProvider.overrideWithValue(
        std::shared_ptr<TicketTemplateRepository>(std::make_shared<BenchTemplates>()))});
    // The detail and actor preview stay loaded: each round builds the preview from them.
    QWidget keep;
    // The widget keep is passed along with each listener. It is declared after the container and
    // so is destroyed before it.
    container.listen(
        ticketTemplatePreviewProvider(QStringLiteral("bench")), &keep,
        [](const AsyncValue<TicketTemplatePreviewData>&) {}, true);
    container.listen(
        ticketTemplateActorPreviewProvider(QStringLiteral("bench")), &keep,
        [](const AsyncValue<QList<TicketTemplateStepCandidates>>&) {}, true);
    settle();
    QPixmap frame(530, 800);
    for (auto _ : state) {
        QWidget window;
        window.resize(530, 800);
        // The window is the parent and deletes the body at the end of the round, so there is no
        // delete here. The window is never shown, since render() can paint a hidden widget.
        auto* body = new TemplatePreviewBody(container, QStringLiteral("bench"), true, std::nullopt,
                                             &window);
        body->setGeometry(window.rect());
        window.render(&frame);
        benchmark::DoNotOptimize(body->canvas());
    }
}
BENCHMARK(BM_PreviewBuiltAndPainted)->Unit(benchmark::kMillisecond);

// One preview serves all rounds, so its building and first loading happen before the timing
// starts.
void BM_PreviewRepaintedAfterAResize(benchmark::State& state) {
    ProviderContainer container({ticketTemplateRepositoryProvider.overrideWithValue(
        std::shared_ptr<TicketTemplateRepository>(std::make_shared<BenchTemplates>()))});
    QWidget window;
    window.resize(530, 800);
    auto* body =
        new TemplatePreviewBody(container, QStringLiteral("bench"), true, std::nullopt, &window);
    body->setGeometry(window.rect());
    // Qt holds back the resize event of a widget that has not been shown, so the window has to be
    // visible for the resizes below to take effect at once.
    window.show();
    settle();
    QPixmap frame(530, 800);
    int width = 530;
    for (auto _ : state) {
        // The width switches between 530 and 420, starting with 420, because resizing to the
        // current size sends no event and would leave nothing to measure.
        width = width == 530 ? 420 : 530;
        body->resize(width, 800);
        // Runs whatever the resize has posted before the body is painted, so that this work falls
        // inside the same round.
        QCoreApplication::processEvents();
        body->render(&frame);
    }
    // Compare this with the number of iterations: a count that grows along with them means the
    // picture is drawn again after each resize. A value of -1 means the body has no canvas.
    state.counters["renders"] = body->canvas() ? body->canvas()->renderCount() : -1;
}
BENCHMARK(BM_PreviewRepaintedAfterAResize)->Unit(benchmark::kMillisecond);

// The detail is made once and handed to the view directly, so the timing starts from loaded data.
// As with the preview, the window owns the view and its destruction is part of each round.
void BM_DetailViewBuiltAndPainted(benchmark::State& state) {
    ProviderContainer container({ticketTemplateRepositoryProvider.overrideWithValue(
        std::shared_ptr<TicketTemplateRepository>(std::make_shared<BenchTemplates>()))});
    const TicketTemplateDetail detail = benchDetail();
    QPixmap frame(760, 800);
    for (auto _ : state) {
        QWidget window;
        window.resize(760, 800);
        auto* view = new TemplateDetailView(container, detail, &window);
        view->setGeometry(window.rect());
        window.render(&frame);
    }
}
BENCHMARK(BM_DetailViewBuiltAndPainted)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Offscreen is only the default here: a platform named in the environment is kept. The choice
    // has to be made before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Pins the theme before any widget is built, so all three benchmarks paint in the same mode.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
