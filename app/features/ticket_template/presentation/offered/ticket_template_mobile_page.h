#pragma once

#include "features/ticket_template/presentation/list/ticket_template_list_state.h"

#include <QWidget>

#include <memory>
#include <optional>

class CommonAppBar;
class CommonFloatingActionButton;
class PermissionWidgetRef;
class ProviderContainer;
class TaskAppBarAction;
class TicketTemplatePage;

// "Tickets Template" on narrow windows: the section under an app bar. On the list the bar is
// a main-tab bar with the hub's section switch (given by the hub; none leaves its slot
// empty) and "Filter", and managers get the floating "Create Template"; on a pane its back
// chevron closes the pane.
class TicketTemplateMobilePage : public QWidget {
    Q_OBJECT
public:
    TicketTemplateMobilePage(ProviderContainer& container, std::unique_ptr<QWidget> sectionSwitch,
                             QWidget* parent = nullptr);
    ~TicketTemplateMobilePage() override;

    CommonAppBar* appBar() const { return appBar_; }
    TicketTemplatePage* page() const { return page_; }
    // Null off the list.
    TaskAppBarAction* filterAction() const;
    // Null off the list or without the permission.
    CommonFloatingActionButton* createButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void follow(const TicketTemplateListState& state);
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
    CommonAppBar* appBar_;
    QWidget* switch_ = nullptr;
    TaskAppBarAction* filter_ = nullptr;
    TicketTemplatePage* page_ = nullptr;
    CommonFloatingActionButton* create_ = nullptr;
    bool onList_ = true;
    std::optional<bool> shownOnList_;
};
