/*
 * Puts together the texts of three close prompts, in the order title, message, confirm label,
 * cancel label.
 */
#include "shared/composer_close/close_prompt_texts.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"

// Only a missing message falls back to the standard one; an empty string counts as given and stays
// empty.
ClosePromptTexts saveChangesClosePrompt(const AppLocalizations& texts, const QString& confirmLabel,
                                        const QString& cancelLabel,
                                        const std::optional<QString>& message) {
    return {texts.shellTexts().save_changes_title(),
            message.value_or(texts.shellTexts().save_changes_before_closing_message()),
            confirmLabel, cancelLabel};
}

ClosePromptTexts cannotSaveClosePrompt(const AppLocalizations& texts) {
    return {texts.shellTexts().save_changes_title(),
            texts.shellTexts().cannot_save_close_anyway_message(),
            texts.shellTexts().close_anyway(), texts.cancel()};
}

// Only the message depends on keepsDraft: when false, it is the one cannotSaveClosePrompt() uses,
// though under a different title.
ClosePromptTexts draftKeepingClosePrompt(const AppLocalizations& texts, bool keepsDraft) {
    return {texts.shellTexts().cannot_save_yet(),
            keepsDraft ? texts.shellTexts().cannot_save_kept_as_draft_message()
                       : texts.shellTexts().cannot_save_close_anyway_message(),
            texts.shellTexts().close_anyway(), texts.cancel()};
}
