// The ticket form and the template picker under load:
//
//   bench_ticket_form [rounds, default 200]
//
// Form: a standard template of 100 fields. Reports the time from creating the page to its body
// painted (goal: under 40 ms), and per keystroke into one template field the time to update the
// form and recompute the submit rule (goal: under 0.2 ms) with the number of widgets painted
// afterwards (goal: that field's only). Picker: 1,000 templates of 20 host companies; reports
// the time per keystroke of the search to filter and repaint the sheet (goal: under 2 ms).
// The lists come from stand-in notifiers, so no server is involved.
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_bodies.h"
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_picker.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Stands in for the template's field list: 100 text fields of which every third is required, from
// f_0 to f_99, so 34 in all. The field typed into below, f_50, is an optional one.
class BenchFields : public RequestTicketListNotifier<RequestTicketField> {
public:
    BenchFields() : RequestTicketListNotifier<RequestTicketField>({}) {}

protected:
    QCoro::Task<QList<RequestTicketField>> build(Ref&) override {
        QList<RequestTicketField> fields;
        for (int i = 0; i < 100; ++i) {
            RequestTicketField f;
            f.id = QString::number(i);
            f.key = QStringLiteral("f_%1").arg(i);
            f.label = QStringLiteral("Field %1").arg(i);
            f.type = RequestTicketFieldType::text;
            f.isRequired = i % 3 == 0;
            f.sortOrder = i;
            fields.append(f);
        }
        co_return fields;
    }
};

// Stands in for the template lists, one notifier for each catalogue.
class BenchTemplates : public RequestTicketTemplateOptionsNotifier {
public:
    explicit BenchTemplates(RequestTicketCatalogue catalogue)
        : RequestTicketTemplateOptionsNotifier(catalogue), catalogue_(catalogue) {}

protected:
    QCoro::Task<QList<RequestTicketTemplateOption>> build(Ref&) override {
        QList<RequestTicketTemplateOption> options;
        // Only the external catalogue is filled. Any other one answers with an empty list, which
        // keeps the total at 1,000 however many catalogues the picker asks for.
        if (catalogue_ == RequestTicketCatalogue::external) {
            for (int i = 0; i < 1000; ++i) {
                RequestTicketTemplateOption o;
                o.id = QStringLiteral("t%1").arg(i);
                o.name = QStringLiteral("Template %1 of company %2").arg(i).arg(i % 20);
                o.kind = i % 2 ? QStringLiteral("support") : QStringLiteral("internal");
                o.catalogue = catalogue_;
                // The remainder spreads the templates evenly, 50 to a company: 1, 21, 41 and so on
                // belong to Company 1.
                o.hostCompanyName = QStringLiteral("Company %1").arg(i % 20);
                options.append(o);
            }
        }
        co_return options;
    }

private:
    RequestTicketCatalogue catalogue_;
};

// Counts the widgets painted while it is installed.
class PaintCounter : public QObject {
public:
    // A set, so a widget painted twice after one keystroke counts once.
    QSet<QObject*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted.insert(watched);
        }
        // False lets the event go on to its widget; true would swallow it and stop the painting
        // that is being counted.
        return false;
    }
};

// Takes a copy, so sorting leaves the caller's samples alone. With an even number it gives the
// upper of the two middle values: index 100 of 200.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Handling an event can post others, so several passes are made. The number is fixed, so something
// that keeps posting cannot hold the bench up for good.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 and is raised to 1. At least one round is needed,
    // because the report dereferences max_element of each list.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    // Declared before the container, which holds its address and so has to be destroyed first.
    RealTimeSource time;
    ProviderContainer container(
        {requestTicketTemplateFieldsProvider.overrideWith(
             [](const QString&) { return std::make_unique<BenchFields>(); }),
         requestTicketTemplateOptionsProvider.overrideWith(
             [](const RequestTicketCatalogue& c) { return std::make_unique<BenchTemplates>(c); })},
        &time);

    // The form page, opened to a painted body.
    RequestTicketTemplateOption option;
    option.id = QStringLiteral("tpl-bench");
    option.name = QStringLiteral("A hundred fields");
    option.kind = QStringLiteral("internal");
    std::vector<double> opens;
    RequestTicketFormPage* page = nullptr;
    // Five openings, each from a page built anew. The old page is deleted and its events run
    // before the clock starts; in the first round the pointer is null and the delete does nothing.
    // The fifth page stays open for the typing below.
    for (int i = 0; i < 5; ++i) {
        delete page;
        settle();
        QElapsedTimer opened;
        opened.start();
        page = new RequestTicketFormPage(container, option, std::nullopt, false);
        page->resize(1400, 900);
        page->show();
        // The body is not there until the fields have arrived, so its presence marks the moment
        // the form can be painted.
        while (!page->findChild<RequestTicketStandardBody*>()) {
            QCoreApplication::processEvents();
        }
        page->repaint();
        opens.push_back(opened.nsecsElapsed() / 1e6);
    }
    settle();

    const RequestTicketFormKey key = page->formKey();
    // Found by the open page's own key, so the edits below go to the form that page is showing and
    // its widgets react.
    RequestTicketFormNotifier& form = container.read(requestTicketFormNotifierProvider(key));
    PaintCounter counter;
    // Installed on the application, it sees the events of every widget. This comes after settle(),
    // so paints left over from opening are not counted.
    app.installEventFilter(&counter);
    std::vector<double> keystrokes;
    std::vector<double> painted;
    QString text;
    for (int i = 0; i < rounds; ++i) {
        // The text gets a letter longer each round, a, ab, abc, so every keystroke is a real
        // change.
        text += QLatin1Char('a' + i % 26);
        counter.painted.clear();
        QElapsedTimer typed;
        typed.start();
        form.setAnswerText(QStringLiteral("f_50"), text);
        // Read inside the timed span, so that bringing the rule up to date is part of the
        // keystroke.
        const bool sendable = container.read(requestTicketCanSubmitProvider(key));
        keystrokes.push_back(typed.nsecsElapsed() / 1e6);
        Q_UNUSED(sendable);
        // The time is already taken; these passes let the repaints happen so that they can be
        // counted.
        settle();
        painted.push_back(double(counter.painted.size()));
    }
    app.removeEventFilter(&counter);
    delete page;
    settle();

    // The picker over 1,000 templates in 20 groups.
    auto* picker = new RequestTicketTemplatePicker(container, [](const auto&) {});
    picker->resize(650, 900);
    picker->show();
    // Waits for the grouped templates, so the first search does not also pay for loading them.
    while (!container.read(requestTicketTemplateGroupsProvider).hasValue()) {
        QCoreApplication::processEvents();
    }
    settle();
    RequestTicketPickerNotifier& state = container.read(requestTicketPickerNotifierProvider);
    std::vector<double> searches;
    const QString query = QStringLiteral("template 1 of company 1");
    for (int i = 0; i < rounds; ++i) {
        // Types the query letter by letter and then starts over: it has 23 characters, so round 22
        // has all of it and round 23 is back to the single letter t.
        const QString typed = query.left(1 + i % query.size());
        QElapsedTimer timer;
        timer.start();
        state.setQuery(typed);
        // Lets the new query reach the sheet before the repaint, so filtering and painting fall
        // into one sample.
        QCoreApplication::processEvents();
        picker->repaint();
        searches.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Deleted by hand while the container it was given is still alive.
    delete picker;

    std::printf("form page opened to a painted body: median %.2f ms, worst %.2f ms (goal < 40)\n",
                median(opens), *std::max_element(opens.begin(), opens.end()));
    std::printf("keystroke in one field, form and submit rule: median %.4f ms, worst %.4f ms "
                "(goal < 0.2)\n",
                median(keystrokes), *std::max_element(keystrokes.begin(), keystrokes.end()));
    std::printf("widgets painted after a keystroke: median %.0f, most %.0f\n", median(painted),
                *std::max_element(painted.begin(), painted.end()));
    std::printf("picker keystroke, filter and repaint: median %.2f ms, worst %.2f ms (goal < 2)\n",
                median(searches), *std::max_element(searches.begin(), searches.end()));
    return 0;
}
