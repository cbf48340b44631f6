#pragma once

#include "features/auth/domain/active_device.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppLoadingIndicator;
class ProviderContainer;
class ProfileTextButton;
class QLabel;
class QVBoxLayout;
class SideSheetBackHeader;

// One signed-in device: its label, when it was last used and where; a device other than the
// one in use offers "Remove Device", or a spinner while any sign-out of the sheet runs.
class ActiveDeviceRow : public QWidget {
    Q_OBJECT
public:
    ActiveDeviceRow(ProviderContainer& container, const ActiveDevice& device,
                    QWidget* parent = nullptr);

    static QString deviceLabel(const ActiveDevice& device);
    // "dd MMM yyyy  HH:mm" in local time, or "—".
    static QString lastUsedLabel(const ActiveDevice& device);
    // City and country, those not empty, joined by ", "; "—" for none.
    static QString locationLabel(const ActiveDevice& device);

    const ActiveDevice& device() const { return device_; }
    // Null for the current device.
    ProfileTextButton* removeButton() const { return remove_; }
    AppLoadingIndicator* spinner() const { return spinner_; }
    void setBusy(bool busy);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    static QCoro::Task<void> signOut(QPointer<ActiveDeviceRow> row);

    ProviderContainer& container_;
    ActiveDevice device_;
    QLabel* title_;
    QLabel* lastUsed_;
    QLabel* location_;
    ProfileTextButton* remove_ = nullptr;
    AppLoadingIndicator* spinner_ = nullptr;
};

// The devices the account is signed in on, as the profile reports them; any but the one in
// use can be signed out. The list follows the profile: a signed-out device stays until the
// profile has been read again.
class ActiveDevicesSideSheet : public QWidget {
    Q_OBJECT
public:
    explicit ActiveDevicesSideSheet(ProviderContainer& container, QWidget* parent = nullptr);

    SideSheetBackHeader* header() const { return header_; }
    QList<ActiveDeviceRow*> rows() const { return rows_; }
    // Shown when there is no device (or no profile).
    QLabel* emptyLabel() const { return empty_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void showBusy();

    ProviderContainer& container_;
    SideSheetBackHeader* header_;
    QLabel* empty_;
    QWidget* box_;
    QVBoxLayout* boxColumn_;
    QList<ActiveDeviceRow*> rows_;
    QList<std::shared_ptr<const ActiveDevice>> shown_;
    bool built_ = false;
};

// From the right: 30 % of the screen on desktop sizes, else the full width. Does not wait
// for the sheet to close.
void showActiveDevicesSideSheet(QWidget* context, ProviderContainer& container);
