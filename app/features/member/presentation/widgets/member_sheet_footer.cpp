/*
 * Places a fixed-size button at the right edge by putting a stretch before it, and passes action
 * and loading state straight on to that button.
 */
#include "features/member/presentation/widgets/member_sheet_footer.h"

#include "common_widget/common_button.h"

#include <QHBoxLayout>

MemberSheetFooter::MemberSheetFooter(const QString& text, QWidget* parent)
    : QWidget(parent), button_(new CommonButton(text, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 8, 0, 0);
    row->addStretch();
    button_->setObjectName(QStringLiteral("memberSheetFooterButton"));
    button_->setButtonWidth(180);
    button_->setButtonHeight(44);
    row->addWidget(button_);
}

void MemberSheetFooter::setAction(std::function<void()> action) {
    // An empty function clears the handler instead of being stored as one.
    if (action) {
        button_->setOnPressed(std::move(action));
    } else {
        button_->clearOnPressed();
    }
}

void MemberSheetFooter::setLoading(bool loading) {
    button_->setIsLoading(loading);
}
