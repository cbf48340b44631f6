#pragma once

#include <QString>

class BinaryMessenger;
class QWidget;

// What a plug-in gets when it registers: the messenger its channels live on
// and the view that hosts the application.
class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;
    virtual BinaryMessenger* messenger() = 0;
    virtual QWidget* view() = 0;
};

// Hands out one registrar per plug-in key; the host's application view is the registry.
class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    virtual PluginRegistrar* registrarForPlugin(const QString& key) = 0;
};
