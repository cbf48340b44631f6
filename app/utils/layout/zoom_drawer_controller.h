#pragma once

#include <QString>

enum class DrawerStatus { closed, opening, open, closing };

// The sliding drawer of the narrow layout, as its controller sees it. The
// drawer widget implements it and binds itself to the controller.
class DrawerState {
public:
    virtual ~DrawerState() = default;

    virtual DrawerStatus status() const = 0;
    // Start moving; true when an animation actually started (false, for
    // example, while the drawer is not on screen).
    virtual bool open() = 0;
    virtual bool close() = 0;
    // The drawer's type, for log lines.
    virtual QString typeName() const = 0;
};

// The one controller of the narrow layout's drawer, shared by the top bar
// and the layout; it acts on whatever drawer is bound to it.
class ZoomDrawerController {
public:
    ZoomDrawerController() = default;
    ZoomDrawerController(const ZoomDrawerController&) = delete;
    ZoomDrawerController& operator=(const ZoomDrawerController&) = delete;

    // A drawer binds itself when built and unbinds before it is destroyed.
    void bind(DrawerState* state) { state_ = state; }
    void unbind(const DrawerState* state) {
        if (state_ == state) {
            state_ = nullptr;
        }
    }
    DrawerState* state() const { return state_; }

    // Closed while no drawer is bound.
    DrawerStatus status() const { return state_ ? state_->status() : DrawerStatus::closed; }
    bool open() { return state_ && state_->open(); }
    bool close() { return state_ && state_->close(); }

private:
    DrawerState* state_ = nullptr;
};
