#pragma once

#include "features/storage/domain/entities/module_storage_usage.h"
#include "features/storage/presentation/widgets/storage_clear_actions.h"

#include <QFrame>

#include <set>

class CommonButton;
class ProviderContainer;
class StorageTypeRow;

// One module of a member's storage on the module page. A clearable module
// becomes selectable when tapped; its rows then carry check boxes and the
// ticked types can be cleared.
class ModuleStorageCard : public QWidget {
    Q_OBJECT
public:
    ModuleStorageCard(ProviderContainer& container, ModuleStorageUsage usage, QString memberId,
                      QWidget* parent = nullptr);

    // The request of the ticked types of this module and the bytes they hold.
    StorageClearRequestPreview preview(const std::set<StorageFileType>& ticked) const;

    bool isActive() const { return active_; }
    bool isSelectable() const { return active_ && usage_.clearable; }
    const std::set<StorageFileType>& ticked() const { return ticked_; }
    QFrame* box() const { return box_; }
    // Null unless selectable.
    CommonButton* clearButton() const { return clearButton_; }
    QList<StorageTypeRow*> rows() const;
    // How often the card rebuilt its content (each selection change that concerns it).
    int buildCount() const { return builds_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onSelection();
    void rebuild();

    ProviderContainer& container_;
    ModuleStorageUsage usage_;
    QString memberId_;
    bool active_ = false;
    std::set<StorageFileType> ticked_;
    class QLabel* title_;
    QFrame* box_;
    CommonButton* clearButton_ = nullptr;
    int builds_ = 0;
};
