#pragma once

class ZoomDrawerController;

// Toggling that says so when nothing moves.
class ZoomDrawerControllerX {
public:
    // Opens the bound drawer when it is not open, closes it when it is. When
    // no drawer is bound, or the bound one starts no animation, nothing moves
    // and the developer log says why. True when the drawer started moving.
    static bool safeToggle(ZoomDrawerController& controller);
};
