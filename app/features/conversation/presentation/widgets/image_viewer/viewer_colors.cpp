/*
 * Both colors are looked up from the widget's theme colors on each call, with nothing cached here.
 */
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

QColor viewerPageColor(const QWidget* widget) {
    return appColors(widget).pageBg;
}

QColor viewerChromeTint(const QWidget* widget) {
    return appColors(widget).accent;
}
