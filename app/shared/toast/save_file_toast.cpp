/*
 * Awaits the save, then picks the toast from the result: the failure's message as an error, or the
 * fixed success text.
 */
#include "shared/toast/save_file_toast.h"

#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"
#include "utils/files/save_file_util.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<QString> saveFileWithToast(QWidget* context, QByteArray bytes, QString extension,
                                       QString name) {
    // The widget may be destroyed while the save is suspended, so after the await only this
    // guarded pointer is used. If it is null, the path is still returned, without a toast.
    const QPointer<QWidget> mounted(context);
    auto run = SaveFileUtil::saveBytes(std::move(bytes), std::move(extension), std::move(name));
    const SaveFileResult result = co_await run;
    if (!mounted) {
        co_return result.path;
    }
    const AppLocalizations* scoped = AppLocalizations::of(mounted);
    // Stands in when no localizations are found for the widget.
    const AppLocalizationsEn english;
    const AppLocalizations& texts = scoped ? *scoped : english;
    AppToast::Options options;
    if (result.failure) {
        options.isError = true;
        AppToast::show(SaveFileUtil::failureMessage(texts, *result.failure), options);
    } else {
        options.isSuccess = true;
        AppToast::show(texts.file_saved_successfully(), options);
    }
    co_return result.path;
}
