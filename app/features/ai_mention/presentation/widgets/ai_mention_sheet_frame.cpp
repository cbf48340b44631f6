/*
 * Opens caller-supplied content in one of two sheet forms, closes it again, and builds a header
 * row with a close button. The same content widget links the three functions: show() hands it to
 * the sheet, and the button made by header() passes it to close(), which looks up the navigator
 * from it. Popping that navigator's route is what ends the wait inside show().
 */
#include "features/ai_mention/presentation/widgets/ai_mention_sheet_frame.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QHBoxLayout>
#include <QPointer>

namespace ai_mention_sheet {

QCoro::Task<void> show(QWidget* context, QWidget* content) {
    if (ScreenSizeUtil::isDesktopSize(context)) {
        QCoro::Task<QVariant> shown = AppSideSheet::right(
            context, content, kDesktopWidth, RightSheetOptions{.sheetBorderRadius = 5});
        co_await shown;
        co_return;
    }
    // The division is in floating point and int() drops the fraction, so a screen 901 high gives a
    // sheet of 450.
    const int height = int(ScreenSizeUtil::getScreenHeight(context) / 2);
    ModalSheetOptions options;
    options.isScrollControlled = true;
    options.topCornerRadius = 16;
    options.backgroundColor = ThemeController::themeOf(context).colorScheme.surface;
    QCoro::Task<QVariant> shown = AppSideSheet::modal(
        context,
        [content, height](QWidget* sheet) {
            // The content becomes a child of the sheet here, so from then on it is destroyed
            // together with the sheet.
            content->setParent(sheet);
            content->setFixedHeight(height);
            return content;
        },
        options);
    co_await shown;
}

void close(QWidget* content) {
    if (Navigator* navigator = Navigator::of(content)) {
        navigator->pop();
    }
}

QWidget* header(QWidget* content, QWidget* title) {
    auto* row = new QWidget(content);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title, 1);
    // The button's handler may run after the content has been deleted; the QPointer then reads
    // null and the press does nothing.
    QPointer<QWidget> target(content);
    auto* closeButton = CommonButton::square(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18,
                      ThemeController::themeOf(content).colorScheme.onSurface),
        [target] {
            if (target) {
                close(target);
            }
        },
        row, 32);
    closeButton->setObjectName(QStringLiteral("aiMentionSheetClose"));
    closeButton->setBgColor(Qt::transparent);
    closeButton->setAccessibleName(AppLocalizations::orEnglish(content).close());
    layout->addWidget(closeButton);
    return row;
}

} // namespace ai_mention_sheet
