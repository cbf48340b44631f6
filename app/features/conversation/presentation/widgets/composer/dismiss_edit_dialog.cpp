/*
 * Asks what to do with unsaved edits by mapping a general yes/no dialog onto three outcomes.
 * dismissEditDialogOptions() prepares the look and texts, and showDismissEditDialog() awaits the
 * answer and translates it. The two must agree: the confirm button means save and the cancel
 * button means dismiss.
 */
#include "features/conversation/presentation/widgets/composer/dismiss_edit_dialog.h"

#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include <QCoroTask>

namespace {

constexpr auto kDismissEditIllustration = "assets/svgs/dismiss_edit_illustration.svg";
constexpr int kDismissEditDialogWidth = 355;
constexpr int kDismissEditIllustrationHeight = 130;
constexpr QRgb kDismissEditRed = 0xFFEF4444;

} // namespace

CommonConfirmDialogOptions dismissEditDialogOptions(const QWidget* context) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    CommonConfirmDialogOptions options;
    options.title = texts.conversationTexts().dismiss_edit_title();
    options.message = texts.conversationTexts().dismiss_edit_message();
    options.confirmText = texts.save();
    options.cancelText = texts.chat_error_dismiss();
    options.cancelColor = QColor::fromRgba(kDismissEditRed);
    options.width = kDismissEditDialogWidth;
    // A new illustration is made on each call and handed on through the options, so build fresh
    // options for each dialog.
    auto* illustration = new CommonSvg(QString::fromLatin1(kDismissEditIllustration));
    illustration->setHeight(kDismissEditIllustrationHeight);
    illustration->setFit(CommonSvgFit::contain);
    options.icon = illustration;
    return options;
}

QCoro::Task<DismissEditChoice> showDismissEditDialog(QWidget* context) {
    // The cancel half of the confirmation dialog is "Dismiss"; no answer at all is cancel.
    auto asking = showCommonConfirmDialogOrNull(context, dismissEditDialogOptions(context));
    const std::optional<bool> answer = co_await asking;
    // Must be tested before the value is read. Taking a missing answer for false would drop the
    // edits of someone who just closed the dialog.
    if (!answer) {
        co_return DismissEditChoice::cancel;
    }
    co_return *answer ? DismissEditChoice::save : DismissEditChoice::dismiss;
}
