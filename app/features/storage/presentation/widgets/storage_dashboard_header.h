/*
 * Declares the header widget that holds a title, a search field and a range dropdown, next to a
 * debouncer it owns and a provider container it borrows.
 */
#pragma once

#include <QWidget>

#include <memory>

class CommonSearchField;
class CommonSelectDropdown;
class Debouncer;
class ProviderContainer;
class QLabel;
class TimeSource;

// The dashboard's title, search (one filter change per 350 ms pause) and range choice.
class StorageDashboardHeader : public QWidget {
    Q_OBJECT
public:
    StorageDashboardHeader(ProviderContainer& container, TimeSource* timeSource = nullptr,
                           QWidget* parent = nullptr);
    // Debouncer is just forward declared here, and unique_ptr can destroy it only where its type
    // is complete.
    ~StorageDashboardHeader() override;

    CommonSearchField* searchField() const { return search_; }
    CommonSelectDropdown* rangeDropdown() const { return range_; }

    static constexpr int kSearchDebounceMs = 350;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onSearchChanged(const QString& text);
    void arrange();
    void retranslate();
    void showRange();

    // Held by reference, so the container has to outlive this widget.
    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    QLabel* title_;
    CommonSearchField* search_;
    CommonSelectDropdown* range_;
    bool desktop_ = false;
    bool arranged_ = false;
};
