#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CallWindow;
class ProviderContainer;

// Wraps the shell's layouts: shows its child, and keeps the floating call window in the root
// navigator's overlay, above every route, while showsCallWindowProvider holds (from its
// first turn of the event loop on). Reports the phone's errors while no phone panel is
// mounted (a mounted panel reports them itself).
class CallWindowHost : public QWidget {
    Q_OBJECT
public:
    CallWindowHost(ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);
    ~CallWindowHost() override;

    QWidget* child() const { return child_; }
    // The window's overlay entry while it is held.
    CallWindow* entry() const;

private:
    void sync();
    void showPhoneError();

    ProviderContainer& container_;
    QWidget* child_;
    QPointer<CallWindow> entry_;
    bool started_ = false;
    std::optional<QString> phoneError_;
};
