#include "knowledge_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/rich_text/rich_text_controller.h"
#include "core/network/connectivity_providers.h"
#include "core/session/app_keys.h"
#include "features/knowledge/presentation/offered/knowledge_settings_page.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_drafts_sheet.h"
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
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace {

QString knowledgeShotDelta(const QString& text) {
    return QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(text);
}

Knowledge knowledgeShotEntry(KnowledgeStatus status) {
    Knowledge entry;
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

bool saveKnowledgeShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        StillBackend& backend,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    QJsonArray tags;
    for (const char* name : {"HR", "Finance", "Operations", "Onboarding"}) {
        tags.append(QJsonObject{{"id", QString::number(701 + tags.size())}, {"name", name}});
    }
    backend.serveJson("/core-company-knowledge-tags", QJsonObject{{"data", tags}});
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
    container.read(checkHasInternetProvider).set(true);
    for (const auto& [screen, baseName] : screens) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            auto* page = new QWidget(&window);
            navigator->push(new PageRoute(page));
            settleFor(200);
            std::optional<Knowledge> existing;
            if (screen == KnowledgeScreen::draft) {
                existing = knowledgeShotEntry(KnowledgeStatus::draft);
            } else if (screen == KnowledgeScreen::published) {
                existing = knowledgeShotEntry(KnowledgeStatus::published);
            }
            TaskResult<void> sheet(showCreateKnowledgeSideSheet(page, container, existing));
            settleFor(400);
            for (auto* shown : navigator->findChildren<CreateKnowledgeSideSheet*>()) {
                if (!shown->isVisible()) {
                    continue;
                }
                if (screen == KnowledgeScreen::fresh || screen == KnowledgeScreen::rewritten) {
                    QTest::keyClicks(shown->titleField(), "Visitor badges");
                    shown->controller().insertText(
                        QStringLiteral("visitors sign in at front desk, badge on"));
                }
                if (screen == KnowledgeScreen::rewritten) {
                    TaskResult<void> rewrite(shown->onAiGenerate());
                    settleUntil([&rewrite] { return rewrite.isDone(); }, 3000);
                }
            }
            settleFor(500);
            const QString shot =
                QString::fromLatin1(baseName) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            ok = save(window, shot) && ok;
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // The knowledge base page with its first entry beside the list, and the drafts sheet.
    auto row = [](const Knowledge& entry, const QString& author) {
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
        entry.channel = i % 2 ? KnowledgeChannel::privateChannel : KnowledgeChannel::publicChannel;
        rows.append(row(entry, QStringLiteral("Aung Min Thu")));
    }
    backend.serveJson("/core-company-knowledges",
                      QJsonObject{{"data", rows},
                                  {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}},
                                  {"draft_count", 4}});
    container.invalidate(knowledgeListProvider);
    container.read(selectedKnowledgeIdProvider).set(std::nullopt);
    for (const bool drafts : {false, true}) {
        for (const auto& [mode, myanmar] : looks) {
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            auto* page = makeKnowledgeSettingsPage(container, &window);
            navigator->push(new PageRoute(page));
            settleFor(600);
            std::optional<TaskResult<void>> sheet;
            if (drafts) {
                sheet.emplace(KnowledgeDraftsSheet::open(page, container, nullptr));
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
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
