#pragma once

#include <QString>

// Turns an asset path as the code names it ("assets/svgs/flag_myanmar.svg")
// into a file on disk. The assets folder is, in this order: the folder named
// by the environment variable VELMORA_ASSETS_DIR, the "assets" folder next to
// the executable (an installed app), the source tree's assets (a build tree).
class AssetResolver {
public:
    // The absolute file path, or an empty text when the path is not a
    // relative path inside the assets folder or no such file exists.
    static QString resolve(const QString& assetPath);
    // The assets folder in use; empty when none exists.
    static QString assetsDir();
};
