#pragma once

#include <functional>

// Handed to a bubble while multi-selection is active and its message can be selected.
struct MessageSelectionSlot {
    bool isSelected = false;
    std::function<void()> onToggle;
};
