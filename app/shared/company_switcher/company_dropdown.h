#pragma once

#include "features/company/domain/company.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AsyncValueWidget;
class CompanyPill;
class ProviderContainer;

// The company area of the sidebar for a user with companies: a pill showing the current
// company; a click opens the menu card with the companies and the account entries.
class CompanyDropdown : public QWidget {
    Q_OBJECT
public:
    // `expanded` absent: follows sidebarExpandedProvider. `action` runs before a chosen
    // company is switched to and after the company settings are opened (the narrow
    // drawer passes the one that closes it).
    CompanyDropdown(ProviderContainer& container, std::optional<bool> expanded = std::nullopt,
                    std::function<void()> action = {}, QWidget* parent = nullptr);

    // Given by the sidebar; absent hands the flag back to sidebarExpandedProvider.
    void setExpanded(std::optional<bool> expanded);
    bool isExpanded() const;

    // The pill (null while the placeholder loader shows).
    CompanyPill* pill() const;
    // Opens the menu at the pill; does nothing when the pill is not laid out.
    void openMenu();

    // The company the pill shows: the current one when the list holds it, else the
    // list's first; none for an empty list.
    static std::optional<Company> shownCompany(const QList<Company>& companies,
                                               const std::optional<Company>& current);

private:
    void rebuild();
    void applyExpanded(bool animate);
    static QCoro::Task<void> runMenu(QPointer<CompanyDropdown> self, QList<Company> companies,
                                     std::optional<Company> shown);

    ProviderContainer& container_;
    std::optional<bool> expanded_;
    std::function<void()> action_;
    AsyncValueWidget* body_;
};
