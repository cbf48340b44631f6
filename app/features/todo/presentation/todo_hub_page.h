#pragma once

#include "features/todo/presentation/todo_section.h"

#include <QList>
#include <QWidget>

class ProviderContainer;
class QListWidget;
class QStackedWidget;

// The To Do List tab: the sections as a plain list beside the chosen section's body.
class TodoHubPage : public QWidget {
    Q_OBJECT
public:
    explicit TodoHubPage(ProviderContainer& container, QWidget* parent = nullptr);

    QListWidget* sectionList() const { return list_; }
    // The sections listed for the current member, in the list's order.
    const QList<TodoSection>& listedSections() const { return listed_; }
    // The body of the chosen section.
    QWidget* sectionBody() const;
    // An unlisted section is not opened.
    void openSection(TodoSection section);

private:
    ProviderContainer& container_;
    QListWidget* list_;
    QStackedWidget* bodies_;
    QList<TodoSection> listed_;
    QList<QWidget*> bodyBySection_;
};
