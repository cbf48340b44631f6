#pragma once

#include "shared/theme/app_color_scheme.h"
#include "shared/theme/app_semantic_colors.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QFont;
class QPalette;

// One step of the type scale: pixel size, weight (100..900) and line height
// as a multiple of the size.
struct AppTextStyle {
    int size = 14;
    int weight = 400;
    double lineHeight = 1.0;
};

// The standard type scale.
struct AppTextTheme {
    AppTextStyle displayLarge{57, 400, 64.0 / 57};
    AppTextStyle displayMedium{45, 400, 52.0 / 45};
    AppTextStyle displaySmall{36, 400, 44.0 / 36};
    AppTextStyle headlineLarge{32, 400, 40.0 / 32};
    AppTextStyle headlineMedium{28, 400, 36.0 / 28};
    AppTextStyle headlineSmall{24, 400, 32.0 / 24};
    AppTextStyle titleLarge{22, 400, 28.0 / 22};
    AppTextStyle titleMedium{16, 500, 24.0 / 16};
    AppTextStyle titleSmall{14, 500, 20.0 / 14};
    AppTextStyle bodyLarge{16, 400, 24.0 / 16};
    AppTextStyle bodyMedium{14, 400, 20.0 / 14};
    AppTextStyle bodySmall{12, 400, 16.0 / 12};
    AppTextStyle labelLarge{14, 500, 20.0 / 14};
    AppTextStyle labelMedium{12, 500, 16.0 / 12};
    AppTextStyle labelSmall{11, 500, 16.0 / 11};

    // The application's own steps between those, named by the size they recur at
    // and the weight they recur with.
    AppTextStyle micro{10, 400};
    AppTextStyle microSemiBold{10, 600};
    AppTextStyle caption{11, 400};
    AppTextStyle captionSemiBold{11, 600};
    AppTextStyle captionBold{11, 700};
    AppTextStyle bodySmallSemiBold{12, 600};
    AppTextStyle bodySmallBold{12, 700};
    AppTextStyle bodyCompact{13, 400};
    AppTextStyle bodyCompactMedium{13, 500};
    AppTextStyle bodyCompactSemiBold{13, 600};
    AppTextStyle bodyMediumSemiBold{14, 600};
    AppTextStyle bodyMediumBold{14, 700};
    AppTextStyle subtitle{15, 600};
    AppTextStyle bodyLargeSemiBold{16, 600};
    AppTextStyle bodyLargeBold{16, 700};
    AppTextStyle sheetTitle{18, 600};
    AppTextStyle sheetTitleBold{18, 700};
    AppTextStyle sheetHeadlineSemiBold{20, 600};
    AppTextStyle sheetHeadline{20, 700};
};

struct AppButtonLook {
    int paddingHorizontal = 24;
    int paddingVertical = 16;
    int cornerRadius = 8;
    int elevation = 0;
    AppTextStyle text{14, 600, 20.0 / 14};
};

struct AppInputLook {
    int cornerRadius = 8;
    QColor enabledBorder;
    QColor focusedBorder;
    int focusedBorderWidth = 2;
    QColor errorBorder;
    int contentPadding = 16;
    bool dense = false;
    bool filled = false;
};

struct AppCardLook {
    int elevation = 2;
    int margin = 8;
    int cornerRadius = 8;
};

struct AppBottomNavigationLook {
    int elevation = 8;
    QColor selectedItem;
    QColor unselectedItem;
};

struct AppMenuLook {
    QColor background;
    QColor border;
    int cornerRadius = 8;
};

struct AppDividerLook {
    int thickness = 1;
    int space = 1;
};

struct AppBarLook {
    int elevation = 0;
    bool centerTitle = true;
    QColor background;
    QColor foreground;
    AppTextStyle title{24, 600, 32.0 / 24};
};

struct AppTextSelectionLook {
    QColor cursor;
    QColor selection;
    QColor handle;
};

// A complete description of one appearance (light or dark).
struct AppThemeData {
    AppBrightness brightness = AppBrightness::light;
    AppColorScheme colorScheme;
    AppSemanticColors colors;
    QString fontFamily;
    QStringList fontFamilyFallback;
    AppTextTheme textTheme;
    AppButtonLook elevatedButton;
    AppButtonLook outlinedButton;
    AppButtonLook textButton;
    AppInputLook input;
    AppCardLook card;
    AppBottomNavigationLook bottomNavigation;
    AppMenuLook menu;
    AppDividerLook divider;
    int drawerElevation = 16;
    AppBarLook appBar;
    QColor hintColor;
    QColor dividerColor;
    QColor disabledColor;
    // Unset: the toolkit's own.
    std::optional<AppTextSelectionLook> textSelection;

    bool isDark() const { return brightness == AppBrightness::dark; }
};

// The two appearances of the application and how they become a Qt palette,
// style sheet and fonts.
class AppTheme {
public:
    static AppThemeData lightTheme();
    static AppThemeData darkTheme();

    // The theme's family with its fallbacks, at the style's size and weight.
    static QFont font(const AppThemeData& theme, const AppTextStyle& style);
    static QPalette palette(const AppThemeData& theme);
    static QString styleSheet(const AppThemeData& theme);
    // The selection colour in effect: the theme's own, else the toolkit's.
    static QColor selectionColor(const AppThemeData& theme);
};
