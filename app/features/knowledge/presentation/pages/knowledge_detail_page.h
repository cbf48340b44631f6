#pragma once

#include <QString>
#include <QWidget>

class CommonAppBar;
class KnowledgeDetailLoader;
class ProviderContainer;

// "Knowledge Detail" as a full page (smaller sizes): the entry with only "Close" in its
// panel; "Edit" sits in the top bar once the member's own entry has loaded and they hold
// "edit_core_knowledge".
class KnowledgeDetailPage : public QWidget {
    Q_OBJECT
public:
    KnowledgeDetailPage(ProviderContainer& container, QString id, QWidget* parent = nullptr);

    CommonAppBar* appBar() const { return appBar_; }
    KnowledgeDetailLoader* loader() const { return loader_; }
    // Null until the action is offered.
    QWidget* editAction() const { return edit_; }

private:
    ProviderContainer& container_;
    CommonAppBar* appBar_;
    KnowledgeDetailLoader* loader_;
    QWidget* edit_ = nullptr;
};
