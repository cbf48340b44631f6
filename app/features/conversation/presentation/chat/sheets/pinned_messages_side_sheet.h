#pragma once

#include <QString>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class ProviderContainer;
class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

// The conversation's pinned messages, newest pin first, paged as the list reaches its end;
// each row jumps to its message or unpins it. Pops the route with the id to jump to.
class PinnedMessagesSideSheet : public QWidget {
    Q_OBJECT
public:
    PinnedMessagesSideSheet(ProviderContainer& container, QString slug, QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    QLabel* statusLabel() const { return status_; }
    // Jumps to the row's message: pops the sheet with its id.
    void jumpTo(int row);
    void unpin(int row);
    void reload();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void loadMoreWhenAtEnd();

    ProviderContainer& container_;
    QString slug_;
    QLabel* title_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* reload_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

// Opens the sheet at the right (35 % of the width on desktop sizes, else from the bottom);
// the id of the message to jump to, or none.
QCoro::Task<std::optional<QString>>
showPinnedMessagesSideSheet(QWidget* context, ProviderContainer& container, QString slug);
