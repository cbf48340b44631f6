#pragma once

#include "framework/channels/plugin_registrar.h"

#include <QWidget>

#include <map>
#include <memory>

class BinaryMessenger;

// The view that hosts the application library: it owns the messenger that
// the plug-ins, the host's own channels and the application share, and hands
// out one registrar per plug-in key.
class AppHostView : public QWidget, public PluginRegistry {
    Q_OBJECT
public:
    explicit AppHostView(QWidget* parent = nullptr);
    ~AppHostView() override;

    BinaryMessenger* messenger() const { return messenger_; }
    PluginRegistrar* registrarForPlugin(const QString& key) override;
    // Keys in the order they were asked for.
    QStringList registrarKeys() const { return keys_; }

    QSize sizeHint() const override;

private:
    class Registrar;
    BinaryMessenger* messenger_;
    std::map<QString, std::unique_ptr<Registrar>> registrars_;
    QStringList keys_;
};
