#pragma once

#include "features/settings/domain/entities/app_setting_options.h"

#include "framework/state/lifetime_guard.h"

#include <QList>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QAbstractButton;
class QLabel;
class SideSheetBackHeader;

// "Interface Setup": light, dark or the system's theme, previewed on the whole application
// at a tap and saved with "Update". However the sheet closes, an unsaved preview goes back
// to the saved theme.
class InterfaceSetupSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit InterfaceSetupSideSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~InterfaceSetupSideSheet() override;

    SideSheetBackHeader* header() const { return header_; }
    // The tile of each theme, in the order light, dark, system.
    QAbstractButton* tile(AppInterfaceTheme theme) const;
    CommonButton* updateButton() const { return update_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void retranslate();
    void onUpdate();

    ProviderContainer& container_;
    QObject* subscriptions_;
    SideSheetBackHeader* header_;
    QLabel* sectionLabel_;
    QList<QAbstractButton*> tiles_;
    QList<QAbstractButton*> radios_;
    QLabel* note_;
    CommonButton* update_;
    // False once the session's notifier is gone.
    LifetimeToken previewAlive_;
};

// Opens the sheet from the right: 30 % of the window on desktop sizes, the full width
// elsewhere. Returns at once.
void showInterfaceSetupSideSheet(QWidget* context, ProviderContainer& container);
