#pragma once

#include "features/storage/presentation/providers/module_selection.h"

#include "framework/state/notifier.h"

class ModuleSelectionNotifier : public Notifier<ModuleSelection> {
public:
    // Another module starts without ticks; the active one keeps its ticks.
    void activate(StorageModule module);
    // Nothing without an active module.
    void toggle(StorageFileType type);
    void clearTicks();

protected:
    ModuleSelection build(Ref& ref) override;
};
