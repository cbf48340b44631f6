/*
 * Pins the exact English wording of the close prompts and checks that Myanmar does not fall back
 * to it. Each prompt function takes a localization object and returns title, message and two
 * button labels, which are compared as one value or part by part. No widget or application object
 * is created.
 */
#include "shared/composer_close/close_prompt_texts.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(ClosePromptTextsTest, TheSharedPromptsInBothLanguages) {
    const AppLocalizationsEn en;
    EXPECT_EQ(cannotSaveClosePrompt(en),
              (ClosePromptTexts{
                  QStringLiteral("Save Changes?"),
                  QStringLiteral(
                      "This can't be saved right now. Close anyway? Your changes will be lost."),
                  QStringLiteral("Close Anyway"), QStringLiteral("Cancel")}));
    EXPECT_EQ(draftKeepingClosePrompt(en, true),
              (ClosePromptTexts{QStringLiteral("Can't save yet"),
                                QStringLiteral("This can't be saved right now. Close anyway? Your "
                                               "work stays as a draft on this device."),
                                QStringLiteral("Close Anyway"), QStringLiteral("Cancel")}));
    // An edit keeps no draft: the common message.
    EXPECT_EQ(draftKeepingClosePrompt(en, false).message, cannotSaveClosePrompt(en).message);
    // Without a draft only the message changes; the title stays that of the draft prompt, not the
    // "Save Changes?" of the common one.
    EXPECT_EQ(draftKeepingClosePrompt(en, false).title, QStringLiteral("Can't save yet"));

    // The button labels come from the caller, confirm first and cancel second.
    const ClosePromptTexts save = saveChangesClosePrompt(en, en.update(), en.discard());
    EXPECT_EQ(save, (ClosePromptTexts{QStringLiteral("Save Changes?"),
                                      QStringLiteral("Do you want to save your changes before "
                                                     "closing? They will be lost if you don't."),
                                      QStringLiteral("Update"), QStringLiteral("Discard")}));
    // The optional last argument replaces the standard message, here with one that promises a
    // draft.
    EXPECT_EQ(saveChangesClosePrompt(en, en.save(), en.conversationTexts().not_now(),
                                     en.save_note_before_closing_message())
                  .message,
              QStringLiteral("Do you want to save this note before closing? If you don't, it "
                             "will be kept as a draft."));

    // Myanmar has texts of its own for every part.
    const AppLocalizationsMy my;
    // Each pair holds the same prompt, Myanmar first and English second, built with matching
    // arguments so that a difference can only come from the language.
    const ClosePromptTexts pairs[][2] = {
        {draftKeepingClosePrompt(my, true), draftKeepingClosePrompt(en, true)},
        {cannotSaveClosePrompt(my), cannotSaveClosePrompt(en)},
        {saveChangesClosePrompt(my, my.save_draft(), my.conversationTexts().not_now()),
         saveChangesClosePrompt(en, en.save_draft(), en.conversationTexts().not_now())},
    };
    for (const auto& pair : pairs) {
        // Walks the four parts through pointers to members. A part added to the struct has to be
        // listed here as well, or it goes unchecked.
        for (auto part : {&ClosePromptTexts::title, &ClosePromptTexts::message,
                          &ClosePromptTexts::confirmLabel, &ClosePromptTexts::cancelLabel}) {
            EXPECT_FALSE((pair[0].*part).isEmpty());
            // On failure the English text is printed, which tells which part was left
            // untranslated.
            EXPECT_NE(pair[0].*part, pair[1].*part) << (pair[1].*part).toStdString();
        }
    }
}

} // namespace
