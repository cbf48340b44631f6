/*
 * Fills the still backend with a small world of invited clients, then walks the real client
 * invitation pages through it and hands each arrangement to `save`. The replies must be served and
 * the repositories invalidated before the first page is built. Four stages follow: the status
 * tabs, the invite form with its success dialog, the template access page, and the same access
 * page in a narrow window of its own. Pages are built anew for each picture or look, while the
 * notifiers live in the container and carry their state from one to the next. The steps therefore
 * set or clear what they rely on, and poll that state for up to 3 seconds before a picture.
 */
#include "client_invitation_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/client_invitation/presentation/client_invitation_providers.h"
#include "features/client_invitation/presentation/offered/client_invitation_page.h"
#include "features/client_invitation/presentation/pages/client_template_access_page.h"
#include "features/client_invitation/presentation/pages/invite_client_form.h"
#include "features/client_invitation/presentation/widgets/client_template_option_card.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

namespace {

// Builds one client row as the server would send it. `status` is the server's word, such as
// "invited", and `createdAt` is an ISO time in UTC.
QJsonObject shotClient(const QString& id, const QString& name, const QString& email,
                       const QString& status, const QString& createdAt,
                       const QString& approvedAt = {}) {
    QJsonObject row{{"id", id},
                    {"company_name", name},
                    {"email", email},
                    {"status", status},
                    {"created_at", createdAt}};
    // The key is left out rather than sent empty, so a row can be approved and still have no
    // approval time, as "ci-a2" below.
    if (!approvedAt.isEmpty()) {
        row.insert("approved_at", approvedAt);
    }
    return row;
}

// Wraps rows as the first page of a list. `total` and `lastPage` are taken as given and not
// checked against the rows, so the caller has to keep them consistent with the 30 per page stated
// here.
QJsonObject shotClientPage(const QJsonArray& rows, int lastPage, int total) {
    return {{"data", rows},
            {"meta", QJsonObject{{"current_page", 1},
                                 {"last_page", lastPage},
                                 {"per_page", 30},
                                 {"total", total}}}};
}

// Builds a template row, marked external like the others here. An empty `createdAt` leaves the key
// out, which "st-4" and the detail of "st-1" make use of.
QJsonObject shotClientTemplate(const QString& id, const QString& name, const QString& kind,
                               const QString& createdAt) {
    QJsonObject row{{"id", id}, {"name", name}, {"kind", kind}, {"is_external", true}};
    if (!createdAt.isEmpty()) {
        row.insert("created_at", createdAt);
    }
    return row;
}

// Registers the replies that the pictures below read. The ids tie them together: "ci-a4" is the
// client whose access page is opened, "st-1" the template previewed there and "st-2" the one
// ticked by hand, so renaming an id here means changing it in the later steps too.
void serveClientWorld(StillBackend& backend) {
    QJsonObject accepted = shotClient("ci-a4", "Irrawaddy Traders", "hello@irrawaddy-traders.com",
                                      "approved", "2026-09-04T09:00:00Z", "2026-09-06T02:30:00Z");
    // Added before the row is served and before it is put in the approved list, because both take
    // the object as it stands at that moment. The saved choice is "st-1" and "st-3", which leaves
    // "st-2" free to be ticked later.
    accepted.insert("template_access", "selected");
    accepted.insert("templates",
                    QJsonArray{QJsonObject{{"id", "st-1"}}, QJsonObject{{"id", "st-3"}}});
    backend.serveJson("/work-request-clients/ci-a4", QJsonObject{{"data", accepted}});

    QJsonArray pending;
    const char* pendingNames[] = {"Mandalay Cement Supply", "Bago Rice Mills",
                                  "Ayeyar Green Agro",      "Thilawa Port Services",
                                  "Kachin Jade House",      "Pathein Umbrella Co.",
                                  "Sittwe Fisheries",       "Taunggyi Coffee"};
    for (int i = 0; i < 8; ++i) {
        // Rows run from newest to oldest: i = 0 gives day 20 at hour 00 and i = 7 gives day 13 at
        // hour 07. The hour has a fixed leading zero, so its second part must stay a single digit,
        // which `i % 9` ensures. The one `arg(i + 1)` fills both places in the mail address.
        pending.append(shotClient(QStringLiteral("ci-p%1").arg(i + 1),
                                  QString::fromUtf8(pendingNames[i]),
                                  QStringLiteral("contact%1@client-%1.com").arg(i + 1), "invited",
                                  QStringLiteral("2026-11-%1T0%2:15:00Z")
                                      .arg(20 - i, 2, 10, QLatin1Char('0'))
                                      .arg(i % 9)));
    }
    // Only 8 rows are sent, but the counts describe a longer list: 38 clients at 30 a page make 2
    // pages.
    backend.serveJson("/work-request-clients?page=1&status=invited",
                      shotClientPage(pending, 2, 38));
    // Three rows and the shared "ci-a4" row make the total of 4. "ci-a2" has no approval time, so
    // the picture covers a row with that value missing.
    QJsonArray approved{shotClient("ci-a1", "Golden Land Logistics", "hello@goldenland.com",
                                   "approved", "2026-09-01T09:00:00Z", "2026-09-03T04:00:00Z"),
                        shotClient("ci-a2", "Shan Hills Tea", "orders@shanhills.com", "approved",
                                   "2026-09-02T09:00:00Z"),
                        shotClient("ci-a3", "Yangon Freight", "ops@yangonfreight.com", "approved",
                                   "2026-09-03T09:00:00Z", "2026-09-05T10:45:00Z"),
                        accepted};
    backend.serveJson("/work-request-clients?page=1&status=approved",
                      shotClientPage(approved, 1, 4));
    QJsonArray revoked{shotClient("ci-c1", "Old Harbour Traders", "old@harbour.com", "revoked",
                                  "2026-08-11T09:00:00Z"),
                       shotClient("ci-c2", "Delta Paper Works", "paper@delta.com", "revoked",
                                  "2026-08-09T09:00:00Z")};
    backend.serveJson("/work-request-clients?page=1&status=revoked", shotClientPage(revoked, 1, 2));

    // The invite form: an address leading to one linked company and one to invite, and terms.
    backend.serveJson(
        "/work-request-clients/lookup",
        QJsonObject{{"data", QJsonObject{{"is_host_member", false},
                                         {"companies",
                                          QJsonArray{QJsonObject{{"id", "client-1"},
                                                                 {"name", "Golden Land Logistics"},
                                                                 {"already_linked", true}},
                                                     QJsonObject{{"id", "client-7"},
                                                                 {"name", "River Group Trading"},
                                                                 {"already_linked", false}}}}}}});
    // Texts are decoded as UTF-8, which the Myanmar clauses below need.
    const auto clause = [](const char* heading, const char* body) {
        return QJsonObject{{"heading", QString::fromUtf8(heading)},
                           {"body", QString::fromUtf8(body)}};
    };
    // One entry per language of the pictures, "en" and "my", with the same three clauses in the
    // same order.
    backend.serveJson(
        "/work-request-clients/terms",
        QJsonObject{
            {"data",
             QJsonArray{
                 QJsonObject{{"language", "en"},
                             {"title", "Client Invitation Terms"},
                             {"items", QJsonArray{clause("Access", "The client may raise requests "
                                                                   "only from the templates you "
                                                                   "share with them."),
                                                  clause("Data", "Requests and their attachments "
                                                                 "stay with your company."),
                                                  clause("Ending", "Either side may end the link "
                                                                   "at any time.")}},
                             {"agreement",
                              QJsonObject{{"text", "I agree to the client invitation terms."}}}},
                 QJsonObject{
                     {"language", "my"},
                     {"title", QString::fromUtf8("ဖောက်သည် ဖိတ်ကြားမှု စည်းကမ်းများ")},
                     {"items", QJsonArray{clause("ဝင်ရောက်ခွင့်", "မျှဝေထားသော ပုံစံများမှသာ တောင်းဆိုနိုင်သည်။"),
                                          clause("ဒေတာ", "တောင်းဆိုချက်များသည် သင့်ကုမ္ပဏီတွင် ရှိနေမည်။"),
                                          clause("အဆုံးသတ်ခြင်း", "နှစ်ဖက်စလုံး အချိန်မရွေး ရပ်စဲနိုင်သည်။")}},
                     {"agreement",
                      QJsonObject{{"text", QString::fromUtf8("ဖောက်သည် ဖိတ်ကြားမှု "
                                                             "စည်းကမ်းများကို သဘောတူပါသည်။")}}}}}}});

    // The same ids as the template pictures' world, which answers first when both run.
    QJsonObject detail = shotClientTemplate("st-1", "Leave Request", "request", {});
    // Two kinds of field, a free text and a choice with options, give the preview something to
    // draw for each.
    detail.insert("fields",
                  QJsonArray{QJsonObject{{"id", "f1"},
                                         {"key", "f1"},
                                         {"type", "text"},
                                         {"label", "Reason for leave"}},
                             QJsonObject{{"id", "f2"},
                                         {"key", "f2"},
                                         {"type", "radio"},
                                         {"label", "Half day"},
                                         {"options", QJsonArray{"Morning", "Afternoon"}}}});
    detail.insert("steps", QJsonArray{});
    backend.serveJson("/work-request-templates/st-1/actor-preview",
                      QJsonObject{{"data", QJsonArray{}}});
    backend.serveJson("/work-request-templates/st-1", QJsonObject{{"data", detail}});
    // With "st-1" and "st-3" saved and "st-2" ticked by hand, three of these four are ticked in
    // the access pictures and "st-4" stays unticked.
    backend.serveJson(
        "/work-request-templates",
        QJsonObject{
            {"data",
             QJsonArray{
                 shotClientTemplate("st-1", "Leave Request", "request", "2026-11-03T09:00:00Z"),
                 shotClientTemplate("st-2", "Laptop Purchase", "request", "2026-10-21T09:00:00Z"),
                 shotClientTemplate("st-3", "IT Support", "support", "2026-09-14T09:00:00Z"),
                 shotClientTemplate("st-4", "Travel Advance", "request", {})}}});
}

// The client object handed to the access page directly, without reading it from the list. It
// repeats the id, name, mail, status and approval time of the "ci-a4" row in serveClientWorld, so
// the two must be changed together. The saved template ids are not set here; the served row holds
// them.
ClientInvitation shotAcceptedClient() {
    ClientInvitation client;
    client.id = QStringLiteral("ci-a4");
    client.name = QStringLiteral("Irrawaddy Traders");
    client.email = QStringLiteral("hello@irrawaddy-traders.com");
    client.status = ClientInvitationStatus::approved;
    client.approvedAt = QDateTime::fromString(QStringLiteral("2026-09-06T02:30:00Z"), Qt::ISODate);
    client.templateAccess = ClientTemplateAccess::selected;
    return client;
}

// The access page's cards are in, with the second template ticked on top of the saved ones.
bool accessReady(ClientInvitationPage* page) {
    // The cast gives null while the access page is not there, and the cards may come later still,
    // so each step is tested before the next is used. An empty set of cards counts as not ready.
    // Ticks are not looked at; openAccess adds its own after this returns true.
    auto* access = qobject_cast<ClientTemplateAccessPage*>(page->access());
    return access && access->cards() && !access->cards()->cards().isEmpty();
}

// The page inside a route already in the window, so it is laid out for the window's size
// from the start.
ClientInvitationPage* pushClientPage(Navigator& navigator, ProviderContainer& container) {
    // The empty holder is pushed first and given 50 ms to take its place in the window; only then
    // is the page created inside it. The page is a child of the holder and is deleted with it, so
    // the returned pointer must not be used once the route has been popped and its holder is gone.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    navigator.push(new PageRoute(holder));
    settleFor(50);
    auto* page = new ClientInvitationPage(container, holder);
    column->addWidget(page);
    return page;
}

} // namespace

// Returns true only if each expected state was reached and each picture was saved. A state that
// does not appear in time skips its own picture and the run goes on with the next, so one call can
// report failure and still have written many pictures.
bool saveClientInvitationShots(QWidget& window, MyApp& app, ProviderContainer& container,
                               StillBackend& backend,
                               const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    serveClientWorld(backend);
    // The clients were built against the address the tool starts with.
    container.invalidate(clientInvitationRepositoryProvider);
    container.invalidate(ticketTemplateRepositoryProvider);
    // Set by hand before the first page is built, so the pages start from a known connection
    // state.
    container.read(checkHasInternetProvider).set(true);
    bool ok = true;

    // The three tabs.
    const std::pair<ClientInvitationStatus, const char*> tabs[] = {
        {ClientInvitationStatus::invited, "client_invitation_pending"},
        {ClientInvitationStatus::approved, "client_invitation_accepted"},
        {ClientInvitationStatus::revoked, "client_invitation_cancelled"}};
    for (const auto& [tab, name] : tabs) {
        for (const ShotLook& look : kShotLooks) {
            // Only the invited tab is shown in the dark looks; the other two are taken in the
            // light ones alone.
            if (tab != ClientInvitationStatus::invited && look.mode == AppThemeMode::dark) {
                continue;
            }
            look.apply(app);
            pushClientPage(*navigator, container);
            // The task is kept for the length of the picture but not awaited. Its progress is read
            // from the notifier's state instead, which lets the wait below have a time limit.
            QCoro::Task<void> selecting =
                container.read(clientInvitationNotifierProvider).selectTab(tab);
            const bool shown = settleUntil(
                [&container] {
                    const ClientInvitationState& state =
                        container.read(clientInvitationNotifierProvider).state();
                    // Both halves are needed: a list that is not loading may simply not have been
                    // asked for yet, and an empty one would make a picture without rows.
                    return !state.isLoading && !state.invitations.isEmpty();
                },
                3000);
            settleFor(300);
            ok = shown && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
            navigator->popUntilFirst();
            settleFor(100);
        }
    }

    // The invite form's three steps, then the success dialog.
    for (const ShotLook& look : {kShotLooks[0], kShotLooks[3]}) {
        look.apply(app);
        ClientInvitationPage* page = pushClientPage(*navigator, container);
        ClientInvitationNotifier& notifier = container.read(clientInvitationNotifierProvider);
        // Behind the sheet, the pending list the "Invite" button sits over.
        QCoro::Task<void> pending = notifier.selectTab(ClientInvitationStatus::invited);
        // The result is not used, since this list is only the backdrop of the form; the form's own
        // waits decide whether pictures are taken.
        settleUntil([&notifier] { return !notifier.state().isLoading; }, 3000);
        openInviteClientForm(container, page);
        settleFor(400);
        // The address has to be set before browseCompanies, which looks up the companies for it.
        notifier.setEmail(QStringLiteral("buyer@river-group.com"));
        QCoro::Task<void> browsing = notifier.browseCompanies();
        // Waits until the form exists and passes `check`. The form is read from the state again at
        // each poll, because it may be missing at first and may be replaced between polls. `check`
        // is copied into the inner lambda, while the notifier is held by reference and outlives
        // the wait.
        const auto formIs = [&notifier](auto check) {
            return settleUntil(
                [&notifier, check] {
                    const auto& form = notifier.state().form;
                    return form && check(*form);
                },
                3000);
        };
        bool shown = formIs([](const InviteFormState& form) { return form.isEmailResolved(); });
        settleFor(300);
        ok = shown && save(window, QStringLiteral("invite_client_email") + look.suffix()) && ok;
        // The steps inside read the form and its lookup without testing them, which holds only
        // once the address has been resolved. If it was not, the company and terms pictures are
        // left out and the result is already false.
        if (shown) {
            notifier.nextStep();
            notifier.selectCompany(notifier.state().form->lookup->selectable().first());
            shown = formIs([](const InviteFormState& form) { return form.selected.has_value(); });
            settleFor(300);
            ok = shown && save(window, QStringLiteral("invite_client_company") + look.suffix()) &&
                 ok;
            // Moves on to the terms, which are read from the notifier's state and not from the
            // form. The agreement is then ticked before the picture, so that it shows the step
            // completed.
            notifier.nextStep();
            shown = settleUntil([&notifier] { return notifier.state().terms.has_value(); }, 3000);
            notifier.setAgreedToTerms(true);
            settleFor(400);
            ok = shown && save(window, QStringLiteral("invite_client_terms") + look.suffix()) && ok;
        }
        // Takes down the form and leaves the client page under it, whether or not the steps above
        // were reached. The success dialog is then opened over that page directly, without
        // submitting the form, and popUntilFirst later clears both.
        navigator->pop();
        settleFor(300);
        showClientInvitationSuccessDialog(page);
        settleFor(500);
        ok = save(window, QStringLiteral("invite_client_sent") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }

    // The access page with a template previewed and one more ticked.
    const auto openAccess = [&](ClientInvitationPage* page) {
        // The state outlives the page here: no preview left from an earlier picture.
        container.read(clientTemplateAccessProvider(QStringLiteral("ci-a4"))).closePreview();
        container.read(clientInvitationNotifierProvider).openTemplateAccess(shotAcceptedClient());
        const bool shown = settleUntil([page] { return accessReady(page); }, 3000);
        if (shown) {
            ClientTemplateAccessNotifier& access =
                container.read(clientTemplateAccessProvider(QStringLiteral("ci-a4")));
            // One more template ticked than saved.
            if (!access.state().ticked.contains(QStringLiteral("st-2"))) {
                access.toggle(QStringLiteral("st-2"));
            }
        }
        return shown;
    };
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        ClientInvitationPage* page = pushClientPage(*navigator, container);
        bool shown = openAccess(page);
        // The preview is asked for only when the cards are in, and the longer settle gives its
        // reply time to arrive and be laid out.
        if (shown) {
            container.read(clientTemplateAccessProvider(QStringLiteral("ci-a4")))
                .showPreview(QStringLiteral("st-1"));
        }
        settleFor(600);
        ok = shown && save(window, QStringLiteral("client_access") + look.suffix()) && ok;
        navigator->popUntilFirst();
        settleFor(100);
    }

    // A narrow window: the list, then the preview in its place.
    for (const ShotLook& look : {kShotLooks[0], kShotLooks[3]}) {
        look.apply(app);
        // A navigator of its own serves as a separate window, so the main window keeps its size.
        // It is local to the loop body and goes away at the end of each look, so its page must not
        // be used after that.
        Navigator narrow;
        narrow.resize(760, 900);
        auto* page = new ClientInvitationPage(container);
        narrow.setHome(page);
        narrow.show();
        settleFor(100);
        // The wide pictures end with "st-1" previewed. As openAccess closes that preview first,
        // this picture shows the list; otherwise the preview could already stand in its place.
        const bool shown = openAccess(page);
        settleFor(400);
        ok = shown && save(narrow, QStringLiteral("client_access_narrow") + look.suffix()) && ok;
        // The list picture has to come first, because in this width the preview replaces the list.
        if (shown) {
            container.read(clientTemplateAccessProvider(QStringLiteral("ci-a4")))
                .showPreview(QStringLiteral("st-1"));
            settleFor(600);
            ok = save(narrow, QStringLiteral("client_access_narrow_preview") + look.suffix()) && ok;
        }
    }
    // Leaves the app in the first look, whichever one the last loop ended on.
    kShotLooks[0].apply(app);
    return ok;
}
