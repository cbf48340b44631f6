#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class ProviderContainer;
class QWidget;

// The target language of a translation, picked in a searchable adaptive sheet (30 % of the
// window on desktop sizes, a bottom sheet on narrow ones). "Translate" hands the chosen code
// to `onSelected`, which translates and answers whether that succeeded; the sheet closes
// only then, remembers the language for the next opening and completes with its code. The
// cross closes it with none. Without a title the header shows only the cross.
QCoro::Task<std::optional<QString>>
showTranslateLanguageSideSheet(QWidget* context, ProviderContainer& container,
                               std::function<QCoro::Task<bool>(QString code)> onSelected,
                               std::optional<QString> title = std::nullopt);
