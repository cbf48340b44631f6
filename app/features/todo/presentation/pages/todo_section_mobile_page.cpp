/*
 * Stacks a main-tab app bar over a section's body for narrow windows. The section is fixed at
 * construction, so showing another one takes a new page. The app bar and its switch are created
 * without a parent and find their place in the widget tree as they are handed on.
 */
#include "features/todo/presentation/pages/todo_section_mobile_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "features/todo/presentation/widgets/todo_section_switch_action.h"
#include "l10n/app_localizations.h"

#include <QEvent>
#include <QVBoxLayout>

TodoSectionMobilePage::TodoSectionMobilePage(ProviderContainer& container, TodoSection section,
                                             QWidget* parent)
    : QWidget(parent), section_(section), appBar_(new CommonAppBar), switch_(nullptr),
      body_(nullptr) {
    setObjectName(QStringLiteral("todoSectionMobilePage"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_->setContainer(&container);
    appBar_->setIsMainTab(true);
    appBar_->setTitle(
        TodoSectionDisplay::localizedTitle(section_, AppLocalizations::orEnglish(parent)));
    switch_ = new TodoSectionSwitchAction(container, section_);
    appBar_->setActions({switch_});
    column->addWidget(appBar_);
    body_ = todoSectionBody(container, section_, this);
    column->addWidget(body_, 1);
}

// The title was set as plain text, so it has to be looked up again when the language changes; this
// handler renews nothing else.
void TodoSectionMobilePage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        appBar_->setTitle(
            TodoSectionDisplay::localizedTitle(section_, AppLocalizations::orEnglish(this)));
    }
}
