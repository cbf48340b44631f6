#include "features/translate/presentation/offered/translate_language_side_sheet.h"

#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/translate_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// `onChoose` runs with the sheet's content and the chosen code.
QWidget* translateLanguageList(const AppLocalizations& texts, const QString& title,
                               std::function<void(QWidget*, QString)> onChoose) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("translateLanguageSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* heading = new QLabel(title, content);
    heading->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
    column->addWidget(heading);
    const QList<std::pair<QString, QString>> languages = {
        {QStringLiteral("en"), texts.translateTexts().language_english()},
        {QStringLiteral("my"), texts.translateTexts().language_myanmar()},
    };
    for (const auto& [code, label] : languages) {
        auto* row = new QPushButton(label, content);
        row->setObjectName(QStringLiteral("language_") + code);
        row->setFlat(true);
        row->setStyleSheet(QStringLiteral("text-align:left;padding:10px 4px;"));
        const QString chosen = code;
        QObject::connect(row, &QPushButton::clicked, content,
                         [content, chosen, onChoose] { onChoose(content, chosen); });
        column->addWidget(row);
    }
    column->addStretch(1);
    return content;
}

void popLanguageSheet(QWidget* content, const QString& code) {
    if (Navigator* navigator = Navigator::of(content)) {
        navigator->pop(code);
    }
}

// While a submit runs the rows take no further choice.
void setLanguageRowsEnabled(QWidget* content, bool enabled) {
    for (QPushButton* row : content->findChildren<QPushButton*>()) {
        row->setEnabled(enabled);
    }
}

QCoro::Task<void> submitLanguage(QPointer<QWidget> content,
                                 std::function<QCoro::Task<bool>(QString)> onSubmit, QString code) {
    setLanguageRowsEnabled(content, false);
    QCoro::Task<bool> submitting = onSubmit(code);
    const bool done = co_await submitting;
    if (!content) {
        co_return;
    }
    setLanguageRowsEnabled(content, true);
    if (done) {
        popLanguageSheet(content, code);
    }
}

QCoro::Task<QVariant> showLanguageSheet(QWidget* context, QWidget* content) {
    AdaptiveSheetOptions options;
    options.desktopWidth = ScreenSizeUtil::getScreenWidth(context) * 0.3;
    return AppSideSheet::adaptive(context, content, options);
}

} // namespace

QCoro::Task<void>
showTranslateLanguageSubmitSheet(QWidget* context,
                                 std::function<QCoro::Task<bool>(QString code)> onSubmit,
                                 std::optional<QString> title) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    QWidget* content =
        translateLanguageList(texts, title.value_or(texts.translateTexts().translate_to_language()),
                              [onSubmit](QWidget* sheet, const QString& code) {
                                  if (!onSubmit) {
                                      return;
                                  }
                                  QCoro::Task<void> submitting =
                                      submitLanguage(QPointer<QWidget>(sheet), onSubmit, code);
                                  Q_UNUSED(submitting);
                              });
    QCoro::Task<QVariant> sheet = showLanguageSheet(context, content);
    co_await sheet;
}

QCoro::Task<void> showTranslateLanguageSideSheet(QWidget* context,
                                                 std::function<void(QString code)> onSelected,
                                                 std::optional<QString> title) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    QWidget* content = translateLanguageList(
        texts, title.value_or(texts.translateTexts().translate_to_language()), popLanguageSheet);
    QCoro::Task<QVariant> sheet = showLanguageSheet(context, content);
    const QVariant result = co_await sheet;
    if (result.typeId() == QMetaType::QString && onSelected) {
        onSelected(result.toString());
    }
}
