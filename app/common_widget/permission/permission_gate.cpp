/*
 * Shows one of two built contents depending on whether a permission is held, and swaps them when
 * the answer changes. The constructor subscribes, reads the first answer and builds; later changes
 * come through apply, which rebuilds only on a real difference.
 */
#include "common_widget/permission/permission_gate.h"

#include "common_widget/permission/current_permissions_provider.h"

#include "framework/state/provider_container.h"

#include <QVBoxLayout>

PermissionGate::PermissionGate(ProviderContainer& container, QString permission, Builder child,
                               Builder fallback, QWidget* parent)
    : QWidget(parent), permission_(std::move(permission)), child_(std::move(child)),
      fallback_(std::move(fallback)), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    const Provider<bool> held = hasPermissionProvider(permission_);
    // The provider reports only changes of the answer, so this is the only rebuild path.
    container.listen(held, this, [this](bool granted) { apply(granted); });
    // The first answer serves the initial build, and apply compares later ones against it.
    granted_ = container.read(held);
    rebuild();
}

void PermissionGate::apply(bool granted) {
    if (granted == granted_) {
        return;
    }
    granted_ = granted;
    rebuild();
}

void PermissionGate::rebuild() {
    if (content_) {
        layout_->removeWidget(content_);
        content_->hide();
        // Deferred, as the change may come from inside the old content; hiding it first clears it
        // from view at once.
        content_->deleteLater();
        content_ = nullptr;
    }
    const Builder& build = granted_ ? child_ : fallback_;
    if (build) {
        content_ = build();
    }
    if (content_) {
        layout_->addWidget(content_);
        // Shown again only if the gate had hidden itself.
        if (hiddenByGate_) {
            hiddenByGate_ = false;
            show();
        }
    } else if (!hiddenByGate_) {
        // Nothing to show: take no space at all in the parent's layout.
        hiddenByGate_ = true;
        hide();
    }
}
