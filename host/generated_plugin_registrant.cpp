#include "generated_plugin_registrant.h"

#include "framework/channels/plugin_registrar.h"

#include "faultwick_plugin.h"
#include "quib_dio_plugin.h"
#include "quib_udid_plugin.h"
#include "quib_version_checker_plugin.h"

namespace {

struct PluginEntry {
    const char* key;
    void (*registerWith)(PluginRegistrar*);
};

// The remaining desktop facilities (badge, links, audio, pickers, pasteboard,
// preferences, …) come from Qt inside the application library and need no plug-in.
constexpr PluginEntry kPlugins[] = {
    {"QUIBDioPlugin", QUIBDioPluginRegisterWithRegistrar},
    {"QuibUdidPlugin", QuibUdidPluginRegisterWithRegistrar},
    {"QuibVersionCheckerPlugin", QuibVersionCheckerPluginRegisterWithRegistrar},
    // The video player's native libraries: registrar only, nothing to register.
    {"MpvLibsPlugin", nullptr},
    {"FaultwickPlugin", FaultwickPluginRegisterWithRegistrar},
};

} // namespace

void registerGeneratedPlugins(PluginRegistry* registry) {
    for (const auto& plugin : kPlugins) {
        PluginRegistrar* registrar = registry->registrarForPlugin(QString::fromLatin1(plugin.key));
        if (plugin.registerWith) {
            plugin.registerWith(registrar);
        }
    }
}
