#pragma once

#include "features/todo/presentation/todo_section.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;

// One tile of the section column: the section's icon and title; the shown section's tile in
// the brand colour on the selection background. A tap opens its section, the shown one too.
class TodoSectionTile : public QAbstractButton {
    Q_OBJECT
public:
    TodoSectionTile(TodoSection section, bool selected, QWidget* parent = nullptr);

    TodoSection section() const { return section_; }
    bool isSelectedTile() const { return selected_; }
    void setSelectedTile(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TodoSection section_;
    bool selected_;
};

// The hub's column of visible sections, 228 wide, scrolling.
class TodoSectionColumn : public QWidget {
    Q_OBJECT
public:
    TodoSectionColumn(ProviderContainer& container, QWidget* parent = nullptr);

    // Builds the tiles again only when the list changes.
    void setSections(const QList<TodoSection>& visible, std::optional<TodoSection> shown);
    const QList<TodoSectionTile*>& tiles() const { return tiles_; }
    TodoSectionTile* tileOf(TodoSection section) const;

    static constexpr int kWidth = 228;

private:
    ProviderContainer& container_;
    QWidget* list_;
    QList<TodoSection> sections_;
    QList<TodoSectionTile*> tiles_;
};
