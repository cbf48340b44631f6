#pragma once

#include "features/knowledge/domain/entities/knowledge_tag.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>
#include <optional>

class CommonAppBar;
class CommonFloatingActionButton;
class CommonScaffold;
class CommonSearchField;
class Debouncer;
class EmptyStateView;
class ProviderContainer;
class QHBoxLayout;
class QLabel;
class QListView;
class QStackedWidget;
class QVBoxLayout;
class ReusableTable;
struct KnowledgeTagPageState;

// The member's tags as cards for smaller sizes: the name, "Created By " and the creator when
// there is one, the creation day at the right; painted, no widget per row.
class KnowledgeTagCardModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    void setTags(const QList<KnowledgeTag>& tags);
    const QList<KnowledgeTag>& tags() const { return tags_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<KnowledgeTag> tags_;
};

class KnowledgeTagCardDelegate : public QStyledItemDelegate {
public:
    KnowledgeTagCardDelegate(const KnowledgeTagCardModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}
    void setCreatedByText(const QString& text) { createdBy_ = text; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const KnowledgeTagCardModel* model_;
    QString createdBy_;
};

// "Knowledge Tag": the member's tags searched by name (a second after the last keystroke),
// in the table at desktop size or as cards otherwise, paged on scroll; "Create Tag" and each
// row's edit open the tag sheet.
class KnowledgeTagsPage : public QWidget {
    Q_OBJECT
public:
    explicit KnowledgeTagsPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~KnowledgeTagsPage() override;

    bool isDesktopLayout() const { return desktop_; }
    CommonSearchField* searchField() const { return search_; }
    ReusableTable* table() const { return table_; }
    QListView* cardList() const { return cards_; }
    KnowledgeTagCardModel* cardModel() const { return cardModel_; }
    EmptyStateView* emptyState() const { return empty_; }
    // The spinner, the empty state or the rows.
    QWidget* shownBody() const;
    // The paging footer; null when not shown.
    QWidget* footer() const { return footer_; }
    // Desktop: the toolbar's button; smaller sizes: the floating one.
    QWidget* createButton() const;
    // A table cell's text (the "No" column first).
    QString cellText(int row, int column) const;

    void openTagSheet(std::optional<KnowledgeTag> existing);
    // Page 1 of the current search again (the pull on smaller sizes).
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const KnowledgeTagPageState& state);
    void applyLayout();
    void onSearchChanged(const QString& text);
    void onScroll(int value, int maximum);
    void retranslate();

    ProviderContainer& container_;
    bool desktop_ = true;
    bool built_ = false;
    bool shown_ = false;
    std::unique_ptr<Debouncer> debouncer_;
    QStackedWidget* root_;
    QWidget* desktopRoot_;
    QVBoxLayout* desktopLayout_;
    QLabel* title_;
    QWidget* desktopToolbar_;
    QHBoxLayout* toolbarRow_;
    CommonSearchField* search_;
    QWidget* createButton_;
    QWidget* mobileBody_;
    QVBoxLayout* mobileLayout_;
    CommonScaffold* scaffold_;
    CommonAppBar* appBar_;
    QVBoxLayout* mobileToolbar_;
    CommonFloatingActionButton* fab_;
    QStackedWidget* listArea_;
    QWidget* spinner_;
    QWidget* emptyHost_;
    EmptyStateView* empty_;
    QWidget* rows_;
    QVBoxLayout* rowsLayout_;
    ReusableTable* table_;
    QListView* cards_;
    KnowledgeTagCardModel* cardModel_;
    KnowledgeTagCardDelegate* cardDelegate_;
    QWidget* footer_ = nullptr;
    QList<KnowledgeTag> tableRows_;
    std::optional<int> pullFrom_;
};

// The page for the settings section's "Knowledge Tag" entry.
QWidget* makeKnowledgeTagsPage(ProviderContainer& container, QWidget* parent = nullptr);
