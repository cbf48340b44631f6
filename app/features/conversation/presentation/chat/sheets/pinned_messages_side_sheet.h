#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoroFwd>

#include <optional>

class PinnedMessageItem;
class ProviderContainer;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The conversation's pinned messages, newest pin first: a loader, the empty state, the
// error (or the disconnected view with retry) or the list, paged when the scroll comes
// within 200 px of its end, with a loader or "Retry" at the end. Each item jumps to its
// message (the sheet closes with its id) or unpins it after a confirmation.
class PinnedMessagesSideSheet : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, empty, error, disconnected, list };

    static constexpr int loadMoreDistancePx = 200;

    PinnedMessagesSideSheet(ProviderContainer& container, QString slug, QWidget* parent = nullptr);

    Body body() const { return body_; }
    QList<PinnedMessageItem*> items() const;
    QLabel* errorLabel() const { return errorText_; }
    QPushButton* retryMoreButton() const { return retryMore_; }
    bool showsMoreLoader() const;
    QToolButton* closeButton() const { return close_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Closes the sheet with the message's id.
    void jumpTo(const QString& messageId);
    void unpin(const QString& messageId);
    void reload();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void rebuildItems();
    void loadMoreWhenNearTheEnd();
    void retranslate();

    ProviderContainer& container_;
    QString slug_;
    Body body_ = Body::loading;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* disconnectedPage_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* itemsColumn_ = nullptr;
    QWidget* moreLoader_ = nullptr;
    QPushButton* retryMore_ = nullptr;
    QStringList shownIds_;
    bool shownAllowCopy_ = false;
};

// Opens the sheet at the right (35 % of the width on desktop sizes, else from the bottom);
// the id of the message to jump to, or none.
QCoro::Task<std::optional<QString>>
showPinnedMessagesSideSheet(QWidget* context, ProviderContainer& container, QString slug);
