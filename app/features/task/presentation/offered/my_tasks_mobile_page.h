#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class CommonAppBar;
class CommonFloatingActionButton;
class MyTasksPage;
class PermissionWidgetRef;
class ProviderContainer;
class TaskAppBarAction;
class TaskFilterAppBarAction;

// "My Tasks" on narrow windows: the main-tab app bar with the hub's section switch (given
// by the hub), "Assigned Tasks" and the filter; the page of the scope mine below and, for
// holders of "create_task", a floating "Create".
class MyTasksMobilePage : public QWidget {
    Q_OBJECT
public:
    MyTasksMobilePage(ProviderContainer& container, std::unique_ptr<QWidget> sectionSwitch,
                      std::function<QWidget*()> emptyView, QWidget* parent = nullptr);
    ~MyTasksMobilePage() override;

    MyTasksPage* page() const { return page_; }
    CommonAppBar* appBar() const { return appBar_; }
    TaskAppBarAction* assignedAction() const { return assigned_; }
    TaskFilterAppBarAction* filterAction() const { return filter_; }
    // Null without the permission.
    CommonFloatingActionButton* createButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void updateCreate();
    void placeCreate();

    ProviderContainer& container_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    std::function<QWidget*()> emptyView_;
    CommonAppBar* appBar_;
    TaskAppBarAction* assigned_;
    TaskFilterAppBarAction* filter_;
    MyTasksPage* page_;
    CommonFloatingActionButton* create_;
};
