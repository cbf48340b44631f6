#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QLineEdit;
class QListView;
class QStandardItemModel;

// The forward targets (the current conversation and targets without a slug left out),
// filtered by name; choosing one pops the route with its slug.
class ForwardConversationPicker : public QWidget {
    Q_OBJECT
public:
    ForwardConversationPicker(ProviderContainer& container, QString currentSlug, QString title,
                              QWidget* parent = nullptr);

    QListView* list() const { return list_; }
    QLineEdit* filter() const { return filter_; }
    QLabel* statusLabel() const { return status_; }
    // The slugs shown, in order.
    QStringList shownSlugs() const;
    void choose(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    QString currentSlug_;
    QString titleText_;
    QLabel* title_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QLabel* status_ = nullptr;
    QListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};
