#pragma once

#include "features/call/presentation/phone_panel_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class ProviderContainer;
class QVBoxLayout;

// The body of the phone panel while a transfer runs: the recipient picker, the consultation or
// confirmation, or the merged view, chosen by the transfer's stage. Nothing without a call or
// a transfer. A view stays while its screen does and follows the call in place (the running
// time, the busy flag), so typed text survives the clock.
class CallTransferView : public QWidget {
    Q_OBJECT
public:
    enum class Screen { none, picker, consult, merged };

    explicit CallTransferView(ProviderContainer& container, QWidget* parent = nullptr);

    // Which screen a panel state shows.
    static Screen screenFor(const std::optional<ActiveCall>& call,
                            const std::optional<CallTransfer>& transfer);

    Screen screen() const { return screen_; }
    // The view shown now; null for none.
    QWidget* current() const { return current_; }

    QSize sizeHint() const override;

private:
    void apply(const std::optional<ActiveCall>& call, const std::optional<CallTransfer>& transfer);

    ProviderContainer& container_;
    QVBoxLayout* layout_;
    QPointer<QWidget> current_;
    Screen screen_ = Screen::none;
    std::optional<ActiveCall> call_;
    std::optional<CallTransfer> transfer_;
    // What the shown consult or merged view was built for.
    QString builtFor_;
};
