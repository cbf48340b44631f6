/*
 * Shows a fixed list of two languages in an adaptive sheet and reports the one picked. Each row
 * closes the sheet through the navigator with its own code, and that code comes back as the result
 * awaited in showTranslateLanguageSideSheet. The callback therefore runs after the sheet has
 * completed, not while it is open.
 */
#include "features/translate/presentation/translate_language_side_sheet.h"

#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget* translateLanguageList(const AppLocalizations& texts, const QString& title) {
    // Created without a parent and handed to the sheet by the caller; the heading, layout and rows
    // belong to it and go with it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("translateLanguageSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* heading = new QLabel(title, content);
    heading->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
    column->addWidget(heading);
    const QList<std::pair<QString, QString>> languages = {
        {QStringLiteral("en"), texts.language_english()},
        {QStringLiteral("my"), texts.language_myanmar()},
    };
    for (const auto& [code, label] : languages) {
        auto* row = new QPushButton(label, content);
        row->setObjectName(QStringLiteral("language_") + code);
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("text-align:left;padding:10px 4px;"));
        // `code` refers into the local list, which is gone by the time a row is clicked, so the
        // handler keeps its own copy.
        const QString chosen = code;
        // With `content` as the context object, Qt drops the connection when the content is
        // destroyed, so the captured pointer is not used after that.
        QObject::connect(row, &QPushButton::clicked, content, [content, chosen] {
            // Looked up at the click rather than while building, because the content is not yet
            // placed in a sheet at that point. If none is found, the click does nothing.
            if (Navigator* navigator = Navigator::of(content)) {
                navigator->pop(chosen);
            }
        });
        column->addWidget(row);
    }
    column->addStretch(1);
    return content;
}

} // namespace

QCoro::Task<void> showTranslateLanguageSideSheet(QWidget* context,
                                                 std::function<void(QString code)> onSelected,
                                                 std::optional<QString> title) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    // A missing title falls back to the localized default, but an empty string that was passed in
    // is kept as it is.
    QWidget* content = translateLanguageList(texts, title.value_or(texts.translate_to_language()));
    AdaptiveSheetOptions options;
    options.desktopWidth = ScreenSizeUtil::getScreenWidth(context) * 0.3;
    QCoro::Task<QVariant> sheet = AppSideSheet::adaptive(context, content, options);
    const QVariant result = co_await sheet;
    // A sheet closed without a code gives a result that is not a QString, and then the callback is
    // not run. The callback itself may also be empty.
    if (result.typeId() == QMetaType::QString && onSelected) {
        onSelected(result.toString());
    }
}
