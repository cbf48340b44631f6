/*
 * Answers are read from the slug's provider on each call rather than kept here; the map only
 * records which slugs already have a listener.
 */
#include "common_widget/permission/permission_widget_ref.h"

#include "common_widget/permission/current_permissions_provider.h"

#include "framework/state/provider_container.h"

PermissionWidgetRef::PermissionWidgetRef(ProviderContainer& container, QObject* owner,
                                         std::function<void()> onChange)
    : container_(container), owner_(owner), onChange_(std::move(onChange)) {
}

bool PermissionWidgetRef::hasPermission(const QString& slug) {
    if (owner_ && !subscribed_.contains(slug)) {
        // Recorded once per slug, so asking again on each rebuild adds no second listener. Without
        // a living owner the answer is still read but nothing is subscribed.
        subscribed_.insert(slug, true);
        container_.listen(hasPermissionProvider(slug), owner_.data(), [onChange = onChange_](bool) {
            if (onChange) {
                onChange();
            }
        });
    }
    return container_.read(hasPermissionProvider(slug));
}
