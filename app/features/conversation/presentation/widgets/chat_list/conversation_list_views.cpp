/*
 * Builds the widgets that stand in for conversation rows or a conversation's detail: an empty
 * list, a failed load, and a detail pane with nothing selected. Each constructor lays out its
 * children once and picks its variant there, from the search flag or the error message. The error
 * view and the detail view also handle language changes, putting new strings into the labels they
 * already have. The actions passed in are moved into the buttons or nested views that run them.
 */
#include "features/conversation/presentation/widgets/chat_list/conversation_list_views.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/empty_list_placeholder.h"
#include "common_widget/views/empty_state_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

ConversationEmptyView::ConversationEmptyView(bool searchFoundNone, std::function<void()> create,
                                             QWidget* parent)
    : QWidget(parent), searchFoundNone_(searchFoundNone) {
    setObjectName(QStringLiteral("conversationEmptyView"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // A fruitless search gets its own message and returns early, so a create action passed along
    // with it is dropped and createButton() stays null.
    if (searchFoundNone) {
        // Equal stretches above and below keep the message vertically centred.
        layout->addStretch(1);
        layout->addWidget(
            new EmptyStateView(QStringLiteral("assets/svgs/search.svg"),
                               texts.conversationTexts().chat_report_no_matching_conversations(),
                               texts.chat_report_try_different_search(),
                               EmptyStateView::compactStyle(), this),
            0, Qt::AlignHCenter);
        layout->addStretch(1);
        return;
    }
    // An empty std::function means that creating isn't offered; create_ then stays null, and the
    // placeholder is given that null in place of a button.
    if (create) {
        create_ = new CommonButton(texts.conversationTexts().chat_report_create_conversation());
        create_->setOnPressed(std::move(create));
    }
    layout->addWidget(new EmptyListPlaceholder(
        texts.conversationTexts().chat_section_no_conversations(), create_, this));
}

ConversationErrorView::ConversationErrorView(const QString& message, std::function<void()> retry,
                                             QWidget* parent)
    : QWidget(parent), message_(message) {
    setObjectName(QStringLiteral("conversationErrorView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    // The message text alone decides the variant. On a match the nested view supplies the retry
    // button, and title_ and detail_ stay null, so nothing may call retranslate() on this path.
    if (DisconnectedView::matches(message)) {
        disconnected_ = true;
        auto* view = new DisconnectedView(std::move(retry), false, this);
        retry_ = view->retryButton();
        layout->addWidget(view);
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    // From here on the view builds its own column of icon, title, detail and button, centred
    // between two stretches.
    layout->setSpacing(10);
    layout->addStretch(1);
    layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), 40, 40,
                                    theme.colorScheme.error, this),
                      0, Qt::AlignHCenter);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(AppTheme::font(theme, AppTextStyle{15, 600, 1.3}));
    layout->addWidget(title_);
    detail_ = new QLabel(this);
    detail_->setObjectName(QStringLiteral("conversationErrorMessage"));
    detail_->setAlignment(Qt::AlignCenter);
    // Resolved error texts can be longer than the panel is wide, so the detail wraps.
    detail_->setWordWrap(true);
    detail_->setFont(AppTheme::font(theme, AppTextStyle{12, 400, 1.3}));
    layout->addWidget(detail_);
    retry_ = new CommonButton(texts.retry(), this);
    retry_->setButtonWidth(140);
    // Calling an empty std::function throws std::bad_function_call, so the wrapper checks first
    // and a press without a retry action does nothing.
    retry_->setOnPressed([retry = std::move(retry)] {
        if (retry) {
            retry();
        }
    });
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // The title and detail labels were created without text; this call fills them, so first
    // display and language changes share one path.
    retranslate();
}

void ConversationErrorView::changeEvent(QEvent* event) {
    // The disconnected variant is skipped because its title_ and detail_ are null and
    // retranslate() dereferences both.
    if (event->type() == QEvent::LanguageChange && !disconnected_) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Looks the strings up again and replaces them in place, so the widgets and the retry action
// survive a language change. Requires the labels built by the general error path.
void ConversationErrorView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.conversationTexts().chat_report_error_loading_conversations());
    // message_ keeps the error as it was received, not its resolved text, so it can be resolved
    // again for whichever language is now current.
    detail_->setText(AppLocalizationsExt::resolve_api_error(texts, message_));
    retry_->setText(texts.retry());
}

ConversationDetailEmptyView::ConversationDetailEmptyView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("conversationDetailEmptyView"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    // Kept in state_ because retranslate() later swaps its two texts without building the view
    // again.
    state_ = new EmptyStateView(QStringLiteral("assets/svgs/empty_chat_icon.svg"),
                                texts.conversationTexts().chat_report_select_conversation(),
                                texts.conversationTexts().chat_report_choose_conversation(),
                                EmptyStateView::Style(), this);
    layout->addWidget(state_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// Needs no guard like the error view's, since state_ is set by the constructor in every case.
void ConversationDetailEmptyView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void ConversationDetailEmptyView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    state_->setTexts(texts.conversationTexts().chat_report_select_conversation(),
                     texts.conversationTexts().chat_report_choose_conversation());
}
