/*
 * Builds the logout warning and puts it to the user as a dialog on desktop sizes or as a bottom
 * sheet otherwise. The unsaved work is gathered first, since it decides the text, the cancel label
 * and the sheet height. Both ways of asking end in one optional answer, which becomes the returned
 * bool and, after an explicit no with a draft present, triggers the draft offer.
 */
#include "features/auth/presentation/offered/logout_confirm.h"

#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "core/cleaners/get_unsaved_work_use_case.h"
#include "core/cleaners/kept_draft_reoffer.h"
#include "features/auth/presentation/logout_confirm_sheet_body.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/auth_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QPointer>

// With a draft and composer text but no outbox, the result is three lines: the heading, the
// recording bullet and the drafts bullet.
QString logoutConfirmMessage(const AppLocalizations& texts, const UnsavedWork& work) {
    if (!work.draft && !work.outbox && !work.composer) {
        return texts.authTexts().logout_confirm_message();
    }
    QStringList lines{texts.authTexts().logout_will_delete()};
    const QString bullet = QStringLiteral("•  ");
    if (work.draft) {
        lines << bullet + texts.authTexts().logout_item_recording();
    }
    if (work.outbox) {
        lines << bullet + texts.authTexts().logout_item_messages();
    }
    if (work.composer) {
        lines << bullet + texts.authTexts().logout_item_drafts();
    }
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<bool> showLogoutConfirm(QWidget* context, ProviderContainer& container) {
    // The widget can be destroyed during either wait; the QPointer then turns null where the raw
    // pointer would dangle, so use only `screen` from here on.
    QPointer<QWidget> screen(context);
    // Read before waiting: the container may be replaced meanwhile.
    const std::shared_ptr<GetUnsavedWorkUseCase> unsaved =
        container.read(getUnsavedWorkUseCaseProvider);
    QCoro::Task<UnsavedWork> gathering = unsaved->call();
    const UnsavedWork work = co_await gathering;
    if (!screen) {
        co_return false;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(screen);
    const QString message = logoutConfirmMessage(texts, work);
    const bool hasDraft = work.draft;

    // Three outcomes stay apart until the end: true confirms, false is an explicit no and empty is
    // a dismissal. Only the explicit no may reopen the draft.
    std::optional<bool> answer;
    if (ScreenSizeUtil::isDesktopSize(screen)) {
        CommonConfirmDialogOptions options;
        options.title = texts.authTexts().logout_confirm_title();
        options.message = message;
        options.confirmText = texts.logout();
        options.cancelText = hasDraft ? texts.authTexts().save_recording_first() : texts.cancel();
        auto* picture = new CommonSvg(QStringLiteral("assets/svgs/logout_dialog_icon.svg"));
        picture->setHeight(250);
        options.icon = picture;
        QCoro::Task<std::optional<bool>> asking = showCommonConfirmDialogOrNull(screen, options);
        answer = co_await asking;
    } else {
        BottomSheetOptions options;
        // Same condition as the plain-message test in logoutConfirmMessage(): a new kind of
        // unsaved work has to be added to both, or its list gets the shorter sheet.
        options.heightFactor = (work.draft || work.outbox || work.composer) ? 0.7 : 0.55;
        QCoro::Task<QVariant> asking =
            AppSideSheet::bottom(screen, new LogoutConfirmSheetBody(message, hasDraft), options);
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        const QVariant picked = co_await asking;
        answer = sheetResult<bool>(picked);
    }
    // The screen lives only as long as its session's container, so reading it is safe here.
    if (answer.has_value() && !*answer && hasDraft && screen) {
        // Offers the draft again in the record sheet; nothing here waits for that.
        container.read(keptDraftReofferProvider)();
    }
    co_return answer.value_or(false);
}
