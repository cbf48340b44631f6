/*
 * Drives the contact book page through a fixed list of scenes and hands the window to the caller's
 * save function for each scene and look. The small builders at the top make the server's answers,
 * which are registered with the backend before the first page opens. Each shot then gets its own
 * provider container and page, is driven to its scene, saved and torn down before the next one
 * begins. The scenes share the window, so its size and layout constraint are noted first and put
 * back at the end.
 */
#include "contact_book_shots.h"

#include "shot_settle.h"
#include "silent_report_scope.h"
#include "still_backend.h"

#include "common_widget/fields/common_text_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/auth/data/error_report_scope.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/offered/contact_book_tab_bar.h"
#include "features/contact_book/presentation/pages/contact_book_page.h"
#include "features/contact_book/presentation/providers/add_contact_form_notifier.h"
#include "features/contact_book/presentation/providers/contact_import_providers.h"
#include "features/contact_book/presentation/widgets/archived_contacts_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_excel_import_dialog.h"
#include "features/contact_book/presentation/widgets/contact_form_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_import_warning_dialog.h"
#include "features/contact_book/presentation/widgets/contact_list_view.h"
#include "features/contact_book/presentation/widgets/contact_profile_side_sheet.h"
#include "features/contact_book/presentation/widgets/contact_search_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QLineEdit>

namespace {

// Builds one contact row in the server's shape. The username is the first word of the name in
// lower case plus ".social", so "Ma Thin Thin Aye" gives "ma.social". Names that begin with the
// same title share a username, as both "Daw" clients do, so tell rows apart by id.
QJsonObject stillContact(const QString& id, const QString& name, const QString& status,
                         const QString& phone, const QString& email, const QString& company) {
    QJsonObject row{{"id", id},
                    {"name", name},
                    {"status", status},
                    {"phone", phone},
                    {"email", email},
                    {"can_manage", true},
                    {"username", name.section(' ', 0, 0).toLower() + ".social"}};
    // An empty company leaves the key out altogether, while an empty phone or email is still sent
    // as an empty string.
    if (!company.isEmpty()) {
        row.insert("company_name", company);
    }
    return row;
}

// Wraps the rows as a single page: the current page equals the last one, so there is no next page
// to ask for, and the total follows the row count, 5 for the clients.
QJsonObject stillPage(const QJsonArray& rows) {
    return {{"data", rows},
            {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}, {"total", rows.size()}}}};
}

// The scenes lean on the count and order of these rows: the page counts as loaded at exactly 5
// rows, the details scene opens index 0 and the invitation scene index 2. Adding or moving a
// client means changing those numbers too.
QJsonArray stillClients() {
    QJsonObject first = stillContact("ct-1", "Daw Hla Hla Myint", "account_chatted", "09420011221",
                                     "hla@goldenrice.example", "Golden Myanmar Rice");
    // The first client carries the fullest record because the details sheet is opened on it; the
    // others do without these fields.
    first.insert("secondary_phones", QJsonArray{"09795551234"});
    first.insert(
        "township",
        QJsonObject{{"name_en", "Bahan"}, {"name_mm", "ဗဟန်း"}, {"postcode_full", "11201"}});
    first.insert("address", "No. 12, Pyay Road");
    first.insert("conversation_slug", "dm-ct-1");
    return {first,
            stillContact("ct-2", "U Kyaw Min Oo", "invitation_pending", "09420011222", "",
                         "Shwe Taung Trading"),
            stillContact("ct-3", "Ma Thin Thin Aye", "no_account", "", "thinthin@mail.example", ""),
            stillContact("ct-4", "Ko Zaw Lin Htet", "account_no_chat", "09420011224", "",
                         "Ayeyar Logistics"),
            stillContact("ct-5", "Daw Khin Mar Lwin", "no_account", "09420011225",
                         "khinmar@mail.example", "")};
}

// Five members with ids 300 to 304. The members scene waits for id 300 in the first row, so that
// row must stay first.
QJsonArray stillMembers() {
    QJsonArray rows;
    const char* names[] = {"Aung Min Thu", "Kyaw Zin Htet", "Mya Thandar", "Nilar Win",
                           "Thiha Soe"};
    const char* roles[] = {"Owner", "Sales Manager", "Accountant", "Designer", "Driver"};
    // Both arrays need an entry for each i. For i = 3 the row is id 303, phone 09420011303, Nilar
    // Win, Designer; odd rows get account_chatted and even rows account_no_chat.
    for (int i = 0; i < 5; ++i) {
        rows.append(
            QJsonObject{{"id", QString::number(300 + i)},
                        {"name", names[i]},
                        {"phone", QStringLiteral("0942001130%1").arg(i)},
                        {"status", i % 2 ? "account_chatted" : "account_no_chat"},
                        {"role", QJsonObject{{"name", roles[i]}, {"system_type", "staff"}}}});
    }
    return rows;
}

// Postcode 11201 has to stay in this list, since the first client's township uses it and the form
// scenes pick it by that code.
QJsonArray stillTownships() {
    return {
        QJsonObject{{"name_en", "Bahan"}, {"name_mm", "ဗဟန်း"}, {"postcode_full", "11201"}},
        QJsonObject{{"name_en", "Sanchaung"}, {"name_mm", "စမ်းချောင်း"}, {"postcode_full", "11111"}},
        QJsonObject{{"name_en", "Kamayut"}, {"name_mm", "ကမာရွတ်"}, {"postcode_full", "11041"}}};
}

// Holds the providers of a single shot. Disposal sits in the destructor, so it runs whenever the
// loop body ends, and widgets built on the container have to be gone by then.
struct StillContactBook {
    // The store lives in memory, the permissions are a fixed set and a direct chat may be started
    // with every contact, so none of these is looked up from a signed-in account.
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(
             std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
         errorReportScopeProvider.overrideWithValue(
             std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
         currentPermissionsProvider.overrideWithValue(
             QSet<QString>{"view_contact", "share_contact_with_company", "manage_shared_contact"}),
         canStartDirectChatProvider.overrideWith([](Ref&, const QString&) { return true; })}};
    ~StillContactBook() { container.dispose(); }
};

// The scene decides how the page is driven and how wide the window is. The order here has no
// effect, because the run follows the scenes table.
enum class ContactScene {
    clients,
    members,
    mobileList,
    detailsSheet,
    inviteSheet,
    formSecondary,
    formSavePrompt,
    formBlockedPrompt,
    archived,
    search,
    importChosen,
    importWarning
};

// A refused sheet: a general error, a cell typed wrong, one left empty, one the server read.
MemberImportCheck stillRefusedCheck() {
    MemberImportCheck check;
    // Row 3 is the one row given in parsed form; rows 2 and 4 appear just through their errors and
    // sheet values.
    check.rows = {{3, "Nang Seng Pan", "0942011", "Cashier", "Retail"}};
    // An error with neither row nor field speaks for the whole sheet. The email error of row 2
    // brings the typed text along, while the other cell errors carry none.
    check.errors = {
        {std::nullopt, std::nullopt, "The sheet has a hidden column.", std::nullopt},
        {2, ContactImportField::email, "The email must be a valid email address.",
         QStringLiteral("zawzaw@shwepyi")},
        {3, ContactImportField::systemRole, "The selected system role is invalid.", std::nullopt},
        {4, ContactImportField::name, "The name is required.", std::nullopt}};
    // Adds cell texts by row number. The role error of row 3 has no text of its own, so "chief"
    // comes from here. Row 4 is given an email and no name, which matches the error about its
    // empty name.
    return check.withSheetValues(
        {{2,
          {{ContactImportField::name, "Zaw Zaw"},
           {ContactImportField::systemRole, "staff"},
           {ContactImportField::department, "Sales"}}},
         {3, {{ContactImportField::systemRole, "chief"}}},
         {4, {{ContactImportField::email, "import.four@shwepyitrading.com.mm"}}}});
}

} // namespace

// Returns true if every shot was ready and saved. A shot that fails does not stop the ones after
// it.
bool saveContactBookShots(QWidget& window, MyApp& app, StillBackend& backend,
                          const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    // Pages can't be pushed without a navigator, so the call ends here, before the backend or the
    // window has been touched.
    if (!navigator) {
        return false;
    }
    // These answers are set once and serve all shots, so they must be in place before the first
    // page is pushed.
    backend.serveJson(
        "/contacts/archived",
        stillPage({stillContact("ar-1", "Daw Mya Mya", "no_account", "09420011299",
                                "mya@mail.example", "Old Client Ltd"),
                   stillContact("ar-2", "U Tun Tun", "no_account", "09420011298", "", "")}));
    backend.serveJson("/contacts", stillPage(stillClients()));
    backend.serveJson("/company/member-book", stillPage(stillMembers()));
    backend.serveJson("/locations/townships", QJsonObject{{"data", stillTownships()}});
    const std::pair<ContactScene, const char*> scenes[] = {
        {ContactScene::clients, "contact_book_clients"},
        {ContactScene::members, "contact_book_members"},
        {ContactScene::mobileList, "contact_book_mobile"},
        {ContactScene::detailsSheet, "contact_details_sheet"},
        {ContactScene::inviteSheet, "contact_invite_sheet"},
        {ContactScene::formSecondary, "contact_form_secondary_phones"},
        {ContactScene::formSavePrompt, "contact_form_save_prompt"},
        {ContactScene::formBlockedPrompt, "contact_form_blocked_prompt"},
        {ContactScene::archived, "contact_archived_sheet"},
        {ContactScene::search, "contact_search_sheet"},
        {ContactScene::importChosen, "contact_import_dialog"},
        {ContactScene::importWarning, "contact_import_warning"},
    };
    // Both values are read before the narrow scenes change them; without a layout the default
    // constraint stands in and is never applied.
    const QSize before = window.size();
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
    }
    bool ok = true;
    for (const auto& [scene, name] : scenes) {
        const bool narrow = scene == ContactScene::mobileList ||
                            scene == ContactScene::detailsSheet ||
                            scene == ContactScene::inviteSheet;
        // The layout's constraint and the minimum size could each hold the window wider than 420,
        // so both are lifted before the resize.
        if (narrow) {
            if (window.layout()) {
                window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            }
            window.setMinimumSize(0, 0);
            window.resize(420, 860);
        } else {
            // The window is widened first and the layout bound to its constraint again afterwards,
            // the reverse of the narrow branch.
            window.resize(before);
            if (window.layout()) {
                window.layout()->setSizeConstraint(constraint);
            }
        }
        settleFor(200);
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // Declared inside the loop so that a draft, a search or a chosen tab can't carry over
            // into the next shot. It is destroyed at the end of the body, after the page has been
            // popped.
            StillContactBook book;
            ProviderContainer& container = book.container;
            auto* page = new ContactBookPage(container);
            navigator->push(new PageRoute(page));
            // The list may not exist yet, hence the null check. On a timeout shown becomes false
            // and the shot is not saved, though the scene's steps still run.
            bool shown = settleUntil(
                [page] { return page->list() && page->list()->rows().size() == 5; }, 3000);
            switch (scene) {
            // Both scenes show the page as loaded and differ just in the window width set above.
            case ContactScene::clients:
            case ContactScene::mobileList:
                break;
            case ContactScene::members:
                page->tabBar()->choose(ContactBookTab::companyMember);
                // Clients and members both come to five rows, so the count can't tell when the tab
                // has switched. The first row's id can: it goes from "ct-1" to "300".
                shown = settleUntil(
                    [page] {
                        return !page->list()->rows().isEmpty() &&
                               page->list()->rows().first().contact.id == QLatin1String("300");
                    },
                    3000);
                break;
            case ContactScene::detailsSheet:
            case ContactScene::inviteSheet: {
                // In the served order index 0 is ct-1, who has an account and a chat, and index 2
                // is ct-3, who has no account to chat with. value() gives an empty contact instead
                // of failing when the index is out of range.
                const Contact contact =
                    page->list()->rows().value(scene == ContactScene::detailsSheet ? 0 : 2).contact;
                // The task is kept but not awaited, so the code can go on to take the picture
                // while the sheet is open. The other scenes open their sheets and dialogs the same
                // way.
                QCoro::Task<void> opened =
                    scene == ContactScene::detailsSheet
                        ? ContactProfileSideSheet::showDetails(container, page, contact)
                        : ContactProfileSideSheet::showInvite(container, page, contact);
                Q_UNUSED(opened);
                // The wait stands left of "&& shown" so that it runs even after the page itself
                // timed out, and the earlier failure still counts.
                shown = settleUntil(
                            [navigator] {
                                return navigator->findChild<ContactProfileSideSheet*>() != nullptr;
                            },
                            3000) &&
                        shown;
                break;
            }
            case ContactScene::formSecondary:
            case ContactScene::formSavePrompt:
            case ContactScene::formBlockedPrompt: {
                QCoro::Task<void> opened = ContactFormSideSheet::show(container, page);
                Q_UNUSED(opened);
                settleFor(200);
                auto* form = navigator->findChild<ContactFormSideSheet*>();
                if (!form) {
                    shown = false;
                    break;
                }
                // The name goes to the field, which is what the picture shows, and to the
                // notifier, which holds the form's state; the two must agree.
                form->nameField()->setText(QStringLiteral("Ko Aung Kyaw"));
                container.read(addContactFormProvider).updateName(QStringLiteral("Ko Aung Kyaw"));
                // The blocked prompt is shown for a form with a name and nothing more. The other
                // two scenes also get a phone, two secondary phones and a township.
                if (scene != ContactScene::formBlockedPrompt) {
                    form->phoneField()->setText(QStringLiteral("09420011230"));
                    container.read(addContactFormProvider)
                        .updatePhone(QStringLiteral("09420011230"));
                    // Both rows are added before they are filled, because at(0) and at(1) need an
                    // index that exists.
                    form->addSecondaryPhone();
                    form->addSecondaryPhone();
                    form->secondaryFields().at(0)->setText(QStringLiteral("09795550101"));
                    form->secondaryFields().at(1)->setText(QStringLiteral("09795550102"));
                    container.read(addContactFormProvider).updatePostcode(QStringLiteral("11201"));
                }
                settleFor(300);
                // The secondary phones scene keeps the form open; the other two ask it to close,
                // which brings up the prompt to be pictured.
                if (scene != ContactScene::formSecondary) {
                    form->requestClose();
                    settleFor(300);
                }
                break;
            }
            case ContactScene::archived: {
                QCoro::Task<void> opened = ArchivedContactsSideSheet::show(container, page);
                Q_UNUSED(opened);
                // Finding the sheet is not enough, since it has other bodies than the list; the
                // picture has to wait for the archived rows.
                shown =
                    settleUntil(
                        [navigator] {
                            auto* sheet = navigator->findChild<ArchivedContactsSideSheet*>();
                            return sheet && sheet->body() == ArchivedContactsSideSheet::Body::list;
                        },
                        3000) &&
                    shown;
                break;
            }
            case ContactScene::search: {
                QCoro::Task<void> opened = ContactSearchSideSheet::show(container, page);
                Q_UNUSED(opened);
                settleFor(200);
                auto* sheet = navigator->findChild<ContactSearchSideSheet*>();
                if (!sheet) {
                    shown = false;
                    break;
                }
                // Typing "ma" starts the search, and the wait below holds until the sheet has
                // moved on to its results.
                sheet->socialField()->lineEdit()->insert(QStringLiteral("ma"));
                shown =
                    settleUntil(
                        [sheet] { return sheet->body() == ContactSearchSideSheet::Body::results; },
                        3000) &&
                    shown;
                break;
            }
            case ContactScene::importChosen: {
                page->tabBar()->choose(ContactBookTab::companyMember);
                settleFor(200);
                QCoro::Task<void> opened = showContactExcelImportDialog(page, container);
                Q_UNUSED(opened);
                // The file is handed over by name and path, as a drop would do, so no file picker
                // opens. Nothing here creates a file at that path.
                container.read(contactExcelImportProvider)
                    .acceptDroppedFile(QStringLiteral("new-members.xlsx"),
                                       QStringLiteral("/tmp/new-members.xlsx"));
                shown = settleUntil(
                            [navigator] {
                                return navigator->findChild<ContactExcelImportDialog*>() != nullptr;
                            },
                            3000) &&
                        shown;
                break;
            }
            case ContactScene::importWarning: {
                page->tabBar()->choose(ContactBookTab::companyMember);
                settleFor(200);
                // The dialog receives a finished check directly, so no sheet has to be uploaded or
                // refused first.
                QCoro::Task<void> opened =
                    showContactImportWarningDialog(page, stillRefusedCheck());
                Q_UNUSED(opened);
                shown =
                    settleUntil(
                        [navigator] {
                            return navigator->findChild<ContactImportWarningDialog*>() != nullptr;
                        },
                        3000) &&
                    shown;
                break;
            }
            }
            settleFor(400);
            // save comes before "&& ok", so an earlier failure doesn't skip this picture; a shot
            // that never became ready is skipped and makes the result false.
            ok = shown && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
            // Takes away the page and whatever was opened over it, while their container is still
            // alive.
            navigator->popUntilFirst();
            settleFor(100);
            // Widgets released with deleteLater are destroyed now, before book disposes the
            // container they refer to, and before the next round's findChild could come upon an
            // old sheet.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The last scenes are wide already, but this also holds if a narrow one is moved to the end of
    // the table.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    // The last look may have left another theme or language on, so the app is set back to light
    // for whatever runs next.
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
