#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>

class ProviderContainer;
class QObject;

// A control's view of the permission set. hasPermission answers whether the user holds
// a slug and, the first time a slug is asked, subscribes the control to that answer:
// `onChange` runs whenever it changes (the control rebuilds). Subscriptions end with
// `owner` or with the container. Several slugs: join answers with ||, or pass
// hasPermission to an any-of test.
class PermissionWidgetRef {
public:
    PermissionWidgetRef(ProviderContainer& container, QObject* owner,
                        std::function<void()> onChange);

    bool hasPermission(const QString& slug);
    bool operator()(const QString& slug) { return hasPermission(slug); }

private:
    ProviderContainer& container_;
    QPointer<QObject> owner_;
    std::function<void()> onChange_;
    QHash<QString, bool> subscribed_;
};
