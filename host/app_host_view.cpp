/*
 * A margin-free widget that owns one messenger and lends it to plug-ins through registrars created
 * on demand. Each registrar only points back to the view, so it must not be used after the view is
 * gone.
 */
#include "app_host_view.h"

#include "framework/channels/binary_messenger.h"

#include <QVBoxLayout>

class AppHostView::Registrar : public PluginRegistrar {
public:
    explicit Registrar(AppHostView* view) : view_(view) {}
    BinaryMessenger* messenger() override { return view_->messenger(); }
    QWidget* view() override { return view_; }

private:
    AppHostView* view_;
};

AppHostView::AppHostView(QWidget* parent) : QWidget(parent), messenger_(new BinaryMessenger(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// Defined here because destroying the registrar map needs the complete Registrar type.
AppHostView::~AppHostView() = default;

PluginRegistrar* AppHostView::registrarForPlugin(const QString& key) {
    // A new key yields an empty slot, filled once; later requests for that key return the same
    // registrar.
    auto& slot = registrars_[key];
    if (!slot) {
        slot = std::make_unique<Registrar>(this);
    }
    keys_.append(key);
    return slot.get();
}

// The view asks for a large size; the window keeps its own (see MainWindow).
QSize AppHostView::sizeHint() const {
    return {1600, 1000};
}
