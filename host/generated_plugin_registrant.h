#pragma once

class PluginRegistry;

// Registers every plug-in of the build with the registry, in a fixed order.
void registerGeneratedPlugins(PluginRegistry* registry);
