#pragma once

#include "features/notes/domain/entities/note.h"

#include <QWidget>

#include <functional>

class DeltaContent;
class InkIconButton;
class ProviderContainer;
class QLabel;

// A readable note in full: the title (with the edit icon when given), the tags as chips and
// the body at 14 px, selectable, in a scroll area that fills the rest. The desktop detail
// panel draws it in a bordered box.
class NoteDetailView : public QWidget {
    Q_OBJECT
public:
    NoteDetailView(ProviderContainer& container, const Note& note, const QString& body,
                   bool bordered, std::function<void()> onEdit, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return title_; }
    // Null when there is no edit action.
    InkIconButton* editButton() const { return edit_; }
    QWidget* tagRow() const { return tags_; }
    DeltaContent* body() const { return body_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool bordered_;
    QLabel* title_ = nullptr;
    InkIconButton* edit_ = nullptr;
    QWidget* tags_ = nullptr;
    DeltaContent* body_ = nullptr;
};
