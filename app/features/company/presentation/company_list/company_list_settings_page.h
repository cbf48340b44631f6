#pragma once

#include "features/company/domain/company.h"
#include "features/company/presentation/company_list/company_list_filter_state.h"

#include "framework/state/provider_subscription.h"

#include <QList>
#include <QWidget>

class CommonButton;
class CommonDatePicker;
class CommonTextField;
class PermissionGate;
class ProviderContainer;
class QLabel;
class QVBoxLayout;
class ReusableTable;

// The "company" section of the settings: the user's companies with search and a
// creation-date range, a table on desktop-sized windows and cards on smaller ones. Leads
// to the company information sheet and the company switcher.
class CompanyListSettingsPage : public QWidget {
    Q_OBJECT
public:
    CompanyListSettingsPage(ProviderContainer& container, bool inSettingsPanel,
                            QWidget* parent = nullptr);
    ~CompanyListSettingsPage() override;

    bool inSettingsPanel() const { return inSettingsPanel_; }
    bool isDesktopLayout() const { return desktop_; }
    CommonTextField* searchField() const { return search_; }
    CommonDatePicker* startDatePicker() const { return startDate_; }
    CommonDatePicker* endDatePicker() const { return endDate_; }
    CommonButton* refreshButton() const { return refresh_; }
    // Holds the switch button while the user may switch companies.
    PermissionGate* switchGate() const { return switchGate_; }
    // The list shown now (desktop); null while another state is shown.
    ReusableTable* table() const { return table_; }
    // The company cards shown now (mobile), in list order.
    QList<QWidget*> cards() const { return cards_; }
    // The body of the list area: the loading, error, empty, table or cards view.
    QWidget* listContent() const { return listContent_; }

    // Opens the information sheet of a company (the table's action and a card's tap).
    void openCompany(const Company& company);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildFilterBar();
    void arrangeFilterBar();
    void onFilterChanged();
    void watchList(const CompanyFilterParams& params);
    void renderList();
    QWidget* buildErrorState(const struct AsyncError& error, bool isRetrying);
    QWidget* buildTable(const QList<Company>& companies);
    QWidget* buildCards(const QList<Company>& companies);
    QWidget* buildCard(const Company& company);
    void refresh();
    void retranslate();

    ProviderContainer& container_;
    bool inSettingsPanel_;
    bool desktop_ = true;
    QLabel* heading_ = nullptr;
    CommonTextField* search_ = nullptr;
    CommonDatePicker* startDate_ = nullptr;
    CommonDatePicker* endDate_ = nullptr;
    CommonButton* refresh_ = nullptr;
    PermissionGate* switchGate_ = nullptr;
    QWidget* filterBar_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* listContent_ = nullptr;
    ReusableTable* table_ = nullptr;
    QList<QWidget*> cards_;
    QList<Company> companies_;
    CompanyFilterParams params_;
    ProviderSubscription filterSubscription_;
    ProviderSubscription listSubscription_;
};
