#pragma once

#include <QWidget>

#include <memory>

class CommonAppBar;
class CommonFloatingActionButton;
class PermissionWidgetRef;
class ProviderContainer;
class TaskAppBarAction;
class TicketsPage;

// "My Tickets" on phone-size windows: the main-tab app bar (its first action slot, the to-do
// section switch, is the hub's; it stays empty until the hub gives it), a filter action that
// opens the filter sheet, the tickets page below on the page colour and, for holders of
// "create_work_request", a floating "Create".
class TicketsMobilePage : public QWidget {
    Q_OBJECT
public:
    TicketsMobilePage(ProviderContainer& container, std::unique_ptr<QWidget> sectionSwitch,
                      QWidget* parent = nullptr);
    ~TicketsMobilePage() override;

    TicketsPage* page() const { return page_; }
    CommonAppBar* appBar() const { return appBar_; }
    TaskAppBarAction* filterAction() const { return filter_; }
    // Null without the permission.
    CommonFloatingActionButton* createButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void updateCreate();

    ProviderContainer& container_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    CommonAppBar* appBar_;
    TaskAppBarAction* filter_;
    TicketsPage* page_;
    CommonFloatingActionButton* create_;
};
