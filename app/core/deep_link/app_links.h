#pragma once

#include "framework/channels/event_subscription.h"

#include <QObject>
#include <QUrl>

#include "framework/state/provider.h"

#include <memory>

class BinaryMessenger;

// Links of the application's own scheme, as the host hands them over (the command line at
// start, later starts of the program). One per process; listeners connect to its signals
// with their own lifetime as context.
class AppLinks : public QObject {
    Q_OBJECT
public:
    // The host's event channel of incoming links.
    static QString channelName() { return QStringLiteral("com.velmora/app_links"); }

    explicit AppLinks(QObject* parent = nullptr);
    ~AppLinks() override;

    // Subscribes to the host's link channel on `messenger` unless already subscribed. The
    // host holds links that arrive before the first subscription. A host without the
    // channel leaves the facility quiet; the next call tries again.
    void listenTo(BinaryMessenger* messenger);
    bool isListening() const;

    // A link as if the host had sent it.
    void deliver(const QUrl& link);

signals:
    void linkReceived(const QUrl& link);
    void linkStreamError(const QString& code);

private:
    EventSubscription subscription_;
    // The listen found no host channel; the subscription stays but will never deliver.
    bool hostMissing_ = false;
};

// The process-wide facility, subscribed on the application's messenger.
std::shared_ptr<AppLinks> appLinksSingleton();

// The facility of this process; tests override it with their own.
extern const Provider<std::shared_ptr<AppLinks>> appLinksProvider;

// A link for log lines: its query and fragment may carry one-time codes, so they are left out.
QString loggableLink(const QUrl& link);
