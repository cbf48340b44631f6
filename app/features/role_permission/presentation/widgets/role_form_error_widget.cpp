/*
 * Shows a failed load in one of two forms, chosen once in the constructor: the shared
 * no-connection view, or an icon, a message and an optional button. A caller can first pass its
 * retry through retryUnlessDenied, whose empty result makes the constructor leave the button out.
 */
#include "features/role_permission/presentation/widgets/role_form_error_widget.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "core/types/api_message_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"

#include <QLabel>
#include <QVBoxLayout>

RoleFormErrorWidget::RoleFormErrorWidget(const AsyncError& error, std::function<void()> onRetry,
                                         bool isRetrying, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    if (DisconnectedView::matches(error)) {
        layout->addWidget(new DisconnectedView(std::move(onRetry), isRetrying));
        // On this path message() stays empty and retryButton() stays null, as the disconnected
        // view has taken over the retry.
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    message_ = error.exception ? AppLocalizationsExt::resolve_error(texts, error.exception,
                                                                    texts.failed_to_load())
                               : texts.failed_to_load();
    layout->addStretch();
    auto* icon = new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"));
    icon->setFixedSize(48, 48);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* text = new QLabel(message_);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    if (onRetry) {
        retry_ = new CommonButton(texts.retry());
        retry_->setOnPressed(std::move(onRetry));
        layout->addWidget(retry_, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

std::function<void()> RoleFormErrorWidget::retryUnlessDenied(const AsyncError& error,
                                                             std::function<void()> onRetry) {
    if (error.exception) {
        try {
            // An exception_ptr reveals its type only by being rethrown, so it is thrown and caught
            // on the spot. Any other exception, or an ApiMessageException that is no refusal,
            // falls through and keeps the retry.
            std::rethrow_exception(error.exception);
        } catch (const ApiMessageException& denied) {
            if (denied.isPermissionDenied()) {
                return {};
            }
        } catch (...) {
        }
    }
    return onRetry;
}
