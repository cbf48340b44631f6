/*
 * Stacks a control and, when its load failed, the message in one column. Everything is settled in
 * the constructor, so showing a different error means building a new wrapper.
 */
#include "features/request_ticket/presentation/widgets/form/request_ticket_field_load_error.h"

#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/theme/text_look.h"

#include <QLabel>
#include <QVBoxLayout>

RequestTicketFieldLoadError::RequestTicketFieldLoadError(QWidget* control,
                                                         std::exception_ptr loadError,
                                                         QWidget* parent)
    : QWidget(parent), control_(control) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (control_) {
        // This wrapper now owns the control, which is destroyed with it unless a caller detaches
        // it first.
        control_->setParent(this);
        column->addWidget(control_);
    }
    if (loadError) {
        error_ = new QLabel(
            AppLocalizationsExt::resolve_error(AppLocalizations::orEnglish(parent), loadError),
            this);
        applyTextStyle(error_, AppTextStyle{12, 400});
        applyTextColor(error_, AppTextColorRole::error);
        error_->setWordWrap(true);
        column->addWidget(error_);
    }
}
