/*
 * Photographs the ticket template screens in each look: list, filter sheet, creation form, field
 * sheets, approval step, detail, duplicate, previews and the assignment page. JSON answers with
 * matching ids are served first, and the repository is then renewed to use them. What a page shows
 * is steered through notifiers in the shared container, which outlive the pages, so state left by
 * one picture has to be reset or closed before the next. A second pass shrinks the window for the
 * narrow page, then restores its size, and the run ends in light English.
 */
#include "template_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/ticket_template/presentation/assign_control/template_for_form.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/list/ticket_template_list_providers.h"
#include "features/ticket_template/presentation/offered/template_preview.h"
#include "features/ticket_template/presentation/offered/ticket_assign_control_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_mobile_page.h"
#include "features/ticket_template/presentation/offered/ticket_template_page.h"
#include "features/ticket_template/presentation/pages/ticket_template_list_body.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/attribute_config_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// Builds the fields that a list row and a detail answer share. The audience here carries only its
// type, with no id or name, which is enough for a row.
QJsonObject shotTemplateRow(const QString& id, const QString& name, const QString& kind,
                            const QString& audience, const QString& created) {
    return {{"id", id},
            {"name", name},
            {"kind", kind},
            {"is_system", false},
            {"is_external", false},
            {"audiences", QJsonArray{QJsonObject{{"audience_type", audience}}}},
            {"created_at", created}};
}

// Gives a field its id and key from the same value. A text field repeats its label as the
// placeholder; any other type carries options instead, which are an empty array when none are
// passed.
QJsonObject shotField(const QString& key, const QString& type, const QString& label,
                      const QStringList& options = {}) {
    QJsonObject field{{"id", key}, {"key", key}, {"type", type}, {"label", label}};
    if (type == QLatin1String("text")) {
        field.insert("placeholder", label);
    } else {
        field.insert("options", QJsonArray::fromStringList(options));
    }
    return field;
}

QJsonObject shotAudience(const QString& type, const QString& id, const QString& name) {
    return {{"audience_type", type}, {"audience_id", id}, {"name", name}};
}

// One shape serves people, positions and departments alike, always marked active.
QJsonObject shotIdName(const QString& id, const QString& name) {
    return {{"id", id}, {"name", name}, {"status", "active"}};
}

// Fills the backend with one small, consistent set of answers. The ids tie them together: st-1 is
// in the list, the detail and the actor preview, u1 is both a candidate and the step's actor, and
// p1 and d1 are in the detail's audiences as well as in the choices. Changing one means changing
// its partners.
void serveTemplateWorld(StillBackend& backend) {
    const QJsonArray candidates{shotIdName("u1", "Aung Kyaw"), shotIdName("u2", "Thandar Hlaing")};
    QJsonObject firstCandidates;
    // The same step number as the step in the detail answer below, so the candidates can be
    // matched to it.
    firstCandidates.insert("step_no", 1);
    firstCandidates.insert("approver_mode", "manual");
    firstCandidates.insert("candidates", candidates);
    backend.serveJson("/work-request-templates/st-1/actor-preview",
                      QJsonObject{{"data", QJsonArray{firstCandidates}}});

    QJsonObject step;
    step.insert("id", "step-1");
    step.insert("step_no", 1);
    step.insert("name", "Step 1");
    step.insert("mode", "decide");
    step.insert("approver_mode", "manual");
    QJsonObject actor;
    actor.insert("source", "user");
    actor.insert("ref_id", "u1");
    actor.insert("scope", "company");
    step.insert("actors", QJsonArray{actor});
    // These lists are sent as empty arrays, not left out, so the step has every key with a list as
    // its value.
    step.insert("approve_options", QJsonArray());
    step.insert("reject_options", QJsonArray());
    step.insert("fields", QJsonArray());

    QJsonObject detail =
        shotTemplateRow("st-1", "Leave Request", "request", "user", "2026-11-03T09:00:00Z");
    // Inserting under an existing key replaces its value, so the nameless audience from the shared
    // row gives way to two named ones.
    detail.insert("audiences", QJsonArray{shotAudience("position", "p1", "Manager"),
                                          shotAudience("department", "d1", "Sales")});
    QJsonArray fields;
    // One field of each type, so the detail and the previews show a text entry, a dropdown and
    // radio choices.
    fields.append(shotField("f1", "text", "Reason for leave"));
    fields.append(shotField("f2", "dropdown", "Leave type", {"Annual", "Sick", "Casual"}));
    fields.append(shotField("f3", "radio", "Half day", {"Morning", "Afternoon"}));
    detail.insert("fields", fields);
    detail.insert("steps", QJsonArray{step});
    backend.serveJson("/work-request-templates/st-1", QJsonObject{{"data", detail}});

    // The four rows each have a different audience type and a falling creation date, from November
    // back to August. The first repeats the values the detail answer starts from.
    QJsonArray rows;
    rows.append(
        shotTemplateRow("st-1", "Leave Request", "request", "user", "2026-11-03T09:00:00Z"));
    rows.append(shotTemplateRow("st-2", "Laptop Purchase", "request", "department",
                                "2026-10-21T09:00:00Z"));
    rows.append(
        shotTemplateRow("st-3", "IT Support", "support", "everyone", "2026-09-14T09:00:00Z"));
    rows.append(
        shotTemplateRow("st-4", "Travel Advance", "request", "position", "2026-08-02T09:00:00Z"));
    backend.serveJson("/work-request-templates", QJsonObject{{"data", rows}});
    backend.serveJson("/role/options",
                      QJsonObject{{"data", QJsonArray{shotIdName("p1", "Manager"),
                                                      shotIdName("p2", "Engineer")}}});
    // The question mark is part of the served path here, unlike in the other entries.
    backend.serveJson("/departments?", QJsonObject{{"data", QJsonArray{shotIdName("d1", "Sales"),
                                                                       shotIdName("d2", "IT")}}});
}

} // namespace

bool saveTemplateShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The answers go in before the repository is renewed, so its first request already finds them.
    serveTemplateWorld(backend);
    // The template client was built against the address the tool starts with.
    container.invalidate(ticketTemplateRepositoryProvider);
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        // Marks the app as online again for each look, so the pages do not depend on what an
        // earlier check has stored.
        container.read(checkHasInternetProvider).set(true);
        const QString suffix = look.suffix();

        auto* templates = new TicketTemplatePage(container);
        navigator->push(new PageRoute(templates));
        settleUntil(
            [&container] { return container.read(ticketTemplateVisibleRowsProvider).hasValue(); },
            3000);
        settleFor(300);
        ok = save(window, QStringLiteral("ticket_template_list") + suffix) && ok;
        // Opens over the list page that was just photographed, which is why that page is popped
        // only after the second picture.
        showTicketTemplateFilterSideSheet(container, templates);
        settleFor(600);
        ok = save(window, QStringLiteral("ticket_template_filter_sheet") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        auto* creating = new TicketTemplatePage(container);
        navigator->push(new PageRoute(creating));
        // The mode is set through the container and not on the page, so the call takes effect on
        // the page pushed just before it.
        container.read(ticketTemplateNotifierProvider).openCreate();
        // The empty key stands for a template that has no id yet. The approval pictures further
        // down read the same key and so get this same form.
        TicketTemplateFormNotifier& form = container.read(ticketTemplateFormProvider(std::nullopt));
        form.setName(QStringLiteral("Leave Request"));
        form.setAttributeEnabled(true);
        // Adds one field of each kind, because the loop below photographs a different sheet for
        // each.
        form.addAttribute(TicketTemplateAttributeKind::multipleChoice);
        form.addAttribute(TicketTemplateAttributeKind::inputTextField);
        settleFor(500);
        ok = save(window, QStringLiteral("ticket_template_request_page") + suffix) && ok;
        // A copy of the list, so the loop stays valid even if the form's own list changes while
        // the sheets are open.
        const QList<TicketTemplateAttribute> fields = form.state().attributes;
        for (const TicketTemplateAttribute& field : fields) {
            // The coroutine runs at once up to the point where it waits for the sheet's result, so
            // the sheet opens without an await. Awaiting it would hold the code until the sheet
            // closed. The variable lives to the end of the round, past the pop that closes the
            // sheet.
            QCoro::Task<std::optional<TicketTemplateAttribute>> editing =
                showAttributeConfigSideSheet(field, creating);
            Q_UNUSED(editing);
            settleFor(600);
            // The file name depends on the field's kind alone, so two fields of the same kind
            // would write to the same name.
            ok = save(window, QStringLiteral("ticket_template_field_sheet_") +
                                  (field.kind == TicketTemplateAttributeKind::inputTextField
                                       ? QStringLiteral("text")
                                       : QStringLiteral("options")) +
                                  suffix) &&
                 ok;
            // Closes just the sheet; the page that the next field's sheet opens from stays up.
            navigator->pop();
            settleFor(300);
        }
        navigator->popUntilFirst();
        settleFor(200);

        // The second step of a new template, one approver and a reason in.
        auto* approving = new TicketTemplatePage(container);
        navigator->push(new PageRoute(approving));
        container.read(ticketTemplateNotifierProvider).openCreate();
        TicketTemplateFormNotifier& next = container.read(ticketTemplateFormProvider(std::nullopt));
        next.setName(QStringLiteral("Laptop Purchase"));
        // The earlier page's empty fields would hold the form on its first step.
        next.setAttributeEnabled(false);
        // Moves on only after the name is set and the fields are switched off, and before the
        // steps are read below.
        next.goNext();
        // Taking the first element of an empty list is not allowed, so the step is filled in only
        // if the form has one.
        if (!next.state().approvalSteps.isEmpty()) {
            const QString step = next.state().approvalSteps.first().id;
            // This id is one of the candidates served above, so the approver can be shown by name.
            next.setStepApprovers(step, {QStringLiteral("u1")});
            next.setStepApproveReasons(step, {{QStringLiteral("Within budget"), false},
                                              {QStringLiteral("Needs purchase"), true}});
            next.setStepRejectReasons(step, {{QStringLiteral("Too expensive"), false}});
        }
        settleFor(600);
        ok = save(window, QStringLiteral("ticket_template_approval_page") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);

        // Both rounds open the same template, st-1, so the two pictures differ only in the way the
        // pane was opened.
        for (const bool duplicate : {false, true}) {
            auto* viewing = new TicketTemplatePage(container);
            navigator->push(new PageRoute(viewing));
            if (duplicate) {
                container.read(ticketTemplateNotifierProvider)
                    .openDuplicate(QStringLiteral("st-1"));
            } else {
                container.read(ticketTemplateNotifierProvider).openDetail(QStringLiteral("st-1"));
            }
            // Both ways of opening wait for the same detail answer, since a duplicate starts from
            // the original's content.
            settleUntil(
                [&container] {
                    return container.read(ticketTemplateDetailProvider(QStringLiteral("st-1")))
                        .state()
                        .hasValue();
                },
                3000);
            settleFor(600);
            ok = save(window, (duplicate ? QStringLiteral("ticket_template_duplicate")
                                         : QStringLiteral("ticket_template_detail")) +
                                  suffix) &&
                 ok;
            // The open pane is remembered in the container and not in the page, so it is closed
            // here; otherwise the next template page could come up with st-1 still open.
            container.read(ticketTemplateNotifierProvider).closePane();
            navigator->popUntilFirst();
            settleFor(200);
        }

        // The preview at a client pane's fixed width, drawn scaled, and compact.
        for (const bool compact : {false, true}) {
            auto* holder = new QWidget;
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(24, 24, 24, 24);
            // The heading takes its natural height, and the body below, with a stretch of 1, gets
            // the rest.
            column->addWidget(new TemplatePreviewHeading(16, 6.5, holder));
            column->addWidget(
                new TemplatePreviewBody(container, QStringLiteral("st-1"), false,
                                        compact ? std::nullopt : std::optional<int>(572), holder),
                1);
            // The compact form passes no fixed width, so the holder itself is capped at 420 to
            // make it narrow; the other form is drawn for a width of 572.
            if (compact) {
                holder->setMaximumWidth(420);
            }
            navigator->push(new PageRoute(holder));
            settleFor(900);
            ok = save(window, (compact ? QStringLiteral("ticket_template_preview_compact")
                                       : QStringLiteral("ticket_template_preview_572")) +
                                  suffix) &&
                 ok;
            navigator->popUntilFirst();
            settleFor(200);
        }

        navigator->push(new PageRoute(new TicketAssignControlPage(container)));
        // Looks for the form in the window's widget tree on every try, as it may not exist at
        // first. The members check box is the sign that its content has been built, so finding the
        // form alone is not enough.
        settleUntil(
            [&window] {
                auto* form = window.findChild<TemplateForForm*>();
                return form && form->checkBoxOf(TicketTemplateAudience::members) != nullptr;
            },
            3000);
        settleFor(600);
        ok = save(window, QStringLiteral("ticket_assign_control") + suffix) && ok;
        navigator->popUntilFirst();
        settleFor(200);
    }
    // The section's narrow page: the cards under its app bar with "Filter" and the floating
    // "Create Template".
    const QSize before = window.size();
    // Remembered so that it can be put back afterwards. The window may have no layout, and then
    // the default stands in and is not used.
    const QLayout::SizeConstraint constraint =
        window.layout() ? window.layout()->sizeConstraint() : QLayout::SetDefaultConstraint;
    if (window.layout()) {
        // A layout's size constraint can hold the window at or above its content's minimum size,
        // which would stop it from getting as narrow as this page needs.
        window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
    }
    // A resize is cut off at the minimum size, so the minimum has to go first for the width of 420
    // to take effect.
    window.setMinimumSize(0, 0);
    window.resize(420, 860);
    // Runs through all the looks again at the narrow size, so the window is resized once and not
    // in every round.
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        container.read(checkHasInternetProvider).set(true);
        navigator->push(new PageRoute(new TicketTemplateMobilePage(container, nullptr)));
        // The narrow page shows the same visible rows as the wide list, so the same provider tells
        // when they are there.
        settleUntil(
            [&container] { return container.read(ticketTemplateVisibleRowsProvider).hasValue(); },
            3000);
        settleFor(600);
        ok = save(window, QStringLiteral("ticket_template_mobile") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(200);
    }
    // The old size comes back before the constraint, so the layout's limits return to a window
    // that is already large enough for them.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    // Sets the theme and language directly, so the app ends in light English whichever look came
    // last.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
