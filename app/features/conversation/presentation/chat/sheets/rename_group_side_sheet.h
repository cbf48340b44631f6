#pragma once

#include "framework/state/provider_subscription.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class CommonButton;
class CommonTextField;
class ProviderContainer;
struct GroupInfoState;

// Collects a group's new name and starts the rename on the group's info state, which runs
// it; closes on success, and shows each failure as a toast while the typed name stays.
class RenameGroupSideSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int desktopWidth = 420;

    RenameGroupSideSheet(ProviderContainer& container, QString slug, QString currentName,
                         QWidget* parent = nullptr);
    ~RenameGroupSideSheet() override;

    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container, QString slug,
                                  QString currentName);

    CommonTextField* nameField() const { return field_; }
    CommonButton* updateButton() const { return update_; }
    // Whether "Update" would start a rename for this text.
    bool acceptsName(const QString& text) const;
    // What "Update" does.
    QCoro::Task<void> submit();

private:
    void refreshButton();
    void applyState(const GroupInfoState& state);
    void closeSheet();

    ProviderContainer& container_;
    QString slug_;
    QString currentName_;
    ProviderSubscription stateHold_;
    bool lastSuccess_ = false;
    std::optional<QString> lastError_;
    CommonTextField* field_ = nullptr;
    CommonButton* update_ = nullptr;
};
