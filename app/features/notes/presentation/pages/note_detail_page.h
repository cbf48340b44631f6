#pragma once

#include "features/notes/domain/entities/note.h"

#include <QCoroTask>
#include <QWidget>

class CommonAppBar;
class NoteDetailView;
class ProviderContainer;
class QVBoxLayout;
class SecuredNotePanel;

// One note on a full page of a smaller window: its latest version, or the PIN panel while
// it is locked and not unlocked. The edit icon opens the mobile editor; a delete made there
// closes this page too.
class NoteDetailPage : public QWidget {
    Q_OBJECT
public:
    NoteDetailPage(ProviderContainer& container, Note note, QWidget* parent = nullptr);
    ~NoteDetailPage() override;

    CommonAppBar* appBar() const { return bar_; }
    // One of the two is shown.
    SecuredNotePanel* securedPanel() const { return secured_; }
    NoteDetailView* detailView() const { return detail_; }
    // The note shown now.
    Note currentNote() const;

    QCoro::Task<void> edit();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    Note note_;
    CommonAppBar* bar_ = nullptr;
    QVBoxLayout* body_ = nullptr;
    SecuredNotePanel* secured_ = nullptr;
    NoteDetailView* detail_ = nullptr;
    QWidget* editAction_ = nullptr;
    // What the body was built from.
    struct Shown {
        bool locked = false;
        QString title;
        QString body;
        QList<Tag> tags;
    };
    std::optional<Shown> shown_;
};
