/*
 * Lays out a sheet's title row with an optional back button and an optional trailing control.
 * Whether a back action was given decides the rest: it creates the button, picks the insets, and
 * tells the language handler if there is a tooltip to renew.
 */
#include "features/contact_book/presentation/offered/contact_sheet_header.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "l10n/app_localizations.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QHBoxLayout>

ContactSheetHeader::ContactSheetHeader(const QString& title, std::function<void()> onBack,
                                       QWidget* trailing, QWidget* parent)
    : QWidget(parent), title_(new ElidedLabel(title, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (onBack) {
        back_ = new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this);
        back_->setObjectName(QStringLiteral("contactSheetBack"));
        back_->setIconSize(20);
        back_->setBoxSize(QSizeF(40, 40));
        back_->setCircular(true);
        back_->setCursor(Qt::PointingHandCursor);
        back_->setToolTip(AppLocalizations::orEnglish(this).back());
        back_->setOnTap(std::move(onBack));
        row->addWidget(back_);
    }
    title_->setObjectName(QStringLiteral("contactSheetTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    // The stretch gives the title all spare width, which pushes the trailing control to the right
    // edge.
    row->addWidget(title_, 1);
    if (trailing) {
        // The header becomes the parent and so deletes the control along with itself.
        trailing->setParent(this);
        row->addWidget(trailing);
    }
    setMinimumHeight(36);
    // Without a back button the right inset leaves room for the sheet's floating close.
    if (back_) {
        setContentsMargins(0, 12, 16, 4);
    } else {
        setContentsMargins(16, 16, 65, 8);
    }
}

// Returns the whole title, even when the label shows it shortened.
QString ContactSheetHeader::title() const {
    return title_->fullText();
}

// Only the tooltip is looked up again; the title is the caller's text and stays as given.
void ContactSheetHeader::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && back_) {
        back_->setToolTip(AppLocalizations::orEnglish(this).back());
    }
    QWidget::changeEvent(event);
}
