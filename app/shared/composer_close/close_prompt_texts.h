#pragma once

#include <QString>

#include <optional>

class AppLocalizations;

// The texts of one close prompt, in the current language. Hosts build a fresh
// value each time they are asked.
struct ClosePromptTexts {
    QString title;
    QString message;
    // The filled button: saving, or closing anyway.
    QString confirmLabel;
    // The outlined button: discarding, or staying.
    QString cancelLabel;

    bool operator==(const ClosePromptTexts&) const = default;
};

// "Save or discard": title "Save Changes?" and, unless `message` is given, the
// common message about losing the changes.
ClosePromptTexts saveChangesClosePrompt(const AppLocalizations& texts, const QString& confirmLabel,
                                        const QString& cancelLabel,
                                        const std::optional<QString>& message = std::nullopt);

// The common cannot-save prompt: closing anyway loses the changes.
ClosePromptTexts cannotSaveClosePrompt(const AppLocalizations& texts);

// The cannot-save prompt of editors that keep a local draft: a new item's work
// stays as a draft on the device, an edit's changes are lost.
ClosePromptTexts draftKeepingClosePrompt(const AppLocalizations& texts, bool keepsDraft);
