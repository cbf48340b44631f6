#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QList>
#include <QWidget>

class AsyncValueWidget;
class CommonAppBar;
class CommonButton;
class CommonFloatingActionButton;
class CommonTextField;
class EmptyStateView;
class ProviderContainer;
class ReusableTable;

// The user's note tags: on desktop a search field and a table with the rename action, on
// smaller windows cards, a search page and a create button. The search narrows the fetched
// list on the device.
class TagPage : public QWidget {
    Q_OBJECT
public:
    explicit TagPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~TagPage() override;

    CommonAppBar* appBar() const { return appBar_; }
    // Desktop only (null otherwise).
    CommonTextField* searchField() const { return search_; }
    CommonButton* refreshButton() const { return refresh_; }
    CommonButton* createButton() const { return create_; }
    // Mobile only.
    CommonFloatingActionButton* floatingButton() const { return fab_; }
    QWidget* mobileSearchAction() const { return searchAction_; }
    AsyncValueWidget* listArea() const { return list_; }
    // The table or card list shown now, null while another view is.
    ReusableTable* table() const { return table_; }
    EmptyStateView* emptyState() const { return empty_; }
    QList<QWidget*> cards() const;
    const QList<Tag>& shownTags() const { return shown_; }

    void editTag(const Tag& tag);
    void createTagMobile();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showList();
    QWidget* buildContent(const QList<Tag>& tags);
    QWidget* buildCard(const Tag& tag);
    void refreshToolbar();
    void retranslate();

    ProviderContainer& container_;
    bool desktop_;
    CommonAppBar* appBar_ = nullptr;
    CommonTextField* search_ = nullptr;
    CommonButton* refresh_ = nullptr;
    CommonButton* create_ = nullptr;
    CommonFloatingActionButton* fab_ = nullptr;
    QWidget* searchAction_ = nullptr;
    AsyncValueWidget* list_ = nullptr;
    ReusableTable* table_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QWidget* cardList_ = nullptr;
    QList<Tag> shown_;
};
