#pragma once

#include "features/notes/domain/entities/note.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CommonAppBar;
class CommonButton;
class CommonFloatingActionButton;
class CommonSearchField;
class Debouncer;
class DisconnectedView;
class EmptyStateView;
class InkIconButton;
class NoteListView;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class TagTypeAhead;
class TextController;
enum class NoteCardAction;

// The notes section: the current company's notes as cards. On desktop a filter bar over the
// list (a third of the width) and the selected note beside it; on smaller windows one list
// whose cards open the detail page, with search and tags in a menu. It owns no notes: it
// paints from the note list, the unlocked store and the filters, so a relock turns the card
// and the detail back at once. Built anew on every visit, so filters start afresh.
class NotesPage : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, disconnected, error, empty, list };

    explicit NotesPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~NotesPage() override;

    bool isDesktop() const { return desktop_; }
    Content content() const { return content_; }
    CommonAppBar* appBar() const { return bar_; }
    NoteListView* list() const { return list_; }
    DisconnectedView* disconnectedView() const { return disconnected_; }
    QLabel* errorLabel() const { return error_; }
    EmptyStateView* emptyState() const { return empty_; }
    // Desktop only (null otherwise).
    CommonSearchField* searchField() const { return search_; }
    TagTypeAhead* tagField() const { return tagField_; }
    CommonButton* tagsButton() const { return tags_; }
    CommonButton* pinFilterButton() const { return pinFilter_; }
    CommonButton* createButton() const { return create_; }
    // The detail area's content: the detail panel or a "secured_<id>" panel.
    QWidget* detailArea() const { return detail_; }
    // Mobile only.
    InkIconButton* mobilePinFilter() const { return mobilePin_; }
    InkIconButton* mobileMenuButton() const { return menuButton_; }
    CommonFloatingActionButton* floatingButton() const { return fab_; }

    QCoro::Task<void> confirmAndDelete(QString noteId);
    // Pushes `page` as a full page; once it closes, asks for a note check.
    QCoro::Task<void> pushAndRecheck(QWidget* page);
    QCoro::Task<void> showMobileMenu();
    void showSearchNotePage();
    void togglePinnedFilter();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    QWidget* buildFilterBar();
    void buildContent();
    void buildDetailPanel(const std::optional<Note>& selected);
    QList<Note> applyPinnedFilter(const QList<Note>& notes) const;
    void onCardAction(const Note& note, NoteCardAction action);
    void maybeLoadMore();
    void resetSelection();
    void openEditor(std::optional<Note> note);
    void refreshPinButtons();
    void placeFab();
    void retranslate();

    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    bool desktop_ = true;
    Content content_ = Content::loading;
    CommonAppBar* bar_ = nullptr;
    CommonSearchField* search_ = nullptr;
    TextController* tagText_ = nullptr;
    TagTypeAhead* tagField_ = nullptr;
    CommonButton* tags_ = nullptr;
    QLabel* tagsLabel_ = nullptr;
    CommonButton* pinFilter_ = nullptr;
    CommonButton* create_ = nullptr;
    InkIconButton* mobilePin_ = nullptr;
    InkIconButton* menuButton_ = nullptr;
    CommonFloatingActionButton* fab_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    DisconnectedView* disconnected_ = nullptr;
    QLabel* error_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QWidget* listArea_ = nullptr;
    NoteListView* list_ = nullptr;
    QVBoxLayout* detailHost_ = nullptr;
    QPointer<QWidget> detail_;
    // What the detail area was built from.
    struct DetailKey {
        QString id;
        bool secured = false;
        QString title;
        QString body;
        QStringList tagTexts;
        bool operator==(const DetailKey&) const = default;
    };
    std::optional<DetailKey> detailKey_;
    bool detailBuilt_ = false;
};
