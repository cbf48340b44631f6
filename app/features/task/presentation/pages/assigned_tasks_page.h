#pragma once

#include <QWidget>

#include <functional>

class CommonAppBar;
class MyTasksPage;
class ProviderContainer;

// The tasks the user created for others. Desktop size: the ticket top bar "Assigned Tasks"
// over the task page of that scope. Narrow windows: an app bar with the back chevron and the
// filter action over the page. There is no create button.
class AssignedTasksPage : public QWidget {
    Q_OBJECT
public:
    AssignedTasksPage(ProviderContainer& container, std::function<QWidget*()> emptyView,
                      QWidget* parent = nullptr);

    MyTasksPage* page() const { return page_; }
    // Null on desktop sizes.
    CommonAppBar* appBar() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBars();

    ProviderContainer& container_;
    QWidget* topBar_;
    CommonAppBar* appBar_;
    MyTasksPage* page_;
};

// Pushes the assigned tasks page as a full page.
void openAssignedTasksPage(QWidget* context, ProviderContainer& container,
                           std::function<QWidget*()> emptyView);
