/*
 * Shows the language sheet, waits until it closes and turns the QVariant it closed with into an
 * optional code.
 */
#include "features/translate/presentation/offered/translate_language_side_sheet.h"

#include "features/translate/presentation/widgets/translate_language_sheet.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QPointer>
#include <QVariant>

QCoro::Task<std::optional<QString>>
showTranslateLanguageSideSheet(QWidget* context, ProviderContainer& container,
                               std::function<QCoro::Task<bool>(QString code)> onSelected,
                               std::optional<QString> title) {
    auto* sheet = new TranslateLanguageSheet(container, std::move(onSelected), std::move(title));
    AdaptiveSheetOptions options;
    // A screen width of 1000 gives a sheet 300 wide.
    options.desktopWidth = ScreenSizeUtil::getScreenWidth(context) * 0.3;
    options.sheetBorderRadius = 6;
    QCoro::Task<QVariant> showing = AppSideSheet::adaptive(context, sheet, options);
    const QVariant result = co_await showing;
    // Only a QString counts as a choice. Calling toString() on an empty QVariant would give an
    // empty string, which a caller could mistake for a code.
    if (result.typeId() == QMetaType::QString) {
        co_return result.toString();
    }
    co_return std::nullopt;
}
