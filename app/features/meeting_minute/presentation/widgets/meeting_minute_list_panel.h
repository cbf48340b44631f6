#pragma once

#include <QListView>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MeetingMinuteListDelegate;
class MeetingMinuteListHeader;
class MeetingMinuteListModel;
class MeetingMinuteLoadedList;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
struct MeetingMinuteListState;

// What the list body shows, decided anew on every change of the list state.
enum class MeetingMinuteListBodyCase { loading, list, disconnected, error };

// The list body's case for a state: the first load without rows, then the rows (an error
// that comes with rows keeps them), then no connection, then any other error.
MeetingMinuteListBodyCase meetingMinuteListBodyCase(const MeetingMinuteListState& state);

// The day's minutes: the header on desktop above the list body.
class MeetingMinuteListPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteListPanel(ProviderContainer& container, QWidget* parent = nullptr);

    // Hidden below desktop size.
    MeetingMinuteListHeader* header() const { return header_; }
    class MeetingMinuteListBody* body() const {
        return body_;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MeetingMinuteListHeader* header_ = nullptr;
    class MeetingMinuteListBody* body_ = nullptr;
};

// The spinner, the list, the disconnected view or the error, as the list state says.
class MeetingMinuteListBody : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteListBody(ProviderContainer& container, QWidget* parent = nullptr);

    MeetingMinuteListBodyCase shownCase() const { return case_; }
    // Null unless the list is shown.
    MeetingMinuteLoadedList* list() const { return list_; }
    QWidget* content() const { return content_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void update();
    void restyle();
    void show(MeetingMinuteListBodyCase next, const std::optional<QString>& error);
    void retry();

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    MeetingMinuteLoadedList* list_ = nullptr;
    MeetingMinuteListBodyCase case_ = MeetingMinuteListBodyCase::loading;
    std::optional<QString> shownError_;
    bool built_ = false;
};

// The painted cards of the day, 2 px apart with 4 px around, and the load-more footer as
// the last row. Scrolling within 200 px of the end asks for the next page.
class MeetingMinuteLoadedList : public QListView {
    Q_OBJECT
public:
    explicit MeetingMinuteLoadedList(ProviderContainer& container, QWidget* parent = nullptr);

    MeetingMinuteListModel* listModel() const { return model_; }
    MeetingMinuteListDelegate* delegate() const { return delegate_; }
    // Null without a footer row.
    QWidget* footer() const;
    // What a tap on the card of `row` does.
    void tapRow(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void sync();
    void placeFooter();
    void onScroll(int value);
    void openDetailAndRecheck();

    ProviderContainer& container_;
    MeetingMinuteListModel* model_;
    MeetingMinuteListDelegate* delegate_;
    bool desktop_ = false;
};

// The last row while a further page loads (a spinner) or failed ("Tap to retry").
class MeetingMinuteLoadMoreFooter : public QWidget {
    Q_OBJECT
public:
    MeetingMinuteLoadMoreFooter(const std::optional<QString>& error, std::function<void()> onRetry,
                                QWidget* parent = nullptr);

    bool isFailed() const { return failed_; }
    // Null while loading.
    QWidget* retryButton() const { return retry_; }
    QLabel* messageLabel() const { return message_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildFailed();

    bool failed_;
    std::optional<QString> error_;
    std::function<void()> onRetry_;
    QWidget* retry_ = nullptr;
    QLabel* message_ = nullptr;
};

// A first load that failed for a reason other than the connection.
class MeetingMinuteListErrorState : public QWidget {
    Q_OBJECT
public:
    MeetingMinuteListErrorState(const QString& message, std::function<void()> onRetry,
                                QWidget* parent = nullptr);

    QString message() const;
    QWidget* retryButton() const { return retry_; }

private:
    QLabel* message_;
    QWidget* retry_;
};
