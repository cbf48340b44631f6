#pragma once

#include <QWidget>

class CommonSearchField;
class MemberMultiPicker;
class MemberPickerRowModel;
class QLabel;
class QListView;
class QVBoxLayout;

// The open menu of a MemberMultiPicker: by the source's state a spinner, the error with
// "Retry", "No members found", or the search box over "Select All" and the member rows
// (painted, built only as they scroll into view). Lives while the menu is open.
class MemberPickerMenu : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, empty, members };

    explicit MemberPickerMenu(MemberMultiPicker* owner);

    Body body() const { return body_; }
    CommonSearchField* searchField() const { return search_; }
    QListView* listView() const { return list_; }
    // The error message, or "No members found", while shown.
    QLabel* messageLabel() const { return message_; }
    QWidget* retryButton() const { return retry_; }
    // Row 0 is "Select All"; rows 1… are the matching members.
    int rowCount() const;
    // What a tap on row `row` does.
    void tapRow(int row);
    // Follows the owner's source, selection and query.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void fitHeight();

    MemberMultiPicker* owner_;
    QVBoxLayout* layout_;
    QWidget* spinner_;
    QLabel* message_;
    QWidget* retry_;
    QWidget* errorBox_;
    CommonSearchField* search_;
    QLabel* noMatch_;
    QListView* list_;
    MemberPickerRowModel* model_;
    Body body_ = Body::loading;
};
