#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QWidget>

#include <functional>

class InkIconButton;
class QLabel;

// A chosen tag of a note editor: its name in a thin outline and a red cross that removes it.
class NoteTagChip : public QWidget {
    Q_OBJECT
public:
    NoteTagChip(const Tag& tag, std::function<void()> onRemove, QWidget* parent = nullptr);

    const Tag& tag() const { return tag_; }
    InkIconButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Tag tag_;
    QLabel* label_;
    InkIconButton* remove_;
};

// Lays `tags` out as chips in a wrap inside `box` (its old chips go).
void fillNoteTagChips(QWidget* box, const QList<Tag>& tags,
                      const std::function<void(const Tag&)>& onRemove);
