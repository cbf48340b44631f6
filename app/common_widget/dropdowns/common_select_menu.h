#pragma once

#include "common_widget/dropdowns/common_select_option.h"

#include <QList>
#include <QListView>
#include <QWidget>

#include <functional>

class CommonSelectDropdown;
class CommonTextField;
class QLabel;
class QStackedLayout;
class CommonSelectOptionModel;

// The painted option rows of the open menu; screen readers see one menu item per option.
class CommonSelectOptionView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;
};

// The open menu of a CommonSelectDropdown: an optional search box over the
// options (painted rows), a spinner while loading with nothing to show, or
// "No data available". Lives only while the menu is open, so each opening
// starts with an empty query.
class CommonSelectMenu : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, empty, options };

    CommonSelectMenu(CommonSelectDropdown* owner, std::function<void()> close);

    CommonTextField* searchField() const { return search_; }
    QListView* listView() const { return list_; }
    Body body() const { return body_; }
    QList<CommonSelectOption> shownOptions() const;
    // Whether the shown row `row` is drawn as selected.
    bool isRowSelected(int row) const;
    // Chooses the shown row `row`: closes the menu, then reports the option.
    void chooseRow(int row);
    // Rebuilds the body from the owner's options, value and loading flag.
    void refresh();

    static constexpr int kMaxHeight = 260;
    static constexpr int kMaxHeightWithSearch = 314;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void fitHeight();

    CommonSelectDropdown* owner_;
    std::function<void()> close_;
    CommonTextField* search_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QListView* list_ = nullptr;
    CommonSelectOptionModel* model_ = nullptr;
    QString query_;
    Body body_ = Body::options;
};
