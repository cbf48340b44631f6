/*
 * Opens the report editor over a report page in four states and four looks and saves a picture of
 * each, sixteen in all. Every pass builds its own page, parameters and sheet and takes them down
 * again, so that no pass meets what an earlier one left. The sheet and the picker are found by
 * searching the navigator's children, which is why waits stand between opening and using them. A
 * page or sheet that fails to appear makes the result false, but the remaining passes still run.
 */
#include "report_editor_shots.h"

#include "report_page_shots.h"
#include "shot_settle.h"

#include "common_widget/rich_text/rich_text_controller.h"
#include "core/session/app_keys.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/conversation/presentation/report/widgets/report_date_range_row.h"
#include "features/conversation/presentation/report/widgets/report_date_time_picker_dialog.h"
#include "features/conversation/presentation/report/widgets/report_schedule_chip.h"
#include "features/conversation/presentation/report/widgets/sub_report_side_sheet.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "my_app.h"
#include "shared/theme/theme_controller.h"

#include <QCoroTask>
#include <QMouseEvent>

namespace {

// The body is a list of insert operations whose text ends in a newline, as a rich text document of
// this kind must. The start has a time and the end only a date, so both forms of a moment are
// encoded.
QString reportShotBody(const QString& text) {
    return ReportDateLine::encodeBody(
        QJsonArray{QJsonObject{{"insert", text + QStringLiteral("\n")}}},
        ReportMoment{QDate(2026, 3, 2), QTime(8, 30)},
        ReportMoment{QDate(2026, 3, 6), std::nullopt});
}

AttachmentModel reportShotAttachment(const char* id, AttachmentType type, const char* name) {
    AttachmentModel model;
    model.id = QString::fromLatin1(id);
    model.type = type;
    model.fileUrl = QStringLiteral("https://files.example/") + model.id;
    model.fileName = QString::fromLatin1(name);
    return model;
}

// The page's callbacks: the editor is shown, never committed.
void wireReportShotCallbacks(SubReportSideSheetParams& params) {
    // All three callbacks finish at once with false. They capture nothing, so they stay valid
    // after the parameters are moved into the sheet and this function has returned.
    params.onSend = [](QString, std::optional<QStringList>,
                       std::optional<QStringList>) -> QCoro::Task<std::optional<bool>> {
        co_return false;
    };
    params.onSaveDraft = [](QString, std::optional<QStringList>, std::optional<QString>,
                            std::optional<QString>) -> QCoro::Task<std::optional<bool>> {
        co_return false;
    };
    params.onUpdateDraft = [](QString, QString, std::optional<QStringList>, std::optional<QString>,
                              std::optional<QString>) -> QCoro::Task<std::optional<bool>> {
        co_return false;
    };
}

} // namespace

bool saveReportEditorShots(QWidget& window, MyApp& app, ProviderContainer& container,
                           const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    enum class ReportShot { fresh, draft, edit, picker };
    const std::pair<ReportShot, const char*> shots[] = {
        {ReportShot::fresh, "report_editor_new"},
        {ReportShot::draft, "report_editor_draft"},
        {ReportShot::edit, "report_editor_edit"},
        {ReportShot::picker, "report_editor_picker"}};
    const std::pair<AppThemeMode, bool> looks[] = {{AppThemeMode::light, false},
                                                   {AppThemeMode::light, true},
                                                   {AppThemeMode::dark, false},
                                                   {AppThemeMode::dark, true}};
    bool ok = true;
    for (const auto& [shot, name] : shots) {
        for (const auto& [mode, myanmar] : looks) {
            // The look is set before page and sheet are created, so both are built in it.
            ThemeController::instance().setThemeMode(mode);
            app.localizations()->setLocale(myanmar ? AppLocale::myanmar() : AppLocale::english());
            // Over the report page, as the page opens the editor.
            ok = openReportShotPage(container, *navigator) != nullptr && ok;
            SubReportSideSheetParams params;
            // The draft clean-up at the end of the pass reads its provider by this same slug, so
            // the two must change together.
            params.slug = QStringLiteral("shots-report");
            params.conversationId = QStringLiteral("901");
            wireReportShotCallbacks(params);
            const QList<AttachmentModel> attachments{
                reportShotAttachment("a1", AttachmentType::file, "stock-count-march.pdf"),
                reportShotAttachment("a2", AttachmentType::file, "delivery-notes.xlsx")};
            // The picker is shown over the same draft, range included. A fresh report matches
            // neither branch and keeps the default parameters; its text is put in once the sheet
            // is open.
            if (shot == ReportShot::draft || shot == ReportShot::picker) {
                params.draftId = QStringLiteral("draft-1");
                params.initialContent =
                    reportShotBody(QStringLiteral("Counted stock at the Yangon warehouse; two "
                                                  "pallets of rice are short."));
                params.initialAttachments = attachments;
            } else if (shot == ReportShot::edit) {
                params.isEditing = true;
                params.messageId = QStringLiteral("m-1");
                params.initialContent = reportShotBody(
                    QStringLiteral("Deliveries to Mandalay left on time; the cold chain held."));
                params.initialAttachments = attachments;
            }
            // The parameters are moved away here and must not be read afterwards.
            SubReportSideSheet::open(navigator, container, std::move(params));
            settleUntil([navigator] { return navigator->findChild<SubReportSideSheet*>(); }, 3000);
            SubReportSideSheet* sheet = navigator->findChild<SubReportSideSheet*>();
            if (sheet && shot == ReportShot::fresh) {
                // The document is emptied first, so the text inserted at position 0 is the whole
                // content whatever the sheet started with.
                sheet->controller().setDocument(RichTextDocument());
                sheet->controller().replaceText(
                    0, 0,
                    QStringLiteral("Opened the new branch in Bago; first day sales were good."));
            }
            if (sheet && shot == ReportShot::picker) {
                // Lets the sheet come to rest before the chip's position is read.
                settleFor(300);
                if (ReportScheduleChip* chip = sheet->rangeRow()->toChip()) {
                    const QPoint centre = chip->rect().center();
                    // A left button release at the chip's centre stands in for a click; no button
                    // is still held, hence NoButton. sendEvent() delivers it before returning, so
                    // an event on the stack is enough.
                    QMouseEvent press(QEvent::MouseButtonRelease, centre, chip->mapToGlobal(centre),
                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(chip, &press);
                }
                settleUntil(
                    [navigator] { return navigator->findChild<ReportDateTimePickerDialog*>(); },
                    2000);
            }
            settleFor(400);
            // The draft in dark and Myanmar becomes "report_editor_draft_dark_my".
            const QString file =
                QString::fromLatin1(name) +
                (mode == AppThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light")) +
                (myanmar ? QStringLiteral("_my") : QStringLiteral("_en"));
            // Without a sheet nothing is saved and the run counts as failed.
            ok = sheet && save(window, file) && ok;
            // Closed without its guard: the shots leave no local draft behind.
            container.read(subReportSideSheetProvider(QStringLiteral("shots-report")))
                .clearPersistedDraft();
            // Back to the first route, which also removes the report page pushed for this pass;
            // otherwise pages would pile up.
            navigator->popUntilFirst();
            settleFor(100);
            // Widgets released with deleteLater() are destroyed now. If they lingered, findChild()
            // in the next pass could return the old sheet instead of the new one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Light and English again for whatever is shot next.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    app.localizations()->setLocale(AppLocale::english());
    return ok;
}
