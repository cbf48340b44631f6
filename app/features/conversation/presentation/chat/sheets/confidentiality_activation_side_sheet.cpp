/*
 * Builds the side sheet that walks through the confidential mode pages and offers activation at
 * the end. Step, activation state and the confidential flag live in providers; a change in one of
 * them leads to rebuild(), which discards the current page and creates a new one from those
 * values. Buttons therefore only write the step and never alter widgets themselves. Activation
 * runs as a coroutine that asks for confirmation first, and its failures come back through the
 * state listener as a toast.
 */
#include "features/conversation/presentation/chat/sheets/confidentiality_activation_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Texts are held as pointers to MemberTexts getters, so the table is independent of language and
// each rebuild reads the current one. widthFactor is the share of the available width that the
// illustration takes.
struct ConfidentialityIntroPage {
    const QString& (MemberTexts::*title)() const;
    const QString& (MemberTexts::*confirmedTitle)() const;
    const QString& (MemberTexts::*description)() const;
    const char* illustrationAsset;
    double widthFactor;
};

// The position in this table is the step number, so its order is the order of the pages. It must
// have at least pageCount entries, since rebuild() indexes it with a step clamped to that count.
const ConfidentialityIntroPage kConfidentialityPages[] = {
    {&MemberTexts::confidentiality_page1_title, &MemberTexts::confidentiality_page1_title_done,
     &MemberTexts::confidentiality_page1_description,
     "assets/svgs/confidentiality_screenshot_illustration.svg", 0.555},
    {&MemberTexts::confidentiality_page2_title, &MemberTexts::confidentiality_page2_title_done,
     &MemberTexts::confidentiality_page2_description,
     "assets/svgs/confidentiality_encryption_illustration.svg", 0.508},
    {&MemberTexts::confidentiality_page3_title, &MemberTexts::confidentiality_page3_title_done,
     &MemberTexts::confidentiality_page3_description,
     "assets/svgs/confidentiality_watermark_illustration.svg", 0.422},
    {&MemberTexts::confidentiality_page4_title, &MemberTexts::confidentiality_page4_title_done,
     &MemberTexts::confidentiality_page4_description,
     "assets/svgs/confidentiality_secret_mode_illustration.svg", 0.405},
};

// The illustrations are drawn 220 × 180.
constexpr double kConfidentialityIllustrationAspect = 180.0 / 220.0;

} // namespace

ConfidentialityPageDots::ConfidentialityPageDots(int count, int current, QWidget* parent)
    : QWidget(parent), count_(count), current_(current) {
    setObjectName(QStringLiteral("confidentialityDots"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ConfidentialityPageDots::sizeHint() const {
    // Dots of 8 with gaps of 8: four of them need 4 * 8 + 3 * 8 = 56.
    return {count_ * 8 + (count_ - 1) * 8, 8};
}

void ConfidentialityPageDots::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const AppSemanticColors& colors = appColors(this);
    for (int i = 0; i < count_; ++i) {
        painter.setBrush(i == current_ ? colors.accent : colors.brandTintStrongBg);
        // The pitch of 16 is a dot plus its gap, so four dots start at 0, 16, 32 and 48 and the
        // last ends at 56, matching sizeHint().
        painter.drawEllipse(QRectF(i * 16, 0, 8, 8));
    }
}

// Keeps a reference to the container, which must outlive the sheet.
ConfidentialityActivationSideSheet::ConfidentialityActivationSideSheet(ProviderContainer& container,
                                                                       QString slug,
                                                                       QWidget* parent)
    : QWidget(parent), container_(container), slug_(std::move(slug)) {
    setObjectName(QStringLiteral("confidentialityActivationSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SideSheetBackHeader(QString(), {}, nullptr, this));
    auto* host = new QWidget(this);
    body_ = new QVBoxLayout(host);
    body_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(host, 1);

    stepHold_ =
        container_.listen(confidentialityIntroStepProvider(slug_), [this](int) { rebuild(); });
    // Starts from the error already in the state, so a failure from before the sheet opened is not
    // announced again.
    shownError_ = container_.read(confidentialityActivationProvider(slug_)).state().error;
    activationHold_ =
        container_.listen(confidentialityActivationProvider(slug_),
                          [this](const ConfidentialityActivationState& state) {
                              // A toast appears only when the error differs from the last one
                              // seen. Other state changes that carry the same error stay quiet.
                              if (state.error && state.error != shownError_) {
                                  AppToast::show(AppLocalizations::orEnglish(this)
                                                     .memberTexts()
                                                     .confidentiality_activate_failed(),
                                                 {.isError = true, .subtitle = *state.error});
                              }
                              // Also stored when the error is cleared: after "x", then none, a
                              // second "x" is shown again.
                              shownError_ = state.error;
                              rebuild();
                          });
    container_.listen(isConversationConfidentialProvider(slug_), this, [this](bool) { rebuild(); });
    // The listeners above only react to changes here, so the first page is built explicitly.
    rebuild();
}

ConfidentialityActivationSideSheet::~ConfidentialityActivationSideSheet() = default;

int ConfidentialityActivationSideSheet::step() const {
    // The stored step may lie outside the pages: 9 is read as 3, the last one, and -1 as 0.
    return std::clamp(container_.read(confidentialityIntroStepProvider(slug_)).state(), 0,
                      pageCount - 1);
}

QString ConfidentialityActivationSideSheet::pageTitle() const {
    return title_ ? title_->text() : QString();
}

void ConfidentialityActivationSideSheet::goTo(int next) {
    // Only the provider is written; the step listener then calls rebuild(). Going to the step
    // already stored needs no new page.
    container_.read(confidentialityIntroStepProvider(slug_))
        .set(std::clamp(next, 0, pageCount - 1));
}

// Replaces the whole page instead of updating it, so every condition below is evaluated afresh
// from the providers. Pointers to child widgets are valid only until the next call, and callers of
// the accessors should not keep them.
void ConfidentialityActivationSideSheet::rebuild() {
    if (page_) {
        // The tap that asked for this may still be running inside the old page.
        page_->hide();
        page_->deleteLater();
    }
    // These widgets exist only on some pages, and the old ones die with the old page, so they are
    // cleared before being set again where offered. illustration_ and title_ are not cleared
    // because each rebuild assigns them.
    back_ = nullptr;
    skip_ = nullptr;
    next_ = nullptr;
    switch_ = nullptr;
    activationRow_ = nullptr;
    progress_ = nullptr;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const int index = step();
    const ConfidentialityIntroPage& info = kConfidentialityPages[index];
    const bool confidential = container_.read(isConversationConfidentialProvider(slug_));
    const bool activating =
        container_.read(confidentialityActivationProvider(slug_)).state().isActivating;

    // Created without a parent; adding it to body_ at the end hands it to the layout's host
    // widget.
    page_ = new QWidget();
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(16);
    auto* scroll = new QScrollArea(page_);
    // The content is stretched to the viewport, so the stretches at top and bottom centre a short
    // page, while a tall one scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* stack = new QVBoxLayout(content);
    stack->setSpacing(16);
    stack->addStretch(1);
    illustration_ = new CommonSvg(QString::fromLatin1(info.illustrationAsset), content);
    widthFactor_ = info.widthFactor;
    stack->addWidget(illustration_, 0, Qt::AlignHCenter);
    title_ = new QLabel((texts.memberTexts().*(confidential ? info.confirmedTitle : info.title))(),
                        content);
    title_->setObjectName(QStringLiteral("confidentialityPageTitle"));
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    applyTextStyle(title_, appTextTheme(title_).sheetHeadline);
    stack->addWidget(title_);
    auto* description = new QLabel((texts.memberTexts().*info.description)(), content);
    description->setObjectName(QStringLiteral("confidentialityPageDescription"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    applyTextColor(description, AppTextColorRole::mutedText);
    stack->addWidget(description);
    stack->addWidget(new ConfidentialityPageDots(pageCount, index, content), 0, Qt::AlignHCenter);
    stack->addStretch(1);
    // The content has its full layout by now, as QScrollArea expects; the scroll area takes
    // ownership of it.
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    auto* nav = new QHBoxLayout();
    nav->setSpacing(12);
    nav->addStretch(1);
    // Back and Skip share one place: later pages get Back, the first gets Skip, and the first page
    // of a conversation already confidential gets neither.
    if (index > 0) {
        back_ = new CommonOutlinedButton(texts.back(), page_);
        back_->setObjectName(QStringLiteral("confidentialityBack"));
        back_->setButtonWidth(120);
        // The step is read at the time of the press, not captured from this build.
        back_->setOnPressed([this] { goTo(step() - 1); });
        nav->addWidget(back_);
    } else if (!confidential) {
        skip_ = new CommonOutlinedButton(texts.role_skip(), page_);
        skip_->setObjectName(QStringLiteral("confidentialitySkip"));
        skip_->setButtonWidth(120);
        // Jumps to the last page, where the activation row is.
        skip_->setOnPressed([this] { goTo(pageCount - 1); });
        nav->addWidget(skip_);
    }
    if (index < pageCount - 1) {
        next_ = new CommonButton(texts.memberTexts().confidentiality_next(), page_);
        next_->setObjectName(QStringLiteral("confidentialityNext"));
        next_->setButtonWidth(120);
        next_->setOnPressed([this] { goTo(step() + 1); });
        nav->addWidget(next_);
    }
    nav->addStretch(1);
    column->addLayout(nav);

    if (index == pageCount - 1 && !confidential) {
        activationRow_ = new QWidget(page_);
        activationRow_->setObjectName(QStringLiteral("confidentialityActivationRow"));
        auto* row = new QHBoxLayout(activationRow_);
        row->setContentsMargins(12, 8, 12, 8);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/padlock_icon.svg"), 20, 20,
                                     appColors(this).accent, activationRow_));
        auto* label =
            new QLabel(texts.memberTexts().confidentiality_activate_label(), activationRow_);
        QFont labelFont = label->font();
        labelFont.setWeight(QFont::DemiBold);
        label->setFont(labelFont);
        row->addWidget(label, 1);
        // While a request runs, the indicator takes the switch's place, so the sheet offers no
        // control to start a second one.
        if (activating) {
            progress_ = new AppLoadingIndicator(18, 2, QColor(), activationRow_);
            progress_->setObjectName(QStringLiteral("confidentialityActivating"));
            row->addWidget(progress_);
        } else {
            // Never turns on by itself: turning it on asks first.
            switch_ = new CommonSwitch(
                false,
                [this](bool on) {
                    if (on) {
                        // The callback cannot wait, so the task is dropped and the coroutine goes
                        // on by itself.
                        QCoro::Task<void> asking = startActivation();
                        Q_UNUSED(asking);
                    }
                },
                activationRow_);
            switch_->setObjectName(QStringLiteral("confidentialitySwitch"));
            row->addWidget(switch_);
        }
        column->addWidget(activationRow_);
    }
    body_->addWidget(page_);
    // The illustration is new and has no fitted size yet, and no resize event need follow.
    fitIllustration();
}

void ConfidentialityActivationSideSheet::fitIllustration() {
    if (!illustration_) {
        return;
    }
    // 48 is the page's left and right margins of 24 each. At a width of 420, 372 remain, and the
    // first page's 0.555 gives about 206 by 169. The floor of 120 applies below a width of 168.
    const double available = std::max(120, width() - 48);
    const double w = available * widthFactor_;
    illustration_->setSize(w, w * kConfidentialityIllustrationAspect);
}

void ConfidentialityActivationSideSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitIllustration();
}

void ConfidentialityActivationSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // Texts are read only while a page is built, so a new language needs a new page.
        rebuild();
    }
}

QCoro::Task<void> ConfidentialityActivationSideSheet::startActivation() {
    // The sheet can be destroyed while the dialog is open; the QPointer then turns null, and no
    // member may be touched after the wait until it has been checked.
    QPointer<ConfidentialityActivationSideSheet> self(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    CommonConfirmDialogOptions options;
    options.title = texts.memberTexts().confidentiality_confirm_title();
    options.message = QString();
    options.confirmText = texts.confirm();
    // With no cancel button, a false answer means the dialog closed without a confirmation.
    options.showCancel = false;
    options.width = confirmWidth;
    QCoro::Task<bool> asking = showCommonConfirmDialog(this, options);
    const bool confirmed = co_await asking;
    if (!self) {
        co_return;
    }
    if (!confirmed) {
        // No provider changed, so no listener would fire; rebuilding by hand puts a fresh switch
        // in the off position.
        rebuild();
        co_return;
    }
    QCoro::Task<void> activating =
        container_.read(confidentialityActivationProvider(slug_)).activate();
    // Nothing after this wait uses the sheet, so it needs no second check of `self`.
    co_await activating;
}

QCoro::Task<void> ConfidentialityActivationSideSheet::show(QWidget* context,
                                                           ProviderContainer& container,
                                                           QString slug) {
    // Created without a parent and handed to the side sheet below. It is 420 wide on desktop sizes
    // and takes the full screen width otherwise.
    auto* sheet = new ConfidentialityActivationSideSheet(container, std::move(slug));
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? desktopWidth
                             : ScreenSizeUtil::getScreenWidth(context);
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    // Waits for the side sheet's task; its result value is not used.
    co_await shown;
}
