/*
 * Lays out a primary button and an optional skip button at the right end of a row. Whether the
 * skip button exists is settled in the constructor, while labels, action and loading state can be
 * set again later.
 */
#include "features/api_integration/presentation/widgets/pbx_step_footer.h"

#include "common_widget/common_button.h"
#include "common_widget/dialogs/common_outlined_button.h"

#include <QHBoxLayout>

#include <algorithm>

PbxStepFooter::PbxStepFooter(std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent), primary_(new CommonButton) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(0);
    row->addStretch(1);
    // Without a skip action skip_ stays null, so later uses must check it first.
    if (onSkip) {
        skip_ = new CommonOutlinedButton;
        skip_->setObjectName(QStringLiteral("pbxStepSkip"));
        skip_->setButtonWidth(kButtonWidth);
        skip_->setButtonHeight(kButtonHeight);
        skip_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        skip_->setMinimumWidth(0);
        skip_->setOnPressed(std::move(onSkip));
        row->addWidget(skip_, 1);
        row->addSpacing(14);
    }
    primary_->setObjectName(QStringLiteral("pbxStepPrimary"));
    primary_->setButtonWidth(kButtonWidth);
    primary_->setButtonHeight(kButtonHeight);
    primary_->setFontSize(16);
    primary_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A zero minimum lets the layout squeeze the button below its preferred width in a narrow
    // window.
    primary_->setMinimumWidth(0);
    row->addWidget(primary_, 1);
    // The buttons keep their width while there is room and shrink together when there is not.
    if (skip_) {
        skip_->setMaximumWidth(kButtonWidth);
    }
    primary_->setMaximumWidth(kButtonWidth);
}

void PbxStepFooter::setLabels(const QString& primary, const QString& skip) {
    primary_->setText(primary);
    // 170 px unless the label needs more (Myanmar labels are longer): a label is never cut.
    primary_->setButtonWidth(std::nullopt);
    // The hint is taken after the set width is cleared, so it reflects the new text rather than
    // the last width. A hint of 120 gives max(170, 144) = 170, and a hint of 160 gives 184.
    const int primaryWidth = std::max(kButtonWidth, primary_->sizeHint().width() + 24);
    primary_->setButtonWidth(primaryWidth);
    // The maximum must grow with the button, or the 170 px limit from the constructor would still
    // hold a longer label back.
    primary_->setMaximumWidth(primaryWidth);
    if (skip_) {
        skip_->setText(skip);
        skip_->setButtonWidth(std::nullopt);
        const int skipWidth = std::max(kButtonWidth, skip_->sizeHint().width() + 24);
        skip_->setButtonWidth(skipWidth);
        skip_->setMaximumWidth(skipWidth);
    }
}

void PbxStepFooter::setPrimaryAction(std::function<void()> action) {
    // An empty std::function counts as false, so it clears the handler instead of being stored as
    // one.
    if (action) {
        primary_->setOnPressed(std::move(action));
    } else {
        primary_->clearOnPressed();
    }
}

void PbxStepFooter::setLoading(bool loading) {
    primary_->setIsLoading(loading);
}
