#pragma once

#include <QStringList>
#include <QWidget>

class CommonSearchField;
class ProviderContainer;
class QLabel;
class QVBoxLayout;

namespace ask {

// The narrow window's session history of the selected provider as a full page: search,
// "New Chat", "Deep Research" and the sessions; a tapped session opens in the chat and the
// page closes.
class AskMobileHistoryPage : public QWidget {
    Q_OBJECT
public:
    explicit AskMobileHistoryPage(ProviderContainer& container, QWidget* parent = nullptr);

    CommonSearchField* searchField() const { return search_; }
    QStringList shownSessionIds() const;
    QString emptyText() const;
    void tapSession(const QString& sessionId);
    void tapNewChat();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void retranslate();

    ProviderContainer& container_;
    CommonSearchField* search_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* newChat_ = nullptr;
    QLabel* deepResearch_ = nullptr;
    QLabel* heading_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* empty_ = nullptr;
    QStringList shown_;
};

} // namespace ask
