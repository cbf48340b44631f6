#pragma once

#include <QJsonObject>

#include <optional>

class QKeyEvent;
class RichTextController;

// The rules every editor that offers mentions follows around MentionPickerOverlay, kept in
// one place so the editors behave alike: which keys the open picker takes, which candidate
// Enter takes, and which part of the document the chosen mention replaces.
class MentionPickerHost {
public:
    enum class KeyAction {
        passOn,         // the editor handles the key as usual
        selectPrevious, // consumed: the highlight moves up (wrapping)
        selectNext,     // consumed: the highlight moves down (wrapping)
        take,           // consumed: the highlighted candidate is taken as if tapped
    };

    // Arrow Up/Down and Enter without Shift, pressed while the picker is open with
    // candidates; everything else (Shift+Enter, releases, a closed or empty picker) is
    // the editor's.
    static KeyAction keyAction(const QKeyEvent& event, bool pickerOpen, int candidateCount);

    // The candidate Enter takes: the highlight clamped into the list (-1 for none).
    static int takenIndex(int selectedIndex, int candidateCount);

    // Where a chosen mention goes: the trigger and the query typed after it are replaced
    // by the one-position embed, a space follows it and the caret lands after the space.
    struct Replacement {
        int start = 0;
        int length = 0;
        int caretAfter = 0;
    };
    // `documentLength` counts the document's final line break. Nothing when the trigger
    // lies before the document or on or after its final line break; the replaced length
    // never reaches that line break.
    static std::optional<Replacement> replacement(int triggerIndex, int queryLength,
                                                  int documentLength);

    // Puts a chosen mention's embed (MentionEmbed or KeywordMentionEmbed, as
    // toEmbedObject() gives it) into the document by that rule. False, with the
    // document unchanged, when the trigger is out of range. Closing the picker
    // stays the host's.
    static bool insertMention(RichTextController& controller, int triggerIndex, int queryLength,
                              const QJsonObject& embed);
};
