
#include <QWidget>

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QFont>
#include <QFontDatabase>

namespace {

const QString kAppFontsLogName = QStringLiteral("AppFonts");

const char* const kFontFiles[] = {
    "assets/fonts/poppins/Poppins-Regular.ttf",
    "assets/fonts/poppins/Poppins-Medium.ttf",
    "assets/fonts/poppins/Poppins-SemiBold.ttf",
    "assets/fonts/noto_sans_myanmar/NotoSansMyanmar-Regular.ttf",
    "assets/fonts/noto_sans_myanmar/NotoSansMyanmar-Bold.ttf",
};

bool registerFiles() {
    bool allLoaded = true;
    for (const char* asset : kFontFiles) {
        const QString name = QString::fromLatin1(asset);
        const QString path = AssetResolver::resolve(name);
        if (path.isEmpty() || QFontDatabase::addApplicationFont(path) < 0) {
            devLog(QStringLiteral("[AppFonts] cannot load ") + name, kAppFontsLogName);
            allLoaded = false;
        }
    }
    // Code that names the Myanmar family gets the stand-in, and Poppins text
    // with Myanmar in it finds its glyphs there.
    QFont::insertSubstitution(AppFonts::myanmarFamily(), AppFonts::myanmarStandInFamily());
    QFont::insertSubstitution(AppFonts::primaryFamily(), AppFonts::myanmarStandInFamily());
    // Emoji next, before the system's fallbacks: those draw some emoji in one colour,
    // and a skin tone or a joined sequence split over two fonts is no longer one picture.
    QFont::insertSubstitution(AppFonts::myanmarFamily(), AppFonts::emojiFamily());
    QFont::insertSubstitution(AppFonts::primaryFamily(), AppFonts::emojiFamily());
    return allLoaded;
}

} // namespace

bool AppFonts::registerBundled() {
    static const bool loaded = registerFiles();
    return loaded;
}

QStringList AppFonts::families() {
    return {primaryFamily(), myanmarFamily(), myanmarStandInFamily()};
}

void AppFonts::apply(QWidget& widget, int pixelSize, QFont::Weight weight) {
    applyTextStyle(&widget, AppTextStyle{.size = pixelSize, .weight = int(weight)});
}
