#pragma once

#include <QObject>
#include <QPointer>

class QTextEdit;

// Watches one rich-text editor and, after each edit that made its document
// longer, puts the marks of the Myanmar syllable before the caret into stored
// order. Deletions and format-only changes are left alone, so loading or
// pasting a document reorders at most that one syllable. The owner creates one
// guard per editor and disposes it with the editor's user; the editor is not
// owned.
class MyanmarQuillSyllableGuard : public QObject {
    Q_OBJECT
public:
    explicit MyanmarQuillSyllableGuard(QTextEdit* editor);
    ~MyanmarQuillSyllableGuard() override;

    // Stops watching; safe to call more than once.
    void dispose();

private:
    void onDocumentChanged();

    QPointer<QTextEdit> editor_;
    QMetaObject::Connection connection_;
    int lastLength_ = 0;
    bool busy_ = false;
};
