/*
 * Shows one keyword in a side sheet and leads from there to the edit form. The constructor builds
 * the whole column once from its own copy of the keyword, so later changes to the stored keyword
 * do not reach an open sheet. The edit button sits behind a permission gate; pressing it closes
 * this sheet first and opens the form from the event loop. Since the sheet may be gone by then,
 * that step works on copies and not on members.
 */
#include "features/ai_mention/presentation/widgets/ai_mention_detail_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/permission/permission_gate.h"
#include "features/ai_mention/presentation/widgets/ai_mention_chip_flow.h"
#include "features/ai_mention/presentation/widgets/ai_mention_form_side_sheet.h"
#include "features/ai_mention/presentation/widgets/ai_mention_sheet_frame.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_mention_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

AiMentionDetailSideSheet::AiMentionDetailSideSheet(ProviderContainer& container, AiMention keyword,
                                                   QWidget* parent)
    : QWidget(parent), container_(container), keyword_(std::move(keyword)), name_(new QLabel(this)),
      chips_(new AiMentionChipFlow(this)), editGate_(nullptr) {
    setObjectName(QStringLiteral("aiMentionDetailSheet"));
    const AiMentionTexts& texts = AppLocalizations::orEnglish(this).aiMentionTexts();
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);

    auto* title = new QLabel(texts.ai_mention_details(), this);
    title->setFont(AppTheme::font(theme, AppTextStyle{18, 600, 1.2}));
    column->addWidget(ai_mention_sheet::header(this, title));

    // The name, right-aligned in a framed box after the text icon.
    auto* nameBox = new QFrame(this);
    nameBox->setObjectName(QStringLiteral("aiMentionNameRow"));
    nameBox->setFrameShape(QFrame::StyledPanel);
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(12, 10, 12, 10);
    nameRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/text_icon.svg"), 18, 18,
                                     theme.colorScheme.onSurface));
    name_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    name_->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
    // The font must be set before this, because the elision measures with the label's current
    // metrics. A name wider than 300 pixels ends in an ellipsis and is readable in full in the
    // tooltip.
    name_->setText(name_->fontMetrics().elidedText(keyword_.name, Qt::ElideRight, 300));
    name_->setToolTip(keyword_.name);
    nameRow->addWidget(name_, 1);
    column->addWidget(nameBox);

    auto* label = new QLabel(texts.ai_mention_keywords(), this);
    label->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
    column->addWidget(label);
    chips_->setWords(keyword_.relativeWords);
    column->addWidget(chips_);
    column->addStretch(1);

    editGate_ = new PermissionGate(container_, QStringLiteral("edit_ai_mention"), [this] {
        auto* button =
            new CommonButton(AppLocalizations::orEnglish(this).aiMentionTexts().ai_mention_edit());
        button->setObjectName(QStringLiteral("aiMentionDetailEdit"));
        button->setButtonHeight(44);
        button->setOnPressed([this] { onEdit(); });
        return button;
    });
    column->addWidget(editGate_);
}

void AiMentionDetailSideSheet::onEdit() {
    // The form opens over the page once this sheet has gone.
    QWidget* context = parentWidget() ? window() : nullptr;
    // What the form needs is copied out of the members here, before the close, so that the delayed
    // call does not touch this sheet. The container itself is not copied and has to outlive the
    // call.
    ProviderContainer* container = &container_;
    const AiMention keyword = keyword_;
    QPointer<QWidget> anchor(context);
    ai_mention_sheet::close(this);
    // Zero delay means the next pass of the event loop, after the current press handler has
    // returned. If the window was destroyed meanwhile, or there was no parent to take it from, no
    // form opens.
    QTimer::singleShot(0, anchor, [anchor, container, keyword] {
        if (anchor) {
            // The task is dropped on purpose: a QCoro coroutine runs on without its task object,
            // and nothing here waits for the form to close.
            QCoro::Task<void> shown = AiMentionFormSideSheet::show(anchor, *container, keyword);
            Q_UNUSED(shown);
        }
    });
}

QCoro::Task<void> AiMentionDetailSideSheet::show(QWidget* context, ProviderContainer& container,
                                                 AiMention keyword) {
    auto* sheet = new AiMentionDetailSideSheet(container, std::move(keyword));
    // The sheet is created without a parent and handed to the shared sheet frame; this coroutine
    // ends when the frame's task does.
    QCoro::Task<void> shown = ai_mention_sheet::show(context, sheet);
    co_await shown;
}
