#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QWidget>

#include <optional>

class CommonAppBar;
class CommonButton;
class CommonSearchField;
class NoteListView;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class TagTypeAhead;
class TextController;

// The full-page note search of smaller windows: a text and one tag, written to the note
// list's filters on "Search"; the results are the list's notes as cards that open and pin.
// Closing it puts both filters back, in a task queued after the current one.
class NoteSearchPage : public QWidget {
    Q_OBJECT
public:
    enum class Results { hint, loading, disconnected, error, list, empty };

    explicit NoteSearchPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~NoteSearchPage() override;

    CommonAppBar* appBar() const { return bar_; }
    CommonSearchField* searchField() const { return search_; }
    TagTypeAhead* tagField() const { return tagField_; }
    CommonButton* searchButton() const { return searchButton_; }
    NoteListView* list() const { return list_; }
    Results results() const { return results_; }
    QString errorText() const;
    const std::optional<Tag>& chosenTag() const { return chosen_; }

    bool canSearch() const;
    void onSearch();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildResults();
    void refreshSearchButton();
    void retranslate();

    ProviderContainer& container_;
    CommonAppBar* bar_ = nullptr;
    CommonSearchField* search_ = nullptr;
    TextController* tagText_ = nullptr;
    TagTypeAhead* tagField_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* disconnected_ = nullptr;
    QLabel* error_ = nullptr;
    NoteListView* list_ = nullptr;
    QWidget* empty_ = nullptr;
    QLabel* emptyText_ = nullptr;
    CommonButton* searchButton_ = nullptr;
    std::optional<Tag> chosen_;
    bool searched_ = false;
    Results results_ = Results::hint;
};
