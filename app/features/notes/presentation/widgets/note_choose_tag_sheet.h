#pragma once

#include "features/tag/domain/entities/tag.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class CommonButton;
class InkIconButton;
class ProviderContainer;
class ProviderSubscription;
class QLabel;
class SuggestionsController;
class TagTypeAhead;
class TextController;

// The mobile note page's tag chooser: pick tags by type-ahead, add them with the square
// button, create a tag from an unmatched name, and "Save" the selection back to the page
// (which needs at least one tag). The cross closes it without a value.
class NoteChooseTagSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeightFactor = 0.55;

    NoteChooseTagSheet(ProviderContainer& container, QList<Tag> initialTags,
                       QWidget* parent = nullptr);
    ~NoteChooseTagSheet() override;

    TagTypeAhead* tagField() const { return tagField_; }
    TextController* searchController() const { return search_; }
    SuggestionsController* suggestionsController() const { return suggestions_; }
    CommonButton* addButton() const { return add_; }
    CommonButton* saveButton() const { return save_; }
    InkIconButton* closeButton() const { return close_; }
    QWidget* chips() const { return chips_; }
    // The tags shown: the working selection once seeded, before that the page's.
    QList<Tag> shownTags() const;
    bool isCreating() const { return creating_; }

    void onAddPressed();
    // Asks, then creates the trimmed name as a tag and selects it.
    QCoro::Task<void> createTag(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildAddRow();
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    QList<Tag> initialTags_;
    QLabel* title_ = nullptr;
    InkIconButton* close_ = nullptr;
    TextController* search_ = nullptr;
    SuggestionsController* suggestions_ = nullptr;
    TagTypeAhead* tagField_ = nullptr;
    CommonButton* add_ = nullptr;
    QWidget* chips_ = nullptr;
    CommonButton* save_ = nullptr;
    bool creating_ = false;
    QList<Tag> shownTags_;
    bool chipsBuilt_ = false;
    std::shared_ptr<ProviderSubscription> picker_;
    std::shared_ptr<ProviderSubscription> form_;
};
