#pragma once

#include "features/conversation/domain/entities/forward_target.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;

// Picks one conversation to forward or share to: the server's forward targets, never the
// conversation left out nor a target without a slug, filtered by a search over the names.
// Forwards nothing itself: a tap hands the slug to `onSelected`.
class ForwardConversationSideSheet : public QWidget {
    Q_OBJECT
public:
    // `excludeSlug`: the conversation the message comes from (empty for none). `title`: empty
    // gives "Forward to". The close cross shows only `withCloseButton` (desktop sizes).
    ForwardConversationSideSheet(ProviderContainer& container,
                                 std::function<void(QString slug)> onSelected, QString excludeSlug,
                                 QString title, bool withCloseButton, QWidget* parent = nullptr);

    // The visible targets: in the server's order, with a slug other than `excludeSlug`, and,
    // for a non-empty query, whose name contains it ignoring case (the query is not trimmed).
    static QList<ForwardTarget> filtered(const QList<ForwardTarget>& targets,
                                         const QString& excludeSlug, const QString& query);

    void setOnSelected(std::function<void(QString slug)> onSelected) {
        onSelected_ = std::move(onSelected);
    }

    QLineEdit* searchField() const { return search_; }
    QListView* list() const { return list_; }
    QToolButton* closeButton() const { return close_; }
    // The loading, error or empty text shown instead of the list; empty while the list shows.
    QString statusText() const;
    // The slugs and names shown, in order.
    QStringList shownSlugs() const;
    QStringList shownNames() const;
    void choose(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refresh();

    ProviderContainer& container_;
    std::function<void(QString)> onSelected_;
    QString excludeSlug_;
    QString titleText_;
    bool chosen_ = false;
    QLabel* title_ = nullptr;
    QToolButton* close_ = nullptr;
    QLineEdit* search_ = nullptr;
    QStackedWidget* body_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* disconnected_ = nullptr;
    QLabel* message_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};
