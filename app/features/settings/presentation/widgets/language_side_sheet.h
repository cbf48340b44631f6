#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include <QList>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QAbstractButton;
class SideSheetBackHeader;

// "Language": English or Myanmar. "Update" saves the choice to the account, then the whole
// interface switches; the switch itself is the confirmation.
class LanguageSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit LanguageSideSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~LanguageSideSheet() override;

    SideSheetBackHeader* header() const { return header_; }
    QAbstractButton* card(AppLanguageOption option) const;
    CommonButton* updateButton() const { return update_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void retranslate();

    ProviderContainer& container_;
    // Keeps the sheet's auto-dispose choice alive while the sheet shows it.
    QObject* subscriptions_;
    SideSheetBackHeader* header_;
    QList<QAbstractButton*> cards_;
    CommonButton* update_;
};

// Opens the sheet from the right: 30 % of the window on desktop sizes, the full width
// elsewhere. Returns at once.
void showLanguageSideSheet(QWidget* context, ProviderContainer& container);
