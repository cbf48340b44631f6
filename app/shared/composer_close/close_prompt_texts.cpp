#include "shared/composer_close/close_prompt_texts.h"

#include "l10n/app_localizations.h"

ClosePromptTexts saveChangesClosePrompt(const AppLocalizations& texts, const QString& confirmLabel,
                                        const QString& cancelLabel,
                                        const std::optional<QString>& message) {
    return {texts.save_changes_title(),
            message.value_or(texts.save_changes_before_closing_message()), confirmLabel,
            cancelLabel};
}

ClosePromptTexts cannotSaveClosePrompt(const AppLocalizations& texts) {
    return {texts.save_changes_title(), texts.cannot_save_close_anyway_message(),
            texts.close_anyway(), texts.cancel()};
}

ClosePromptTexts draftKeepingClosePrompt(const AppLocalizations& texts, bool keepsDraft) {
    return {texts.cannot_save_yet(),
            keepsDraft ? texts.cannot_save_kept_as_draft_message()
                       : texts.cannot_save_close_anyway_message(),
            texts.close_anyway(), texts.cancel()};
}
