/*
 * Styles widget text by type-scale step and colour role, and keeps it current when the text size
 * or the theme changes. applyTextStyle and applyTextColor each store their latest request in
 * dynamic properties on the widget and, on the first call, connect a handler that reads those
 * properties back. Later calls only rewrite the properties and reapply, so one connection of each
 * kind is enough.
 */
#include "shared/theme/text_look.h"

#include "shared/theme/app_text_scale.h"
#include "shared/theme/theme_controller.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

// The role and colour applyTextColor last gave a widget, kept on the widget.
constexpr const char* kRoleProperty = "appTextColorRole";
constexpr const char* kColorProperty = "appTextColor";
// The text style applyTextStyle last gave a widget, at the unscaled size.
constexpr const char* kStyleSizeProperty = "appTextStyleSize";
constexpr const char* kStyleWeightProperty = "appTextStyleWeight";

// Records the colour along with the palette change so that followTheme can tell later whether the
// palette still holds it; changing one without the other would stop the widget from following the
// theme.
void setWindowText(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
    widget->setProperty(kColorProperty, color);
}

// The widget is the connection's context object, so Qt drops the handler when the widget is
// destroyed and the captured pointer is not used afterwards.
void followTheme(QWidget* widget) {
    QObject::connect(
        &ThemeController::instance(), &ThemeController::themeChanged, widget, [widget] {
            const QVariant role = widget->property(kRoleProperty);
            const QColor set = widget->property(kColorProperty).value<QColor>();
            // Someone else coloured it since: theirs stays.
            if (!role.isValid() ||
                widget->palette().color(QPalette::Active, QPalette::WindowText) != set) {
                // The connection stays: a later applyTextColor makes palette and property agree
                // again, and following resumes.
                return;
            }
            setWindowText(widget, textColor(ThemeController::themeOf(widget),
                                            static_cast<AppTextColorRole>(role.toInt())));
        });
}

} // namespace

const AppTextTheme& appTextTheme(const QWidget* context) {
    return ThemeController::themeOf(context).textTheme;
}

const AppTextTheme& appTextTheme() {
    return ThemeController::instance().theme().textTheme;
}

QFont withTextStyle(QFont font, const AppTextStyle& style) {
    // The size comes from the style, not from the font passed in, so repeated application does not
    // compound the scale. The style's lineHeight is not used here.
    font.setPixelSize(AppTextScale::scaled(style.size));
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    return font;
}

void applyTextStyle(QWidget* widget, const AppTextStyle& style) {
    widget->setFont(withTextStyle(widget->font(), style));
    // The style is kept on the widget: a change of the text size applies it again.
    const bool following = widget->property(kStyleSizeProperty).isValid();
    // Must follow the isValid check above, since writing the property makes it valid.
    widget->setProperty(kStyleSizeProperty, style.size);
    widget->setProperty(kStyleWeightProperty, style.weight);
    if (following) {
        return;
    }
    QObject::connect(&AppTextScale::instance(), &AppTextScale::changed, widget, [widget] {
        const QVariant size = widget->property(kStyleSizeProperty);
        if (!size.isValid()) {
            return;
        }
        AppTextStyle kept;
        kept.size = size.toInt();
        kept.weight = widget->property(kStyleWeightProperty).toInt();
        widget->setFont(withTextStyle(widget->font(), kept));
    });
}

QColor textColor(const AppThemeData& theme, AppTextColorRole role) {
    switch (role) {
    case AppTextColorRole::onSurface:
        return theme.colorScheme.onSurface;
    case AppTextColorRole::onSurfaceVariant:
        return theme.colorScheme.onSurfaceVariant();
    case AppTextColorRole::primary:
        return theme.colorScheme.primary;
    case AppTextColorRole::error:
        return theme.colorScheme.error;
    case AppTextColorRole::brandText:
        return theme.colors.brandText;
    case AppTextColorRole::mutedText:
        return theme.colors.mutedText;
    case AppTextColorRole::accent:
        return theme.colors.accent;
    case AppTextColorRole::success:
        return theme.colors.success;
    case AppTextColorRole::hint:
        return theme.hintColor;
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return theme.colorScheme.onSurface;
}

void applyTextColor(QWidget* widget, AppTextColorRole role) {
    // Read before the role is written; afterwards the property would be valid even on a first call
    // and followTheme would not run.
    const bool following = widget->property(kRoleProperty).isValid();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    setWindowText(widget, textColor(ThemeController::themeOf(widget), role));
    if (!following) {
        followTheme(widget);
    }
}
