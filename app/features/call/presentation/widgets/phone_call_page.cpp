/*
 * Builds the phone section in one of two forms and switches between them as the widget is resized.
 * build() picks the form from the current size and replaces the whole content when that choice
 * changes; the guarded pointers to the panel, app bar and history then tell which parts exist. In
 * the narrow form the dial pad action and the history column share one callback that pushes
 * PhonePanelPage on the navigator. That page wraps a panel of its own and picks its title from the
 * phone panel state.
 */
#include "features/call/presentation/widgets/phone_call_page.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/widgets/call_history_column.h"
#include "features/call/presentation/widgets/phone_panel.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

PhoneCallPage::PhoneCallPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("phoneCallPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build();
}

void PhoneCallPage::build() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Most resizes end here. Going from narrow to desktop, built_ is true but desktop_ is still
    // false while desktop is true, so the content is rebuilt. built_ lets the first call through
    // even when the size is narrow and equals the initial desktop_ value.
    if (built_ && desktop == desktop_) {
        return;
    }
    built_ = true;
    desktop_ = desktop;
    // Takes the old form's children along, so the QPointers among the members turn null by
    // themselves. This is what makes panel() null on a narrow window and appBar() null at desktop
    // size. On the first build content_ is null and the delete does nothing.
    delete content_;
    QPointer<PhoneCallPage> self(this);
    // The callback is handed to other widgets, so it holds a guarded pointer and does nothing if
    // it is called after this page is gone.
    auto showPanel = [self] {
        if (self) {
            self->showPanel();
        }
    };
    if (desktop) {
        content_ = new QWidget(this);
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        history_ = new CallHistoryColumn(container_);
        history_->setFixedWidth(historyWidth);
        row->addWidget(history_);
        panel_ = new PhonePanel(container_, true);
        row->addWidget(panel_, 1);
    } else {
        history_ = new CallHistoryColumn(container_, showPanel);
        auto* scaffold = new CommonScaffold(history_, this);
        appBar_ = new CommonAppBar;
        appBar_->setIsMainTab(true);
        appBar_->setContainer(&container_);
        auto* dialPad = new InkIconButton(QStringLiteral("assets/icons/lucide/grid-3x3.svg"));
        dialPad->setObjectName(QStringLiteral("phoneDialPadAction"));
        dialPad->setIconSize(22);
        dialPad->setBoxSize({40, 40});
        dialPad->setCircular(true);
        dialPad->setIconColor(ThemeController::themeOf(this).colorScheme.onSurface);
        dialPad->setCursor(Qt::PointingHandCursor);
        dialPad->setOnTap(showPanel);
        appBar_->setActions({dialPad});
        scaffold->setAppBar(appBar_);
        content_ = scaffold;
    }
    layout()->addWidget(content_);
    // A new app bar has no title yet, nor its action a tooltip, so the texts are set after every
    // rebuild.
    retranslate();
}

void PhoneCallPage::showPanel() {
    // Dropping the task does not cancel it: a QCoro coroutine starts at once and runs on by
    // itself.
    QCoro::Task<void> opening = openPanelPage(container_, this);
    Q_UNUSED(opening);
}

QCoro::Task<void> PhoneCallPage::openPanelPage(ProviderContainer& container, QWidget* context) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return;
    }
    Route* route = navigator->push(
        new PageRoute(new PhonePanelPage(container), QStringLiteral("phone-panel")));
    // Waits for the pushed route to finish, so a caller that awaits this function resumes when the
    // panel page closes. Without a navigator the function has already returned.
    QCoro::Task<QVariant> closing = route->result();
    co_await closing;
}

void PhoneCallPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The constructor builds before the widget has its final size, so the form is checked again
    // here.
    build();
}

void PhoneCallPage::retranslate() {
    // The desktop form has no app bar and so no texts of its own to update.
    if (!appBar_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    appBar_->setTitle(texts.shellTexts().tab_phone_call());
    for (InkIconButton* action :
         appBar_->findChildren<InkIconButton*>(QStringLiteral("phoneDialPadAction"))) {
        action->setToolTip(texts.callTexts().call_dial_pad());
        action->setAccessibleName(texts.callTexts().call_dial_pad());
    }
}

void PhoneCallPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------------------------

PhonePanelPage::PhonePanelPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("phonePanelPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new PhonePanel(container_, false);
    auto* scaffold = new CommonScaffold(panel_);
    appBar_ = new CommonAppBar;
    scaffold->setAppBar(appBar_);
    layout->addWidget(scaffold);
    // The title depends on the panel state, so it follows each change; the call after it sets the
    // first title.
    container_.listen(phonePanelProvider, this, [this] { retitle(); });
    retitle();
}

void PhonePanelPage::retitle() {
    const PhonePanelState& state = container_.read(phonePanelProvider).state();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Either a running call or a finished transfer is enough for the phone call title; the dial
    // pad title needs both to be absent.
    appBar_->setTitle(!state.call && !state.finished ? texts.callTexts().call_dial_pad()
                                                     : texts.shellTexts().tab_phone_call());
}

void PhonePanelPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retitle();
    }
    QWidget::changeEvent(event);
}

PhonePanel* PhoneCallPage::panel() const {
    return panel_;
}

CommonAppBar* PhoneCallPage::appBar() const {
    return appBar_;
}

PhonePanel* PhonePanelPage::panel() const {
    return panel_;
}
