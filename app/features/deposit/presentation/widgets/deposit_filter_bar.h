#pragma once

#include <QWidget>

class CommonButton;
class CommonSearchField;
class DepositDateField;
class ProviderContainer;
class QAbstractButton;
class QGridLayout;
struct DepositListState;

// The ledger's search text, start and end dates and its one action: "Search" while the
// draft can be applied, else the reset button while a filter is in force, else nothing.
// Only Search, Enter and reset reach the server.
class DepositFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit DepositFilterBar(ProviderContainer& container, QWidget* parent = nullptr);

    CommonSearchField* searchField() const { return search_; }
    DepositDateField* startField() const { return start_; }
    DepositDateField* endField() const { return end_; }
    // Null unless shown.
    CommonButton* searchButton() const;
    QAbstractButton* resetButton() const;
    bool isRow() const { return row_; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(const DepositListState& state);
    void arrange();
    void onReset();
    void retranslate();

    ProviderContainer& container_;
    CommonSearchField* search_;
    DepositDateField* start_;
    DepositDateField* end_;
    CommonButton* searchButton_;
    QAbstractButton* reset_;
    QWidget* action_;
    QGridLayout* grid_;
    bool row_ = false;
    bool arranged_ = false;
};
