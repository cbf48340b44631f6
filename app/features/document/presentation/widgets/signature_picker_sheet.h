#pragma once

#include <QCoroTask>
#include <QSizeF>
#include <QWidget>

class ListErrorView;
class ProviderContainer;
class QLabel;
class QListView;
class QStackedLayout;
class SignatureCard;
class SignatureListModel;
template <class T> class AsyncValue;
struct SignatureListState;

// "Add signature": the user's templates as cards; a tap renders the template and places it
// on the page the sheet was opened for, then the sheet closes. While a template is prepared
// its card is veiled; a template that cannot be rendered keeps the sheet open with a toast.
class SignaturePickerSheet : public QWidget {
    Q_OBJECT
public:
    SignaturePickerSheet(ProviderContainer& container, int pageIndex, QSizeF pageSize,
                         QWidget* parent = nullptr);
    ~SignaturePickerSheet() override;

    QListView* list() const { return list_; }
    QWidget* emptyState() const { return empty_; }
    QWidget* veil() const { return veil_; }
    // Places the template of `row`, as a tap does.
    QCoro::Task<void> place(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void react(const AsyncValue<SignatureListState>& value);
    void showVeil();
    void retranslate();

    ProviderContainer& container_;
    int pageIndex_;
    QSizeF pageSize_;
    QLabel* title_;
    QStackedLayout* stack_;
    QWidget* spinner_;
    QWidget* errorHolder_;
    ListErrorView* errorView_ = nullptr;
    QWidget* data_;
    QWidget* empty_;
    QLabel* emptyTitle_;
    QLabel* emptyHint_;
    QListView* list_;
    SignatureListModel* model_;
    SignatureCard* card_;
    QWidget* veil_;
    bool failedShown_ = false;
};

// Opens the picker in the adaptive sheet (from the right on desktop sizes, from the bottom
// otherwise); completes when it closes.
QCoro::Task<void> showSignaturePicker(QWidget* context, ProviderContainer& container, int pageIndex,
                                      QSizeF pageSize);
