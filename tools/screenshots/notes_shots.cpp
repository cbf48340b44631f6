/*
 * Photographs the notes pages at desktop and at phone width, with five fixed notes and three tags
 * as the served data. Each shot gets a provider container and a notes page of its own, so a
 * selection or search made for one does not reach the next. The page is pushed on the app's
 * navigator, waits for its notes, is brought into the wanted scene, saved and popped, and must be
 * deleted before its container is disposed of. The window's size and layout constraint are
 * remembered at the start and put back at the end.
 */
#include "notes_shots.h"

#include "shot_settle.h"
#include "silent_report_scope.h"
#include "still_backend.h"

#include "common_widget/fields/common_search_field.h"
#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "core/session/app_keys.h"
#include "features/auth/data/error_report_scope.h"
#include "features/notes/presentation/pages/note_detail_page.h"
#include "features/notes/presentation/pages/note_search_page.h"
#include "features/notes/presentation/pages/notes_page.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/widgets/note_list_view.h"
#include "features/notes/presentation/widgets/set_note_password_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>

namespace {

QJsonObject stillTag(const QString& id, const QString& name) {
    return {{"id", id},
            {"name", name},
            {"created_by", "Aung Min Thu"},
            {"created_at", "2026-11-02T09:00:00Z"}};
}

// Builds a note body as a JSON list of insert operations: a bold start, the rest of the line and
// two bullet items, where the list attribute sits on the line break that ends the item. The texts
// go in unescaped, so they must not contain quotes or backslashes. Passing both to one arg call
// fills them in a single pass, so a percent sign in the first is not taken for a placeholder.
QString richBody(const QString& bold, const QString& rest) {
    return QStringLiteral("[{\"insert\":\"%1\",\"attributes\":{\"bold\":true}},"
                          "{\"insert\":\" %2\\n\"},{\"insert\":\"Call the yard\"},"
                          "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"bullet\"}},"
                          "{\"insert\":\"Check the invoices\"},"
                          "{\"insert\":\"\\n\",\"attributes\":{\"list\":\"bullet\"}}]")
        .arg(bold, rest);
}

// The day is padded to two digits, so 5 would become "05", and it sets both the created and
// updated times. A locked note loses its body whatever is passed, and pined_at is null unless the
// note is pinned.
QJsonObject stillNote(const QString& id, const QString& title, const QString& body,
                      const QJsonArray& tags, bool pinned, bool locked, int day) {
    const QString time = QStringLiteral("2026-12-%1T09:30:00Z").arg(day, 2, 10, QChar('0'));
    return {{"id", id},
            {"title", title},
            {"context", locked ? QString() : body},
            {"is_pinned", pinned},
            {"pined_at", pinned ? QJsonValue(time) : QJsonValue()},
            {"is_locked", locked},
            {"tags", tags},
            {"created_at", time},
            {"updated_at", time}};
}

// The scenes rely on these rows: there are five, the locked one is second, and 503 is the note
// that gets a password. The last note carries a tag with only an id, 9, which is not among the
// served tags.
QJsonObject stillNotes() {
    const QJsonObject suppliers = stillTag("1", "Suppliers");
    const QJsonObject finance = stillTag("2", "Finance");
    const QJsonObject logistics = stillTag("3", "Logistics");
    const QJsonArray rows{
        stillNote("501", "Supplier call: cement prices",
                  richBody("Cement", "went up 4% this month; ask Mandalay for a second quote."),
                  {suppliers, finance}, true, false, 28),
        stillNote("502", "Warehouse stock count", QString(), {logistics}, false, true, 27),
        stillNote("503", "Quarterly plan",
                  richBody("Q1 goals:", "open the Bago branch and hire two drivers."), {finance},
                  false, false, 26),
        stillNote("504", "Truck maintenance",
                  QStringLiteral("Plain text: tyres for truck 3 before the rains."), {logistics},
                  false, false, 25),
        stillNote("505", "Customer visit notes", richBody("Daw Hla:", "wants weekly deliveries."),
                  {QJsonObject{{"id", "9"}}}, false, false, 24),
    };
    return {{"data", rows},
            {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}, {"total", rows.size()}}}};
}

// A container for one shot, with an in-memory store in place of the real secure store, so nothing
// a scene stores there outlives the shot. The destructor disposes of it, so whatever uses the
// container has to be gone by then.
struct StillNotes {
    ProviderContainer container{
        {secureStoreProvider.overrideWithValue(
             std::shared_ptr<SecureStore>(std::make_shared<InMemorySecureStore>())),
         errorReportScopeProvider.overrideWithValue(
             std::shared_ptr<ErrorReportScope>(std::make_shared<SilentReportScope>())),
         noteCompanyIdProvider.overrideWithValue(QStringLiteral("still-notes"))}};
    ~StillNotes() { container.dispose(); }
};

enum class NotesScene { desktop, desktopLocked, pinSheet, mobileList, mobileDetail, search };

} // namespace

bool saveNotesShots(QWidget& window, MyApp& app, StillBackend& backend,
                    const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    backend.serveJson("/notes", stillNotes());
    backend.serveJson("/note-tags", QJsonObject{{"data", QJsonArray{stillTag("1", "Suppliers"),
                                                                    stillTag("2", "Finance"),
                                                                    stillTag("3", "Logistics")}}});
    const std::pair<NotesScene, const char*> scenes[] = {
        {NotesScene::desktop, "notes_desktop"},
        {NotesScene::desktopLocked, "notes_desktop_locked"},
        {NotesScene::pinSheet, "notes_pin_sheet"},
        {NotesScene::mobileList, "notes_mobile"},
        {NotesScene::mobileDetail, "notes_mobile_detail"},
        {NotesScene::search, "notes_mobile_search"},
    };
    // Remembered before any scene changes them; the default constraint stands in when the window
    // has no layout.
    const QSize before = window.size();
    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint;
    if (window.layout()) {
        constraint = window.layout()->sizeConstraint();
    }
    bool ok = true;
    for (const auto& [scene, name] : scenes) {
        const bool narrow = scene == NotesScene::mobileList || scene == NotesScene::mobileDetail ||
                            scene == NotesScene::search;
        if (narrow) {
            if (window.layout()) {
                // The layout's constraint can hold the window at the minimum its contents need. It
                // is lifted first and the minimum size cleared next, as the resize to phone width
                // would otherwise be cut short.
                window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            }
            window.setMinimumSize(0, 0);
            window.resize(420, 860);
        } else {
            window.resize(before);
            if (window.layout()) {
                window.layout()->setSizeConstraint(constraint);
            }
        }
        settleFor(200);
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // Declared inside the loop, so it is destroyed at the end of each pass, after the page
            // has been popped and deleted.
            StillNotes notes;
            ProviderContainer& container = notes.container;
            auto* page = new NotesPage(container);
            navigator->push(new PageRoute(page));
            // Five is the number of notes served. The result is kept, so a list that never fills
            // makes the shot fail further down.
            bool shown = settleUntil(
                [page] { return page->list() && page->list()->rows().size() == 5; }, 3000);
            switch (scene) {
            case NotesScene::desktop:
            case NotesScene::mobileList:
                break;
            case NotesScene::desktopLocked:
                // Index 1 is the second served note, 502, which is the locked one.
                container.read(noteSelectedIndexProvider).set(1);
                break;
            case NotesScene::pinSheet: {
                // Opened over the desktop page in set mode, for a note that is not locked yet.
                QCoro::Task<void> opened = SetNotePasswordSideSheet::show(
                    page, container, NotePasswordMode::set, QStringLiteral("503"));
                Q_UNUSED(opened);
                break;
            }
            case NotesScene::mobileDetail:
                // Acts on the first row as a tap would, which opens the note's detail page at
                // phone width.
                page->list()->act(0, NoteCardAction::tap);
                break;
            case NotesScene::search: {
                page->showSearchNotePage();
                settleFor(200);
                auto* search = navigator->findChild<NoteSearchPage*>();
                if (!search) {
                    // The break leaves only the switch: the shot is not saved, but the page is
                    // still popped and deleted below.
                    shown = false;
                    break;
                }
                // The text is set on the field and the search started directly, so no key presses
                // are needed.
                search->searchField()->setText(QStringLiteral("plan"));
                search->onSearch();
                break;
            }
            }
            settleFor(500);
            // Nothing is saved when the page did not come up; the earlier result is tested last,
            // so later shots go on after a failure.
            ok = shown && save(window, QString::fromLatin1(name) + look.suffix()) && ok;
            navigator->popUntilFirst();
            settleFor(100);
            // Qt holds back deferred deletions until control returns to a suitable event loop.
            // Sending them here removes the popped page while its container still exists; without
            // this it could outlive the container it was given.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The last scenes are narrow, so the window has to be widened again here, and its constraint
    // put back, before the caller goes on.
    window.resize(before);
    if (window.layout()) {
        window.layout()->setSizeConstraint(constraint);
    }
    // Leaves the app in light and English.
    ShotLook{AppThemeMode::light, false}.apply(app);
    return ok;
}
