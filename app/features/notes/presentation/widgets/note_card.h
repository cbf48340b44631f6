#pragma once

#include "features/notes/domain/entities/note.h"
#include "features/notes/domain/entities/note_draft.h"
#include "features/tag/domain/entities/tag.h"

#include <QMap>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class DeltaTextView;
class QPainter;
class QWidget;

// What a note card can do; the caller gives only some.
enum class NoteCardAction { tap, pin, remove, lock, removePin, changePin, lockAgain };

// The items of the lock footer's menu, in this order.
enum class NoteLockMenuAction { lock, remove, change };

// Which actions the caller gives a card.
struct NoteCardActions {
    bool tap = false;
    bool pin = false;
    bool remove = false;
    bool lock = false;
    bool removePin = false;
    bool changePin = false;
    bool lockAgain = false;

    bool operator==(const NoteCardActions&) const = default;
};

// A card's inputs: it holds no state and calls nothing itself.
struct NoteCardInput {
    QString title;
    // Rich-text delta (or plain text): the unlocked body when the caller has one.
    QString body;
    QList<Tag> tags;
    bool pinned = false;
    bool selected = false;
    bool locked = false;
    bool unlocked = false;
    NoteCardActions actions;

    // A note shows its body unless it is locked and not unlocked.
    bool showsBody() const { return !locked || unlocked; }
    bool showsTrash() const { return actions.remove && showsBody(); }
    // The footer label opens a menu only with the remove-PIN or change-PIN action.
    bool hasLockMenu() const { return locked && (actions.removePin || actions.changePin); }
    QList<NoteLockMenuAction> lockMenu() const;
    // Tags compare by id and name here: a renamed tag is drawn anew.
    bool operator==(const NoteCardInput& other) const;
};

// Where a press on a card lands.
enum class NoteCardHit { none, card, pin, trash, lockLabel, lockOffer };

// The geometry of one card laid out at one width, in the card's own coordinates, with the
// preview's drawn text. Built once per note and width: painting only reads it.
class NoteCardLayout {
public:
    static constexpr int kPadding = 12;
    static constexpr int kRadius = 8;
    static constexpr int kPreviewLines = 2;
    static constexpr int kPlaceholderShortBar = 160;
    // A preview renders only the start of a body, however long.
    static constexpr int kPreviewChars = 600;

    NoteCardLayout(const NoteCardInput& input, int width, QWidget* context);
    ~NoteCardLayout();
    NoteCardLayout(const NoteCardLayout&) = delete;
    NoteCardLayout& operator=(const NoteCardLayout&) = delete;

    const NoteCardInput& input() const { return input_; }
    int width() const { return width_; }
    int height() const { return height_; }
    QRect titleRect() const { return title_; }
    QRect pinRect() const { return pin_; }
    // Empty without a trash icon.
    QRect trashRect() const { return trash_; }
    QRect previewRect() const { return preview_; }
    const QList<QRect>& tagRects() const { return tagRects_; }
    const QStringList& tagTexts() const { return tagTexts_; }
    // Empty when the footer shows no such part.
    QRect lockLabelRect() const { return lockLabel_; }
    QRect lockOfferRect() const { return lockOffer_; }
    QString lockLabelText() const { return lockLabelText_; }
    QString lockOfferText() const { return lockOfferText_; }
    // The preview's drawn text; null while the body is hidden.
    const DeltaTextView* preview() const { return view_.get(); }

    NoteCardHit hitTest(const QPoint& point) const;
    // Draws the card with its top-left corner at the painter's origin.
    void paint(QPainter& painter, const QWidget* context, qreal opacity) const;

private:
    NoteCardInput input_;
    int width_;
    int height_ = 0;
    QRect title_;
    QString elidedTitle_;
    QRect pin_;
    QRect trash_;
    QRect preview_;
    QList<QRect> tagRects_;
    QStringList tagTexts_;
    QRect lockLabel_;
    QRect lockOffer_;
    QString lockLabelText_;
    QString lockOfferText_;
    std::unique_ptr<DeltaTextView> view_;
};

// A note's card: the unlocked body from `store` when it holds the note, else its own.
NoteCardInput noteCardInputFor(const Note& note, const QMap<QString, UnlockedNote>& store,
                               const NoteCardActions& actions, bool selected = false);

// The name a card's tag shows: "-" for a tag without one.
QString noteCardTagText(const Tag& tag);
