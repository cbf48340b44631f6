// The contact book page at 1280 x 800 with 5,000 client contacts and 5,000 members loaded (an
// in-memory repository answers at once): scrolling the painted list 120 px a frame, and
// switching between the two tabs until the new tab's rows are painted. Goals: each scroll frame
// under 4 ms, each tab switch under 16 ms. "frame_max_ms" is the slowest scroll frame (scroll
// and paint of the window), "frame_p99_ms" the 99th percentile, "painted" the cards the last
// frame painted; the viewport variant repaints only the list, as a scroll does. Run with
// QT_QPA_PLATFORM=offscreen.
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"
#include "features/contact_book/presentation/pages/contact_book_page.h"
#include "features/contact_book/presentation/widgets/contact_list_view.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kBenchRows = 5000;

QList<Contact> benchRows(const QString& prefix, bool members) {
    QList<Contact> rows;
    rows.reserve(kBenchRows);
    for (int i = 0; i < kBenchRows; ++i) {
        Contact contact;
        contact.id = QStringLiteral("%1-%2").arg(prefix).arg(i);
        contact.name = QStringLiteral("Daw Hla Hla Myint %1").arg(i);
        contact.phone = QStringLiteral("+9597%1").arg(80000000 + i);
        contact.email = QStringLiteral("hla%1@client.example").arg(i);
        contact.status = ContactStatus(i % 4);
        contact.isInternalUser = members;
        if (members) {
            contact.role = QStringLiteral("Sales Executive");
            contact.systemType = QStringLiteral("staff");
        }
        rows.append(contact);
    }
    return rows;
}

// Both books in one page each, answered without a wait.
class BenchBook final : public ContactBookRepository {
public:
    QCoro::Task<Result<PaginatedContacts>> getContacts(int, QString) override {
        co_return Success<PaginatedContacts>{{clients_, PageMeta{}}};
    }
    QCoro::Task<Result<PaginatedContacts>> getArchivedContacts(int, QString) override {
        co_return Success<PaginatedContacts>{{{}, PageMeta{}}};
    }
    QCoro::Task<Result<PaginatedContacts>> getCompanyMembers(int, QString) override {
        co_return Success<PaginatedContacts>{{members_, PageMeta{}}};
    }
    QCoro::Task<Result<Contact>> createContact(ContactFields) override {
        co_return Failure(QStringLiteral("bench"));
    }
    QCoro::Task<Result<Contact>> updateContact(QString, ContactFields) override {
        co_return Failure(QStringLiteral("bench"));
    }
    QCoro::Task<Result<std::optional<Contact>>> archiveContact(QString) override {
        co_return Failure(QStringLiteral("bench"));
    }
    QCoro::Task<Result<std::optional<Contact>>> unarchiveContact(QString) override {
        co_return Failure(QStringLiteral("bench"));
    }
    QCoro::Task<Result<Contact>> inviteChat(QString) override {
        co_return Failure(QStringLiteral("bench"));
    }
    QCoro::Task<Result<Contact>> resendInvite(QString) override {
        co_return Failure(QStringLiteral("bench"));
    }
    QCoro::Task<Result<Contact>> startCompanyMemberChat(QString) override {
        co_return Failure(QStringLiteral("bench"));
    }

private:
    QList<Contact> clients_ = benchRows(QStringLiteral("ct"), false);
    QList<Contact> members_ = benchRows(QStringLiteral("m"), true);
};

struct PageWindow {
    ProviderContainer container{{contactBookRepositoryProvider.overrideWith([](Ref&) {
        return std::static_pointer_cast<ContactBookRepository>(std::make_shared<BenchBook>());
    })}};
    QWidget window;
    ContactBookPage* page = nullptr;

    PageWindow() {
        window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new ContactBookPage(container, &window);
        layout->addWidget(page);
    }

    // Shows the window and waits for `rows` rows; false when they never came.
    bool waitForRows(int rows) {
        window.show();
        for (int i = 0; i < 400 && page->list()->rows().size() != rows; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return page->list()->rows().size() == rows;
    }
};

// `listOnly`: the frame repaints the list's viewport alone, as a scroll does; otherwise the
// whole window.
void scrollFrames(benchmark::State& state, bool listOnly) {
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    PageWindow w;
    if (!w.waitForRows(kBenchRows)) {
        state.SkipWithError("the list did not fill");
        return;
    }
    w.window.repaint();
    QScrollBar* bar = w.page->list()->verticalScrollBar();
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 120);
        if (listOnly) {
            w.page->list()->viewport()->repaint();
        } else {
            w.window.repaint();
        }
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["frame_max_ms"] = times.back();
    state.counters["frame_p99_ms"] = times[times.size() * 99 / 100];
    state.counters["frames_over_4ms"] =
        double(std::count_if(times.begin(), times.end(), [](double ms) { return ms > 4; }));
    state.counters["painted"] = w.page->list()->lastPaintedRows();
}
void BM_ScrollContactListWith5000Contacts(benchmark::State& state) {
    scrollFrames(state, false);
}
BENCHMARK(BM_ScrollContactListWith5000Contacts)->Unit(benchmark::kMillisecond)->Iterations(2000);

void BM_ScrollContactListViewportWith5000Contacts(benchmark::State& state) {
    scrollFrames(state, true);
}
BENCHMARK(BM_ScrollContactListViewportWith5000Contacts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2000);

void BM_SwitchTabsWith5000RowsEach(benchmark::State& state) {
    qputenv("DEFAULT_URL", "http://127.0.0.1:9");
    PageWindow w;
    if (!w.waitForRows(kBenchRows)) {
        state.SkipWithError("the list did not fill");
        return;
    }
    w.window.repaint();
    std::vector<double> times;
    QElapsedTimer clock;
    ContactBookTab next = ContactBookTab::companyMember;
    for (auto _ : state) {
        clock.start();
        w.page->tabBar()->choose(next);
        // The member book is made anew on its tab and answers on the next turn of the loop.
        for (int i = 0; i < 100 && w.page->list()->rows().size() != kBenchRows; ++i) {
            QCoreApplication::processEvents();
        }
        w.window.repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The program's event loop deletes the old panel between frames; this loop must too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        next = next == ContactBookTab::clients ? ContactBookTab::companyMember
                                               : ContactBookTab::clients;
    }
    std::sort(times.begin(), times.end());
    state.counters["switch_max_ms"] = times.back();
    state.counters["switch_p50_ms"] = times[times.size() / 2];
}
BENCHMARK(BM_SwitchTabsWith5000RowsEach)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
