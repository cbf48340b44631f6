#pragma once

#include "shared/main_layout/app_tab.h"

#include <QWidget>

class DisconnectedView;
class ProviderContainer;
class QLabel;

// The page of a section whose feature is not in the app yet: its title and a line saying
// so, or the no-connection view while the backend cannot be reached.
class SectionPlaceholderPage : public QWidget {
    Q_OBJECT
public:
    SectionPlaceholderPage(ProviderContainer& container, AppTab tab, QWidget* parent = nullptr);
    AppTab tab() const { return tab_; }
    bool showsDisconnected() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refreshConnection();

    ProviderContainer& container_;
    AppTab tab_;
    QWidget* content_;
    QLabel* title_;
    QLabel* subtitle_;
    DisconnectedView* disconnected_;
};
