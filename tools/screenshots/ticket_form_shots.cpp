/*
 * Drives the running window through the ticket picker and three ticket forms and hands each state
 * to `save`, with canned replies answering in place of a server. The replies are registered once,
 * before anything is opened. Every look then repeats one cycle: push onto the navigator, let the
 * window settle, save, pop back to the first route. Template ids hold it together, since the
 * picker rows, the detail paths and the options given to the forms have to agree on them. Each
 * look yields five images: the picker, three forms and the refused submission.
 */
#include "ticket_form_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "core/session/app_keys.h"
#include "features/request_ticket/presentation/pages/request_ticket_form_page.h"
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_form_bodies.h"
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_picker.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"

#include <QJsonArray>
#include <QJsonObject>

#include <vector>

namespace {

// Builds one entry of a template list reply. A null `layout` or `host` leaves its key out instead
// of writing a JSON null: shot-tpl-1 passes null for both and carries neither `layout` nor
// `host_company_name`, while shot-tpl-2 carries `layout` as default_1.
QJsonObject row(const char* id, const char* name, const char* kind, const char* layout,
                const char* host = nullptr, bool expense = false) {
    QJsonObject r{{"id", id},
                  {"name", name},
                  {"kind", kind},
                  {"created_at", "2026-11-20T06:10:00.000Z"},
                  {"has_expense_step", expense}};
    if (layout) {
        r.insert("layout", layout);
    }
    if (host) {
        r.insert("host_company_name", host);
    }
    return r;
}

// Registers the two template lists, a detail reply for each template whose form is opened, and the
// two option lists. The id is the last part of a detail path, so renaming a template means
// changing its row, its path and the `forms` table together.
void serveTemplates(StillBackend& backend) {
    backend.serveJson(
        "/work-request-templates",
        QJsonObject{
            {"data",
             QJsonArray{row("shot-tpl-1", "Laptop purchase", "internal", nullptr, nullptr, true),
                        row("shot-tpl-2", "Client service request", "internal", "default_1"),
                        row("shot-tpl-3", "Bug report", "support", "default_2")}}});
    backend.serveJson(
        "/work-request-templates/external",
        QJsonObject{{"data", QJsonArray{row("shot-ext-1", "Freight booking", "internal", nullptr,
                                            "Golden Land Logistics"),
                                        row("shot-ext-2", "Stock enquiry", "support", nullptr,
                                            "Irrawaddy Traders")}}});
    // Only shot-tpl-1 is served with fields: a required text field, then a radio that leaves
    // `is_required` out.
    const QJsonArray fields{QJsonObject{{"id", "f1"},
                                        {"key", "f_1"},
                                        {"label", "Model"},
                                        {"type", "text"},
                                        {"is_required", true},
                                        {"sort_order", 1}},
                            QJsonObject{{"id", "f2"},
                                        {"key", "f_2"},
                                        {"label", "Condition"},
                                        {"type", "radio"},
                                        {"options", QJsonArray{"New", "Replacement"}},
                                        {"sort_order", 2}}};
    backend.serveJson("/work-request-templates/shot-tpl-1",
                      QJsonObject{{"data", QJsonObject{{"id", "shot-tpl-1"}, {"fields", fields}}}});
    for (const char* id :
         {"/work-request-templates/shot-tpl-2", "/work-request-templates/shot-tpl-3"}) {
        backend.serveJson(id, QJsonObject{{"data", QJsonObject{{"fields", QJsonArray{}}}}});
    }
    backend.serveJson("/work-requests/client-options",
                      QJsonObject{{"data", QJsonArray{QJsonObject{
                                               {"id", "c1"}, {"name", "Golden Land Logistics"}}}}});
    backend.serveJson("/work-requests/department-options",
                      QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "d1"}, {"name", "IT"}}}}});
}

// Makes by hand the option for a form, so the forms open without a card being picked first. `kind`
// is fixed, and `fromLatin1` means ids and names here must stay within Latin-1.
RequestTicketTemplateOption optionOf(const char* id, const char* name, RequestTicketLayout layout,
                                     bool expense) {
    RequestTicketTemplateOption option;
    option.id = QString::fromLatin1(id);
    option.name = QString::fromLatin1(name);
    option.kind = QStringLiteral("internal");
    option.layout = layout;
    option.hasExpenseStep = expense;
    return option;
}

RequestTicketFormPage* pushForm(Navigator& navigator, ProviderContainer& container,
                                const RequestTicketTemplateOption& option) {
    auto* page = new RequestTicketFormPage(container, option, std::nullopt, false, {}, &navigator);
    navigator.push(new PageRoute(page, QStringLiteral("ticketFormShots")));
    return page;
}

} // namespace

bool saveTicketFormShots(QWidget& window, MyApp& app, ProviderContainer& container,
                         StillBackend& backend, const std::function<void()>& dropToast,
                         const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveTemplates(backend);
    // The repository was built against the address the tool starts with.
    container.invalidate(requestTicketRepositoryProvider);
    bool ok = true;
    // Keeps the picker tasks until the function returns. They are not awaited: no template is
    // confirmed here, and the picker is taken down by popping its route.
    std::vector<QCoro::Task<std::optional<RequestTicketTemplateOption>>> pickers;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);

        pickers.push_back(showRequestTicketTemplatePicker(navigator, container));
        // The rows arrive asynchronously, so the card is selected only after the groups have a
        // value.
        settleUntil(
            [&container] { return container.read(requestTicketTemplateGroupsProvider).hasValue(); },
            3000);
        container.read(requestTicketPickerNotifierProvider).toggleSelected("shot-tpl-1");
        settleFor(400);
        // `save` stands before `&& ok` so that it still runs after an earlier failure; with the
        // operands swapped, one failed image would skip all later ones.
        ok = save(window, QStringLiteral("ticket_template_picker") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(150);

        // One row per form. Ids must be ones `serveTemplates` answers for, and `shot` is the image
        // name before the look's suffix.
        const struct {
            const char* id;
            const char* name;
            RequestTicketLayout layout;
            bool expense;
            const char* shot;
        } forms[] = {
            {"shot-tpl-1", "Laptop purchase", RequestTicketLayout::standard, true,
             "ticket_form_standard"},
            {"shot-tpl-2", "Client service request", RequestTicketLayout::default1, false,
             "ticket_form_default1"},
            {"shot-tpl-3", "Bug report", RequestTicketLayout::default2, false,
             "ticket_form_default2"},
        };
        for (const auto& form : forms) {
            const RequestTicketTemplateOption option =
                optionOf(form.id, form.name, form.layout, form.expense);
            pushForm(*navigator, container, option);
            settleFor(600);
            ok = save(window, QString::fromLatin1(form.shot) + look.suffix()) && ok;
            if (form.layout == RequestTicketLayout::default2) {
                // A submission the server refuses: one toast, the form kept.
                const RequestTicketFormKey key{false, form.layout, std::nullopt, option.id};
                RequestTicketFormNotifier& notifier =
                    container.read(requestTicketFormNotifierProvider(key));
                const QString title = QStringLiteral("Crash when opening a report");
                // The title goes into the visible field and into the notifier. If the body is not
                // found, the notifier still gets it and the submission goes ahead.
                if (auto* body = navigator->findChild<RequestTicketDefaultLayoutBody*>()) {
                    body->titleField()->setText(title);
                }
                notifier.setTitle(title);
                // Replies are broken just before submitting and mended once the image is saved, so
                // the refusal is confined to this step and does not carry over into the next look.
                backend.breakReplies("/work-requests");
                QCoro::Task<void> sending = notifier.submit();
                settleFor(700);
                ok =
                    save(window, QStringLiteral("ticket_form_failed_submit") + look.suffix()) && ok;
                backend.mendReplies("/work-requests");
                dropToast();
            }
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // Leaves the app in the first look, whichever one the loop ended on.
    kShotLooks[0].apply(app);
    return ok;
}
