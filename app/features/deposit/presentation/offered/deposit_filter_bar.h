#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class CommonSearchField;
class DepositDateField;
class ProviderContainer;
class QAbstractButton;
class QGridLayout;

// The list whose filter the bar edits: the deposit ledger's, or another ledger's of the same
// shape (the token wallet's).
struct DepositFilterSource {
    struct View {
        std::optional<QDate> startDate;
        std::optional<QDate> endDate;
        bool canSearch = false;
        bool canReset = false;
    };
    std::function<View()> read;
    // Calls `changed` while `owner` lives, after every change of the list's state.
    std::function<void(QWidget* owner, std::function<void()> changed)> listen;
    std::function<void(const QString&)> editQuery;
    std::function<void(std::optional<QDate>)> editStartDate;
    std::function<void(std::optional<QDate>)> editEndDate;
    std::function<void()> search;
    std::function<void()> reset;
};

// The ledger's search text, start and end dates and its one action: "Search" while the
// draft can be applied, else the reset button while a filter is in force, else nothing.
// Only Search, Enter and reset reach the server.
class DepositFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit DepositFilterBar(ProviderContainer& container, QWidget* parent = nullptr);
    explicit DepositFilterBar(DepositFilterSource source, QWidget* parent = nullptr);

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
    void follow(const DepositFilterSource::View& state);
    void arrange();
    void onReset();
    void retranslate();

    DepositFilterSource source_;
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
