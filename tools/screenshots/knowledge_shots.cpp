/*
 * Feeds canned server answers to the knowledge pages and saves pictures of them in four looks. The
 * first function takes the editor sheet in four states, then builds a list of entries and opens
 * the page and the drafts sheet with a second container that grants the needed permissions. It
 * hands that container and the rows to the second function, which takes the small size, search,
 * tags and empty list. Answers have to be served before the page that asks for them is pushed.
 * Popped pages go away late, so tasks and containers are held longer than the picture needs.
 */
#include "knowledge_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/company/presentation/current_company_providers.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/offered/knowledge_tags_page.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"
#include "features/knowledge/presentation/widgets/create_knowledge_tag_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_drafts_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_search_sheet.h"
#include "features/role_permission/presentation/current_role_providers.h"
#include "framework/async/coro.h"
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
#include <QLineEdit>
#include <QTest>

#include <optional>
#include <tuple>

namespace {

// Wraps plain text as a rich text document with a single insert: Hi becomes [{"insert":"Hi\n"}],
// where the \n is a JSON escape, not a real line break. The text goes in unescaped, so it must
// contain no double quote or backslash.
QString knowledgeShotDelta(const QString& text) {
    return QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text);
}

// Builds the sample entry in one of two forms: a private draft with an attachment, or, for any
// other status, a public entry without one.
Knowledge knowledgeShotEntry(KnowledgeStatus status) {
    Knowledge entry;
    // The draft's id lies outside 5001 to 5006, the ids given to the listed entries further down.
    entry.id = status == KnowledgeStatus::draft ? QStringLiteral("5046") : QStringLiteral("5001");
    entry.status = status;
    entry.channel = status == KnowledgeStatus::draft ? KnowledgeChannel::privateChannel
                                                     : KnowledgeChannel::publicChannel;
    entry.title = status == KnowledgeStatus::draft ? QStringLiteral("Draft: Warehouse safety")
                                                   : QStringLiteral("Onboarding checklist");
    entry.content = knowledgeShotDelta(
        status == KnowledgeStatus::draft
            ? QStringLiteral("Helmets and vests at the loading bay, every shift.")
            : QStringLiteral("Laptop, badge and the first week's meetings for every new hire."));
    entry.tags = {KnowledgeTag{.id = "701", .name = "HR"},
                  KnowledgeTag{.id = "712", .name = "Onboarding"}};
    if (status == KnowledgeStatus::draft) {
        UploadedFile file;
        file.id = QStringLiteral("kfile-relative");
        file.filePath = QStringLiteral("knowledge/handbook.pdf");
        // The address is the same relative path as the file's, not a full one. With the completed
        // status and a progress of 1.0 the attachment counts as uploaded already.
        file.uploadUrl = file.filePath;
        file.fileName = QStringLiteral("handbook.pdf");
        file.fileSize = 24576;
        file.mimeType = QStringLiteral("application/pdf");
        file.type = FileType::document;
        file.uploadStatus = UploadStatus::completed;
        file.uploadProgress = 1.0;
        entry.attachments = {file};
    }
    return entry;
}

} // namespace

// Declared ahead because the function below calls it last, while its body stands at the end. The
// rows are passed on so that it can serve the same list again after showing an empty one.
bool saveKnowledgeMoreShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            StillBackend& backend,
                            const std::function<bool(QWidget&, const QString&)>& save,
                            const QJsonArray& rows);

bool saveKnowledgeShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    // Tested before any answer is served or any look is set, so a missing navigator changes
    // nothing.
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    QJsonArray tags;
    for (const char* name : {"HR", "Finance", "Operations", "Onboarding"}) {
        // The id comes from the size before the append, so the four tags are numbered 701 to 704.
        tags.append(QJsonObject{{"id", QString::number(701 + tags.size())}, {"name", name}});
    }
    backend.serveJson("/core-company-knowledge-tags", QJsonObject{{"data", tags}});
    // The answer is itself a rich text document inside a JSON string, the same form as an entry's
    // content.
    backend.serveJson("/message/refactor",
                      QJsonObject{{"message", knowledgeShotDelta(QStringLiteral(
                                                  "Visitors sign in at the front desk and wear "
                                                  "their badge until they leave the building."))}});
    enum class KnowledgeScreen { fresh, draft, published, rewritten };
    const std::pair<KnowledgeScreen, const char*> screens[] = {
        {KnowledgeScreen::fresh, "knowledge_editor_new"},
        {KnowledgeScreen::draft, "knowledge_editor_draft"},
        {KnowledgeScreen::published, "knowledge_editor_published"},
        {KnowledgeScreen::rewritten, "knowledge_editor_rewritten"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    // This state belongs to one container; the second container made below has to be told
    // separately.
    container.read(checkHasInternetProvider).set(true);
    for (const auto& [screen, baseName] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // An empty page for each picture, only there for the sheet to open over.
            auto* page = new QWidget(&window);
            navigator->push(new PageRoute(page));
            settleFor(200);
            // Stays empty for the new and the rewritten screen, which open the sheet without an
            // entry and type into it instead.
            std::optional<Knowledge> existing;
            if (screen == KnowledgeScreen::draft) {
                existing = knowledgeShotEntry(KnowledgeStatus::draft);
            } else if (screen == KnowledgeScreen::published) {
                existing = knowledgeShotEntry(KnowledgeStatus::published);
            }
            // Held until the end of the turn, so it outlives both the picture and the pop that
            // closes the page under the sheet.
            TaskResult<void> sheet(showCreateKnowledgeSideSheet(page, container, existing));
            settleFor(400);
            for (auto* shown : navigator->findChildren<CreateKnowledgeSideSheet*>()) {
                // Sheets of earlier pictures can linger as hidden children of the navigator;
                // typing has to go to the one on screen.
                if (!shown->isVisible()) {
                    continue;
                }
                if (screen == KnowledgeScreen::fresh || screen == KnowledgeScreen::rewritten) {
                    // The title is typed as key presses, while the body is put in through the
                    // editor's controller. Both come before the rewrite below, which needs a text
                    // to work on.
                    QTest::keyClicks(shown->titleField(), "Visitor badges");
                    shown->controller().insertText(
                        QStringLiteral("visitors sign in at front desk, badge on"));
                }
                if (screen == KnowledgeScreen::rewritten) {
                    TaskResult<void> rewrite(shown->onAiGenerate());
                    // Waits for the rewrite to finish, because its task is a local that goes at
                    // the next brace and the picture should show the new text.
                    settleUntil([&rewrite] { return rewrite.isDone(); }, 3000);
                }
            }
            settleFor(500);
            const QString shot =
                QString::fromLatin1(baseName) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // The save is called first and its result combined after, so a failure is remembered
            // without skipping the remaining pictures.
            ok = save(window, shot) && ok;
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // The knowledge base page with its first entry beside the list, and the drafts sheet.
    auto row = [](const Knowledge& entry, const QString& author) {
        // Turns an entry into the JSON of a list row. A missing title becomes an empty string, and
        // any status but draft is sent as published. Tags and attachments are left out here; the
        // first row gets its own below.
        return QJsonObject{
            {"id", entry.id},
            {"title", entry.title.value_or(QString())},
            {"content", entry.content},
            {"channel", entry.channel == KnowledgeChannel::publicChannel ? "public" : "private"},
            {"status", entry.status == KnowledgeStatus::draft ? "draft" : "published"},
            {"is_mine", true},
            {"created_at", "2026-12-20T09:30:00.000Z"},
            {"updated_at", "2026-12-20T09:30:00.000Z"},
            {"author", QJsonObject{{"id", 1}, {"name", author}}}};
    };
    QJsonArray rows;
    const char* titles[] = {"Onboarding checklist", "Expense claims",   "Leave policy",
                            "Warehouse safety",     "Customer refunds", "Travel booking"};
    for (int i = 0; i < 6; ++i) {
        Knowledge entry = knowledgeShotEntry(KnowledgeStatus::published);
        entry.id = QString::number(5001 + i);
        entry.title = QString::fromLatin1(titles[i]);
        // Even positions are public and odd ones private, so the six rows alternate and show both
        // channels.
        entry.channel = i % 2 ? KnowledgeChannel::privateChannel : KnowledgeChannel::publicChannel;
        rows.append(row(entry, QStringLiteral("Aung Min Thu")));
    }
    // The draft count is a number of its own, not derived from the rows, which are all published.
    backend.serveJson("/core-company-knowledges",
                      QJsonObject{{"data", rows},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}},
                                  {"draft_count", 4}});
    // The first entry as the pane loads it: tags, every kind of attachment, one without a
    // size; addresses are the server's (relative ones go to the content host).
    QJsonObject first = rows.at(0).toObject();
    // Replaces the plain content. In this format a list attribute sits on the line break that ends
    // an item, so "Collect the laptop" and "Meet the team" become items one and two, while the
    // first sentence, with its own line break, stays a paragraph.
    first.insert("content",
                 QStringLiteral("[{\"insert\":\"Laptop, badge and the first week's meetings for "
                                "every new hire.\\nCollect the laptop\"},{\"insert\":\"\\n\","
                                "\"attributes\":{\"list\":\"ordered\"}},{\"insert\":\"Meet "
                                "the team\"},{\"insert\":\"\\n\",\"attributes\":{\"list\":"
                                "\"ordered\"}}]"));
    first.insert("tags", QJsonArray{QJsonObject{{"id", "701"}, {"name", "HR"}},
                                    QJsonObject{{"id", "712"}, {"name", "Onboarding"}}});
    QJsonArray files;
    // A size of -1 marks the file that is sent without one. The others run from 1.5 KiB to 1 MiB.
    const std::tuple<const char*, const char*, int> kinds[] = {
        {"front-desk.png", "image", 48128},   {"floor-plan.png", "image", 1536},
        {"welcome-pack.pdf", "file", 245760}, {"first-week.docx", "file", 18432},
        {"contacts.xlsx", "file", -1},        {"templates.zip", "file", 1048576}};
    for (const auto& [name, type, size] : kinds) {
        QJsonObject file{{"id", QString::fromLatin1(name)},
                         {"type", type},
                         {"file_url", QStringLiteral("knowledge/") + QString::fromLatin1(name)},
                         {"file_name", name}};
        // Leaves the key out altogether instead of sending a negative or zero size.
        if (size >= 0) {
            file.insert("size", size);
        }
        files.append(file);
    }
    first.insert("attachments", files);
    // The object taken from the array was a copy, so the added tags and attachments reach the list
    // only by being put back.
    rows.replace(0, first);
    // Served again because the earlier answer holds its own copy of the rows, from before the
    // first one was replaced.
    backend.serveJson("/core-company-knowledges",
                      QJsonObject{{"data", rows},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}},
                                  {"draft_count", 4}});
    // Gives each entry an answer under its own id, such as 5001, with the same data as its row.
    // This comes after the replacement, so the first entry's details include the tags and
    // attachments.
    for (const QJsonValue& listed : rows) {
        backend.serveJson("/core-company-knowledges/" +
                              listed.toObject().value("id").toString().toLatin1(),
                          QJsonObject{{"data", listed}});
    }
    // A member who may write and edit, in the shell's company with the shell's role.
    // Kept until the tool ends: the popped pages go later than this function returns.
    static ProviderContainer* permittedHolder = nullptr;
    // The company and role are read from the shell's container once, here, and stay fixed in the
    // new one; only the permissions are made up.
    permittedHolder = new ProviderContainer({
        currentPermissionsProvider.overrideWithValue(
            QSet<QString>{"view_core_knowledge", "create_core_knowledge", "edit_core_knowledge"}),
        currentCompanyProvider.overrideWithValue(container.read(currentCompanyProvider)),
        currentRoleNameProvider.overrideWithValue(container.read(currentRoleNameProvider)),
    });
    ProviderContainer& permitted = *permittedHolder;
    // A new container starts with its own connectivity state, so the value set on the shell's
    // container does not count here.
    permitted.read(checkHasInternetProvider).set(true);
    for (const bool drafts : {false, true}) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            auto* page = makeKnowledgeSettingsPage(permitted, &window);
            navigator->push(new PageRoute(page));
            settleFor(600);
            // Empty for the plain page. For the drafts it is filled inside the if but lives until
            // after the pop, which a local inside that block would not.
            std::optional<TaskResult<void>> sheet;
            if (drafts) {
                sheet.emplace(KnowledgeDraftsSheet::open(page, permitted, nullptr));
                settleFor(600);
            }
            const QString shot =
                QString::fromLatin1(drafts ? "knowledge_drafts_sheet" : "knowledge_page") +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            ok = save(window, shot) && ok;
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // Gets the permitted container, not the shell's, so these pages have the view, create and edit
    // permissions as well. It stands before the && so that it runs even after an earlier failure.
    ok = saveKnowledgeMoreShots(window, app, permitted, backend, save, rows) && ok;
    // The calls above end on the dark Myanmar look, so the theme and language are set back here
    // for both functions.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}

namespace {

const std::pair<AppThemeMode, bool> kKnowledgeLooks[] = {{AppThemeMode::light, false},
                                                         {AppThemeMode::light, true},
                                                         {AppThemeMode::dark, false},
                                                         {AppThemeMode::dark, true}};

// Adds the look to the base name: "knowledge_tag_sheet" in dark and Myanmar becomes
// "knowledge_tag_sheet_dark_my".
QString knowledgeShotName(const char* base, AppThemeMode mode, bool myanmar) {
    return QString::fromLatin1(base) +
           (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
           (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
}

} // namespace

// The small-size page, the search sheet with results, the empty page, and the tags page
// with its table (and cards at the small size) and the rename sheet.
bool saveKnowledgeMoreShots(QWidget& window, MyApp& app, ProviderContainer& container,
                            StillBackend& backend,
                            const std::function<bool(QWidget&, const QString&)>& save,
                            const QJsonArray& rows) {
    // Used below without a test, as the caller has already returned if there is no navigator.
    Navigator* navigator = navigatorKey.currentState();
    const QSize wide = window.size();
    bool ok = true;
    enum class Screen { small, search, empty, tags, tagsSmall, tagSheet };
    // The pictures follow this list, not the order of the enum. The empty page has to stay last:
    // it swaps the served entries for an empty list, which any knowledge page after it would show
    // too.
    const std::pair<Screen, const char*> screens[] = {
        {Screen::small, "knowledge_page_small"},   {Screen::search, "knowledge_search_sheet"},
        {Screen::tags, "knowledge_tags_page"},     {Screen::tagsSmall, "knowledge_tags_page_small"},
        {Screen::tagSheet, "knowledge_tag_sheet"}, {Screen::empty, "knowledge_page_empty"}};
    QJsonArray tags;
    const char* names[] = {"HR",    "Finance",   "Operations", "IT",     "Legal",  "Safety",
                           "Sales", "Logistics", "Payroll",    "Travel", "Policy", "Onboarding"};
    // Numbers the tags from 701 to 712, so HR and Onboarding get the same ids as the tags on the
    // sample entries. The day in the timestamp counts down from 20 to 09 and is padded to two
    // digits, as the last three would otherwise have only one.
    for (int i = 0; i < 12; ++i) {
        QJsonObject tag{
            {"id", QString::number(701 + i)},
            {"name", names[i]},
            {"created_at",
             QStringLiteral("2026-12-%1T08:15:00.000Z").arg(20 - i, 2, 10, QLatin1Char('0'))}};
        // The fourth tag, IT, has no creator, so the table is also shown with that value missing.
        if (i != 3) {
            tag.insert("creator", QJsonObject{{"id", 1}, {"name", "Aung Min Thu"}});
        }
        tags.append(tag);
    }
    backend.serveJson(
        "/core-company-knowledge-tags",
        QJsonObject{{"data", tags}, {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}});
    for (const auto& [screen, baseName] : screens) {
        if (screen == Screen::empty) {
            backend.serveJson(
                "/core-company-knowledges",
                QJsonObject{{"data", QJsonArray()},
                            {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}},
                            {"draft_count", 0}});
            // Drops the list the provider already holds, so the next page asks again and gets the
            // empty answer. Once is enough for all four looks, since the answer stays the same.
            container.invalidate(knowledgeListProvider);
        }
        for (const auto& [mode, myanmar] : kKnowledgeLooks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            const bool small = screen == Screen::small || screen == Screen::tagsSmall;
            // The layout's constraint and the minimum size are both lifted first, since either
            // could keep the window from shrinking to 420 by 860.
            if (window.layout()) {
                window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
            }
            window.setMinimumSize(0, 0);
            window.resize(small ? QSize(420, 860) : wide);
            settleFor(150);
            // The rename sheet counts as a tag screen as well, because it opens over the tags
            // page.
            const bool tagScreen =
                screen == Screen::tags || screen == Screen::tagsSmall || screen == Screen::tagSheet;
            QWidget* page = tagScreen ? makeKnowledgeTagsPage(container, &window)
                                      : makeKnowledgeSettingsPage(container, &window);
            navigator->push(new PageRoute(page));
            settleFor(700);
            // Declared outside the two branches so that an open sheet's task lasts through the
            // picture and the pop.
            std::optional<TaskResult<void>> sheet;
            if (screen == Screen::search) {
                // The callback does nothing: no result is picked, only the list of results is
                // shown.
                sheet.emplace(KnowledgeSearchSheet::open(page, container, [](const Knowledge&) {}));
                settleFor(500);
                if (auto* shown = navigator->findChild<KnowledgeSearchSheet*>()) {
                    QTest::keyClicks(shown->searchField()->lineEdit(), "onboarding");
                }
                // A longer wait than elsewhere, as the search has to run and its results have to
                // be laid out after the last key.
                settleFor(1200);
            }
            if (screen == Screen::tagSheet) {
                // The sheet is given an existing tag, the first one of the table, which makes it a
                // rename and not a new tag.
                KnowledgeTag tag;
                tag.id = QStringLiteral("701");
                tag.name = QStringLiteral("HR");
                sheet.emplace(CreateKnowledgeTagSheet::open(page, container, tag));
                settleFor(600);
            }
            ok = save(window, knowledgeShotName(baseName, mode, myanmar)) && ok;
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // Puts the starting size back whichever screen came last in the list.
    window.resize(wide);
    // Later modules find the listed entries again.
    backend.serveJson("/core-company-knowledges",
                      QJsonObject{{"data", rows},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}},
                                  {"draft_count", 4}});
    // Nothing of the private container may still be waiting when it goes.
    settleFor(300);
    return ok;
}
