/*
 * Photographs the core memory page and its editor by driving the app window against replies
 * prepared here. The feed is served and the data source invalidated first; then, for each look at
 * a wide and a small size, the page is pushed and saved, and the editor is opened over it in
 * memory mode and in announcement mode. Drafts are kept by a service outside the sheets, so they
 * are cleared around each editor run to keep one picture's text out of the next.
 */
#include "core_memory_page_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/session/app_keys.h"
#include "features/announcement/presentation/offered/announcement_tag_section.h"
#include "features/conversation/data/services/core_memory_draft_persistence_service.h"
#include "features/conversation/presentation/core_memory/pages/core_memory_detail_page.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "features/conversation/presentation/core_memory/widgets/create_core_memory_side_sheet.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"
#include "shared/delta/mention_embed.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>

namespace {

// Builds one feed row, dated back from a fixed moment so that the data doesn't change with the day
// the tool runs. With hoursAgo 26 the row is dated 1 March 2026, 07:30 UTC.
QJsonObject pageMemory(const QString& id, const QString& title, const QString& content,
                       const QString& author, int hoursAgo) {
    const QDateTime created =
        QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC).addSecs(-3600 * qint64(hoursAgo));
    return QJsonObject{{"id", id},
                       {"type", "memory"},
                       {"title", title},
                       {"content", content},
                       {"status", "sent"},
                       {"audience_mode", "all"},
                       {"author", QJsonObject{{"id", "104"}, {"name", author}}},
                       {"created_at", created.toString(Qt::ISODate)},
                       {"updated_at", created.toString(Qt::ISODate)}};
}

// The content field is a string holding the JSON text of the ops, not a nested array, so the array
// is serialised before it goes into a row.
QString ops(const QJsonArray& array) {
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Finds the new editor by difference: the sheets present before the call are listed, and the first
// one outside that list is returned. Gives nullptr when none has appeared by the end of the wait.
CreateCoreMemorySideSheet* openSheet(QWidget* navigator, ProviderContainer& container,
                                     CreateCoreMemorySideSheet::Params params) {
    // A sheet closed a moment ago may still be on its way out: take the new one.
    const QList<CreateCoreMemorySideSheet*> before =
        navigator->window()->findChildren<CreateCoreMemorySideSheet*>();
    QCoro::Task<void> shown = CreateCoreMemorySideSheet::open(navigator, container, params);
    Q_UNUSED(shown);
    settleFor(500);
    for (CreateCoreMemorySideSheet* sheet :
         navigator->window()->findChildren<CreateCoreMemorySideSheet*>()) {
        if (!before.contains(sheet)) {
            return sheet;
        }
    }
    return nullptr;
}

} // namespace

bool saveCoreMemoryPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                             StillBackend& backend,
                             const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The rows differ in shape: a mention inside ops, no title, no body, and bold ops. The body of
    // m3 begins with a bracket but is plain text, so it can't be parsed as ops.
    const QJsonArray rows{
        pageMemory(
            "m4", "Visitor parking",
            ops({QJsonObject{{"insert", "Ask "}}, QJsonObject{{"insert", "@[Hnin Wai Phyo](104)"}},
                 QJsonObject{{"insert", " for the gate pass; cars stay in row C.\n"}}}),
            "Aung Min Thu", 1),
        pageMemory("m3", "", "[Reminder] Lock the cash drawer before leaving.", "Thandar Aye", 5),
        pageMemory("m2", "Inventory day is the last Friday", "", "Kyaw Zin Htet", 26),
        pageMemory("m1", "Supplier for roof sheets",
                   ops({QJsonObject{{"insert", "Myint Mo Steel"},
                                    {"attributes", QJsonObject{{"bold", true}}}},
                        QJsonObject{{"insert", " delivers within three days; call before 10.\n"}}}),
                   "Hnin Wai Phyo", 50),
    };
    backend.serveJson(
        "/core-company-memories",
        QJsonObject{
            {"data", rows},
            {"meta",
             QJsonObject{{"current_page", 1}, {"last_page", 1}, {"per_page", 30}, {"total", 4}}}});
    backend.serveJson("/core-company-memories/check", QJsonObject{{"need_to_sync", false}});
    container.invalidate(coreMemoryRemoteDataSourceProvider);
    const QSize wide = window.size();
    // Sets both sizes: false gives 1440 by 900, true gives 420 by 860. The layout's constraint and
    // the explicit minimum are lifted first, because Qt would otherwise hold the window at the
    // layout's minimum size if that is wider than 420.
    const auto narrow = [&window](bool small) {
        if (window.layout()) {
            window.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        }
        window.setMinimumSize(0, 0);
        window.resize(small ? QSize(420, 860) : QSize(1440, 900));
        settleFor(300);
    };
    const auto drafts = container.read(coreMemoryDraftServiceProvider);
    const QString company = container.read(coreMemoryDraftCompanyIdProvider);

    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        const QString suffix = look.suffix();
        for (const bool small : {false, true}) {
            narrow(small);
            const QString size = small ? QStringLiteral("_small") : QString();
            navigator->push(new PageRoute(new CoreMemoryDetailPage(container)));
            // exists is tested first, so the state is read only once the list provider is there.
            settleUntil(
                [&container] {
                    return container.exists(coreMemoryListProvider) &&
                           !container.read(coreMemoryListProvider).state().isLoading;
                },
                3000);
            settleFor(600);
            // save stands to the left of && so that it still runs after an earlier failure: one
            // failed picture makes the result false without stopping the rest.
            ok = save(window, QStringLiteral("core_memory_page") + size + suffix) && ok;

            // Memory mode: the first line is the title; a mention chip in the body.
            drafts->clear(company, CoreMemoryType::memory);
            if (CreateCoreMemorySideSheet* sheet = openSheet(navigator, container, {})) {
                RichTextController& text = sheet->controller();
                // The three edits follow reading order, because the later two take no position:
                // the title line and "Ask ", then the chip, then the rest of the sentence.
                text.replaceText(0, 0, QStringLiteral("Visitor parking\nAsk "));
                text.insertEmbed(MentionEmbed::fromMention("104", "Hnin Wai Phyo", std::nullopt)
                                     .toEmbedObject());
                text.insertText(QStringLiteral(" for the gate pass."));
                settleFor(400);
                ok =
                    save(window, QStringLiteral("core_memory_editor_memory") + size + suffix) && ok;
                sheet->requestClose();
                settleFor(500);
                // The prompt is saved at the wide size only, so its file name has no size part. It
                // is still answered below at both sizes, or it would stay over the next sheet.
                if (!small) {
                    ok = save(window, QStringLiteral("core_memory_editor_close_prompt") + suffix) &&
                         ok;
                }
                for (CommonConfirmDialog* dialog : window.findChildren<CommonConfirmDialog*>()) {
                    if (dialog->isVisible() && dialog->cancelButton()) {
                        dialog->cancelButton()->click();
                    }
                }
                settleFor(400);
            }
            drafts->clear(company, CoreMemoryType::memory);

            // Announcement mode: the title field and the tag section above the text.
            CreateCoreMemorySideSheet::Params announcement;
            announcement.type = CoreMemoryType::announcement;
            announcement.tagSection = new AnnouncementTagSection(container);
            drafts->clear(company, CoreMemoryType::announcement);
            if (CreateCoreMemorySideSheet* sheet = openSheet(navigator, container, announcement)) {
                sheet->controller().replaceText(
                    0, 0, QStringLiteral("The warehouses close from 13 to 17 April."));
                settleFor(400);
                ok = save(window,
                          QStringLiteral("core_memory_editor_announcement") + size + suffix) &&
                     ok;
            }
            // Takes away the announcement sheet together with the page under it, so the next round
            // pushes a fresh page onto the first route.
            navigator->popUntilFirst();
            settleFor(300);
            drafts->clear(company, CoreMemoryType::announcement);
        }
    }
    // The explicit minimum was cleared above, so under the default constraint Qt takes the
    // window's minimum from the layout again. This comes before the resize to the size noted at
    // the start.
    if (window.layout()) {
        window.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    }
    window.resize(wide);
    settleFor(200);
    return ok;
}
