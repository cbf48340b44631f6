#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"

#include <QCoroTask>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QLabel;
class QVBoxLayout;

// Which of the member's tags a chooser lists for a typed text, and whether it offers to
// create one: every tag for a blank text; else those whose name holds it in any case, with
// the offer unless a name equals it in any case.
namespace announcement_tag_choice {
struct Shown {
    QList<AnnouncementTag> tags;
    bool offerCreate = false;
};
Shown shownFor(const QList<AnnouncementTag>& tags, const QString& query);
} // namespace announcement_tag_choice

// The tag line of the announcement editor: chips of the selected tags (names from the tag
// list, else from the editing names) and a plus, or the "Choose Tag" pill. Every later
// selection change goes to the editor and, for a new announcement, to its local draft.
class AnnouncementTagSection : public QWidget {
    Q_OBJECT
public:
    explicit AnnouncementTagSection(ProviderContainer& container, QWidget* parent = nullptr);

    // The shown chips' names, in selection order; empty while the pill shows.
    QStringList chipNames() const { return chipNames_; }
    QWidget* choosePill() const { return pill_; }
    QWidget* addButton() const { return add_; }
    // Removes a tag through its chip's delete icon.
    void removeChip(const QString& id);

    // The desktop dialog or the bottom sheet, by the window's size.
    QCoro::Task<void> openChooser();

private:
    void rebuild();
    void persistDraftTags(const QStringList& ids);

    ProviderContainer& container_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    QWidget* pill_ = nullptr;
    QWidget* add_ = nullptr;
    QStringList chipNames_;
    QStringList chipIds_;
};

// The chooser's rows, the search box and "+ Create Tag"; shared by the desktop dialog (each
// tap written to the editor's selection at once) and the sheet (a working selection returned
// by its close icon only).
class AnnouncementTagChooser : public QWidget {
    Q_OBJECT
public:
    enum class Mode { dialog, sheet };

    AnnouncementTagChooser(ProviderContainer& container, Mode mode, QStringList initial,
                           QWidget* parent = nullptr);

    QLineEdit* searchBox() const { return search_; }
    QStringList selection() const;
    // The listed tags' names, in order.
    QStringList rowNames() const { return rowNames_; }
    bool offersCreate() const { return create_ != nullptr; }
    // "No tags yet" while shown.
    QLabel* emptyLabel() const { return empty_; }
    void toggle(const QString& id);
    QCoro::Task<void> createFromQuery();
    // The sheet's close icon: pops with the working selection.
    void closeWithSelection();

private:
    void rebuild();
    QString query() const { return search_->text().trimmed(); }

    ProviderContainer& container_;
    Mode mode_;
    QStringList working_;
    QLineEdit* search_;
    QVBoxLayout* rows_;
    QWidget* list_ = nullptr;
    QWidget* create_ = nullptr;
    QLabel* empty_ = nullptr;
    QStringList rowNames_;
    bool creating_ = false;
};
