/*
 * Lays out a back button and an elided title in one row. The label keeps the full text, so title()
 * returns what was set even when the row shows it shortened.
 */
#include "features/member/presentation/widgets/bot_sheet_header.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/elided_label.h"
#include "l10n/app_localizations.h"

#include "framework/navigation/navigator.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>

BotSheetHeader::BotSheetHeader(const QString& title, QWidget* parent)
    : QWidget(parent),
      back_(new InkIconButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this)),
      title_(new ElidedLabel(title, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    back_->setObjectName(QStringLiteral("botSheetBack"));
    back_->setAccessibleName(AppLocalizations::orEnglish(this).back());
    back_->setIconSize(20);
    back_->setCursor(Qt::PointingHandCursor);
    back_->setOnTap([this] {
        // Looked up at each tap, not at construction, when the header may not yet sit inside a
        // navigator. If none is found, the tap does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    row->addWidget(back_);
    title_->setObjectName(QStringLiteral("botSheetTitle"));
    applyTextStyle(title_, appTextTheme(title_).sheetTitleBold);
    row->addWidget(title_, 1);
}

void BotSheetHeader::setTitle(const QString& title) {
    title_->setFullText(title);
}

QString BotSheetHeader::title() const {
    return title_->fullText();
}
