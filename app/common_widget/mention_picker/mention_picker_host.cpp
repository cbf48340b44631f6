/*
 * Static rules that turn keys, the highlight and the typed trigger into picker actions and
 * document edits. insertMention asks replacement for the range and then edits through the
 * controller; the other functions change nothing.
 */
#include "common_widget/mention_picker/mention_picker_host.h"

#include "common_widget/rich_text/rich_text_controller.h"

#include <QKeyEvent>

#include <algorithm>

MentionPickerHost::KeyAction MentionPickerHost::keyAction(const QKeyEvent& event, bool pickerOpen,
                                                          int candidateCount) {
    // With no candidates the keys stay with the editor, so Enter still breaks the line while the
    // picker shows only a message.
    if (!pickerOpen || candidateCount <= 0 || event.type() != QEvent::KeyPress) {
        return KeyAction::passOn;
    }
    switch (event.key()) {
    case Qt::Key_Up:
        return KeyAction::selectPrevious;
    case Qt::Key_Down:
        return KeyAction::selectNext;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter stays a line break in the editor.
        return event.modifiers().testFlag(Qt::ShiftModifier) ? KeyAction::passOn : KeyAction::take;
    default:
        return KeyAction::passOn;
    }
}

int MentionPickerHost::takenIndex(int selectedIndex, int candidateCount) {
    if (candidateCount <= 0) {
        return -1;
    }
    return std::clamp(selectedIndex, 0, candidateCount - 1);
}

// For "hi @jo" plus the final break, the length is 7, the trigger 3 and the query length 2. The
// result is start 3, length 3 and caret 5.
std::optional<MentionPickerHost::Replacement>
MentionPickerHost::replacement(int triggerIndex, int queryLength, int documentLength) {
    const int finalBreak = documentLength - 1;
    if (triggerIndex < 0 || triggerIndex >= finalBreak) {
        return std::nullopt;
    }
    Replacement out;
    out.start = triggerIndex;
    // The added 1 covers the trigger character; a negative query length counts as 0.
    out.length = std::min(std::max(queryLength, 0) + 1, finalBreak - triggerIndex);
    // One position for the embed, one for the space after it.
    out.caretAfter = triggerIndex + 2;
    return out;
}

bool MentionPickerHost::insertMention(RichTextController& controller, int triggerIndex,
                                      int queryLength, const QJsonObject& embed) {
    const auto range = replacement(triggerIndex, queryLength, controller.length());
    if (!range) {
        return false;
    }
    // The embed goes in first and takes one position, which is why the space belongs at start + 1.
    controller.replaceWithEmbed(range->start, range->length, embed);
    controller.replaceText(range->start + 1, 0, QStringLiteral(" "), range->caretAfter);
    return true;
}
