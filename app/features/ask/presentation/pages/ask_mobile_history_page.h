#pragma once

#include "features/ai_api/domain/entities/chat_history_session.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QStringList>
#include <QWidget>

class CommonSearchField;
class ProviderContainer;
class QLabel;

namespace ask {

class HistoryActionRow;

// The titles of loaded sessions, lower-cased once, so each keystroke of the search only
// compares.
class HistorySessionFilter {
public:
    void setTitles(const QStringList& titles);
    // The positions of the titles holding the trimmed query regardless of case; all of them
    // for a blank query.
    QList<int> filter(const QString& query) const;

private:
    QStringList lowered_;
};

// The history page's sessions: one painted row per shown session, dividers between them; only
// the rows in view are painted.
class HistorySessionListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit HistorySessionListView(QWidget* parent = nullptr);

    void setRows(QStringList ids, QStringList titles);
    const QStringList& ids() const { return ids_; }
    void setOnTap(std::function<void(const QString& id)> onTap) { onTap_ = std::move(onTap); }
    // The row's box in the viewport (for taps); null when out of range.
    QRect rowRect(int index) const;
    // How many rows the last paint drew.
    int lastPaintedRows() const { return lastPainted_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateScrollRange();
    int rowAt(int y) const;

    QStringList ids_;
    QStringList titles_;
    std::function<void(const QString&)> onTap_;
    int hovered_ = -1;
    int lastPainted_ = 0;
};

// The narrow window's session history of the selected provider as a full page: search,
// "New Chat", "Deep Research" and the loaded sessions; a tapped session opens in the chat and
// the page closes.
class AskMobileHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit AskMobileHistoryPage(ProviderContainer& container, QWidget* parent = nullptr);

    CommonSearchField* searchField() const { return search_; }
    HistorySessionListView* sessionList() const { return list_; }
    QStringList shownSessionIds() const;
    // "No data available" while no session shows, else empty.
    QString emptyText() const;
    void tapSession(const QString& sessionId);
    void tapNewChat();
    void tapDeepResearch();

protected:
    void changeEvent(QEvent* event) override;

private:
    void reload();
    void applyFilter();
    void retranslate();

    ProviderContainer& container_;
    CommonSearchField* search_ = nullptr;
    QLabel* title_ = nullptr;
    HistoryActionRow* newChat_ = nullptr;
    HistoryActionRow* deepResearch_ = nullptr;
    QLabel* heading_ = nullptr;
    HistorySessionListView* list_ = nullptr;
    QLabel* empty_ = nullptr;
    QList<ChatHistorySessionModel> sessions_;
    HistorySessionFilter filter_;
};

} // namespace ask
