#pragma once

#include "features/todo/presentation/todo_section.h"

#include <QWidget>

class CommonAppBar;
class ProviderContainer;
class TodoSectionSwitchAction;

// A hub section on a narrow window when it has no narrow page of its own: the main-tab app
// bar titled with the section, the section switch as its only action, and the section's
// desktop page below.
class TodoSectionMobilePage : public QWidget {
    Q_OBJECT
public:
    TodoSectionMobilePage(ProviderContainer& container, TodoSection section,
                          QWidget* parent = nullptr);

    TodoSection section() const { return section_; }
    CommonAppBar* appBar() const { return appBar_; }
    TodoSectionSwitchAction* sectionSwitch() const { return switch_; }
    QWidget* body() const { return body_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    TodoSection section_;
    CommonAppBar* appBar_;
    TodoSectionSwitchAction* switch_;
    QWidget* body_;
};
