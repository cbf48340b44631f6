/*
 * Opens the saved copy of a clicked attachment when the provider has a path for it, and otherwise
 * hands the attachment to the download code once the purge, policy and confidentiality checks let
 * it through. Opening runs as a coroutine that can outlast the click, so it reports a failure only
 * if the widget still exists.
 */
#include "features/conversation/presentation/widgets/attachments/attachment_open.h"

#include "features/attachment/domain/entities/attachment.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/attachment/presentation/widgets/download_actions.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "l10n/app_localizations.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QUrl>

namespace {

QCoro::Task<void> openSavedAttachment(QPointer<QWidget> context, QString path) {
    auto opening = ExternalLinkUtil::open(QUrl::fromLocalFile(path).toString());
    const bool opened = co_await opening;
    // The widget may be destroyed while the open is awaited; the QPointer is then null and the
    // toast is skipped.
    if (!opened && context) {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(context).file_not_opened(), options);
    }
}

} // namespace

void openOrDownloadAttachment(QWidget* context, ProviderContainer& container,
                              const Attachment& attachment, const std::optional<QString>& slug) {
    const std::optional<QString> saved =
        container.read(fileDownloadProvider(attachment.id)).savedPath;
    // Checked before the purge and policy tests, so those hold back downloads but not a copy
    // already saved.
    if (saved) {
        QCoro::Task<void> opening = openSavedAttachment(QPointer<QWidget>(context), *saved);
        return;
    }
    if (attachment.isPurged || !allowsAttachmentDownload(container, slug) ||
        confidentialDocumentSpotlight(container, slug, attachment)) {
        return;
    }
    downloadOrRevealAttachment(context, container, attachment);
}
