#pragma once

#include "features/company/domain/company.h"
#include "shared/company_switcher/menu_card_frame.h"

#include <QList>

#include <functional>
#include <optional>

class PermissionWidgetRef;
class ProviderContainer;

// The company menu: the user's companies, the company settings (with the permission
// "view_company_setting"), the own profile, the personal settings and, for the owner of
// the current company, the create-company button. A choice closes the menu's route with a
// MenuChoice; the company settings close it empty, then select the settings tab, collapse
// the sidebar and run `action`.
class MenuPopupCard : public MenuCardFrame {
    Q_OBJECT
public:
    MenuPopupCard(ProviderContainer& container, int width, QList<Company> companies,
                  std::optional<Company> shown, std::function<void()> action,
                  QWidget* parent = nullptr);
    ~MenuPopupCard() override;

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* buildCompanyBox();
    void openCompanySettings();
    // The entries the keyboard stops at, in order.
    QList<QWidget*> entries() const;
    void focusEntry(QWidget* entry);

    ProviderContainer& container_;
    int width_;
    QList<Company> companies_;
    std::optional<Company> shown_;
    std::function<void()> action_;
    std::unique_ptr<PermissionWidgetRef> permissions_;
};
