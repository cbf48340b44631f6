#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ArchivedListModel;
class ArchivedMessageList;
class CommonButton;
class ItemPositionsListener;
class PositionedList;
class ProviderContainer;
class QLabel;
class QPainter;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;
class TiledWatermark;

// The 40-px letter avatar of an archived row and of the detail header.
void paintArchivedAvatar(QPainter& painter, const QRect& box, const QString& letter,
                         const QFont& base);

// The archived list column: title with a search toggle, the rows, paging at the end
// (240 px before it, or at once while the rows do not fill the column), the paging error
// row. A tap hands the conversation to `onTap`.
class ArchivedChatListView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPagingDistance = 240;

    // `highlightSelection`: the desktop column tints the row of selectedArchivedIdProvider
    // (or the first row when it matches none).
    ArchivedChatListView(ProviderContainer& container,
                         std::function<void(const Conversation&)> onTap, bool highlightSelection,
                         QWidget* parent = nullptr);
    ~ArchivedChatListView() override;

    // Rows whose lower-cased name holds `query` trimmed and lower-cased.
    static QList<Conversation> filtered(const QList<Conversation>& rows, const QString& query);

    QListView* list() const { return list_; }
    QToolButton* searchButton() const { return searchButton_; }
    QLineEdit* searchField() const { return search_; }
    // Names of the rows shown, in order.
    QStringList shownNames() const;
    // The text of the placeholder shown instead of the rows; empty while rows show.
    QString placeholderText() const;
    bool showsSpinner() const;
    bool showsPagingError() const;
    CommonButton* retryButton() const;
    void tapRow(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refresh();
    void onScrolled();
    void scheduleTopUp();
    void toggleSearch();

    ProviderContainer& container_;
    std::function<void(const Conversation&)> onTap_;
    bool highlightSelection_;
    std::optional<int> toppedUpAt_;
    QLabel* title_ = nullptr;
    QToolButton* searchButton_ = nullptr;
    QLineEdit* search_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* errorState_ = nullptr;
    QLabel* errorText_ = nullptr;
    CommonButton* errorRetry_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QLabel* noMatch_ = nullptr;
    QWidget* rows_ = nullptr;
    QListView* list_ = nullptr;
    ArchivedListModel* model_ = nullptr;
    QWidget* footerSpinner_ = nullptr;
    QWidget* pagingError_ = nullptr;
    QLabel* pagingErrorText_ = nullptr;
    CommonButton* pagingRetry_ = nullptr;
};

// One archived conversation read-only: header (avatar, name, who archived it and when on
// desktop, the restore button), the messages newest at the bottom under the archive
// watermark.
class ArchivedDetailView : public QWidget {
    Q_OBJECT
public:
    // `asPage`: the mobile page (back chevron, no "Archived By" line).
    ArchivedDetailView(ProviderContainer& container, Conversation conversation, bool asPage,
                       QWidget* parent = nullptr);
    ~ArchivedDetailView() override;

    void setConversation(Conversation conversation);
    const Conversation& conversation() const { return conversation_; }
    QString archivedByText() const;
    QString watermarkText() const;
    QToolButton* restoreButton() const { return restore_; }
    ArchivedMessageList* messages() const { return messages_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QCoro::Task<void> restore();

    ProviderContainer& container_;
    Conversation conversation_;
    bool asPage_;
    QLabel* avatar_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* archivedBy_ = nullptr;
    QToolButton* restore_ = nullptr;
    ArchivedMessageList* messages_ = nullptr;
    TiledWatermark* watermark_ = nullptr;
};

// The archive on desktop sizes: the 360-px list beside the chosen conversation.
class ArchivedChatSection : public QWidget {
    Q_OBJECT
public:
    explicit ArchivedChatSection(ProviderContainer& container, QWidget* parent = nullptr);

    ArchivedChatListView* listView() const { return list_; }
    // The detail shown, or null while no row exists.
    ArchivedDetailView* detail() const;

private:
    void refreshDetail();

    ProviderContainer& container_;
    ArchivedChatListView* list_;
    QStackedWidget* detailStack_;
    QWidget* noDetail_;
    ArchivedDetailView* detail_ = nullptr;
};

// The archive on mobile sizes: the list; a tap pushes the conversation as a page.
class ArchivedChatMobileList : public QWidget {
    Q_OBJECT
public:
    explicit ArchivedChatMobileList(ProviderContainer& container, QWidget* parent = nullptr);

    ArchivedChatListView* listView() const { return list_; }

private:
    ProviderContainer& container_;
    ArchivedChatListView* list_;
};

// The mobile page of one archived conversation; closes itself when the conversation
// leaves the archived list (restored here or elsewhere).
class ArchivedDetailPage : public QWidget {
    Q_OBJECT
public:
    ArchivedDetailPage(ProviderContainer& container, QString conversationId,
                       QWidget* parent = nullptr);

    ArchivedDetailView* detail() const { return detail_; }

private:
    void refresh();

    ProviderContainer& container_;
    QString conversationId_;
    ArchivedDetailView* detail_ = nullptr;
    bool closing_ = false;
};

// The messages of an archived conversation, newest at the bottom, older pages loaded as
// the oldest end comes near or while they do not fill the area.
class ArchivedMessageList : public QWidget {
    Q_OBJECT
public:
    ArchivedMessageList(ProviderContainer& container, Conversation conversation,
                        QWidget* parent = nullptr);
    ~ArchivedMessageList() override;

    void setConversation(Conversation conversation);
    // Ids newest first, as the rows stand from the bottom; and which rows carry the footer.
    QStringList shownIds() const;
    QList<bool> footerFlags() const;
    QString pagingError() const { return pagingError_.value_or(QString()); }
    QString statusText() const;
    PositionedList* list() const { return list_; }

    // Newest first; the footer flag marks the last message of each run of one sender.
    static QList<std::pair<ChatMessage, bool>> rowsOf(const QList<ChatMessage>& oldestFirst);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void onScrolled();
    void scheduleTopUp();
    QCoro::Task<void> loadOlderPage();
    QWidget* buildRow(int index, QWidget* recycled);

    ProviderContainer& container_;
    Conversation conversation_;
    QList<std::pair<ChatMessage, bool>> rows_;
    bool footerRow_ = false;
    bool loadingOlder_ = false;
    std::optional<int> toppedUpAt_;
    std::optional<QString> pagingError_;
    QStackedWidget* stack_ = nullptr;
    QWidget* empty_ = nullptr;
    QWidget* spinner_ = nullptr;
    QWidget* errorState_ = nullptr;
    QLabel* errorText_ = nullptr;
    CommonButton* retry_ = nullptr;
    PositionedList* list_ = nullptr;
    std::unique_ptr<ItemPositionsListener> positions_;
};
