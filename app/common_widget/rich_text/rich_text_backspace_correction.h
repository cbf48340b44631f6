#pragma once

#include <QPointer>
#include <QString>

class RichTextController;

// The rich-text editor's half of the grapheme-safe rule: when one change
// removed a whole Myanmar cluster right before the caret (the text system
// deleting a consonant with its marks at once), everything but the last mark
// is put back. Run on every change notification of the controller; when it
// corrects nothing, the owner takes a new snapshot.
class RichTextBackspaceCorrection {
public:
    explicit RichTextBackspaceCorrection(RichTextController* controller);

    // True when it put text back (and took a new snapshot itself).
    bool apply();
    // Remembers the text and the caret the next change is compared with.
    void snapshot();
    // apply(), else snapshot(): what the editor does on each notification.
    void onChange();

    const QString& snapshotText() const { return text_; }
    int snapshotCaret() const { return caret_; }

private:
    QString currentText() const;

    QPointer<RichTextController> controller_;
    QString text_;
    int caret_ = 0;
    bool correcting_ = false;
};
