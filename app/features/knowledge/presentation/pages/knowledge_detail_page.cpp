/*
 * Builds the page once in its constructor: an app bar and a padded body inside a scaffold, with
 * the loader filling the body. The loader holds a callback that turns an entry into a detail panel
 * and, in the same step, sets or clears the bar's edit action. Bar and panel thus follow the same
 * entry. The callbacks reach the page through a guarded pointer, since they can run after
 * construction has ended.
 */
#include "features/knowledge/presentation/pages/knowledge_detail_page.h"

#include "common_widget/buttons/action_chip_button.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/scaffold/common_scaffold.h"
#include "features/knowledge/presentation/widgets/create_knowledge_side_sheet.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_loader.h"
#include "features/knowledge/presentation/widgets/knowledge_detail_panel.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QPointer>
#include <QVBoxLayout>

KnowledgeDetailPage::KnowledgeDetailPage(ProviderContainer& container, QString id, QWidget* parent)
    : QWidget(parent), container_(container),
      appBar_(new CommonAppBar(
          AppLocalizations::orEnglish(parent).knowledgeTexts().knowledge_detail_title())),
      loader_(nullptr) {
    setObjectName(QStringLiteral("knowledgeDetailPage"));
    appBar_->setContainer(&container_);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    QPointer<KnowledgeDetailPage> self(this);
    loader_ = new KnowledgeDetailLoader(
        container_, std::move(id),
        [self](const Knowledge& entry) -> QWidget* {
            // A QPointer turns null once the page is destroyed, so a late callback builds nothing.
            if (!self) {
                return nullptr;
            }
            // Ownership is tested first; for someone else's entry the permission isn't read at
            // all.
            const bool canEdit =
                entry.isMine &&
                self->container_.read(hasPermissionProvider(QStringLiteral("edit_core_knowledge")));
            if (canEdit) {
                const AppThemeData& theme = ThemeController::themeOf(self);
                QColor fill = theme.colorScheme.primary;
                fill.setAlphaF(0.12);
                auto* edit = new ActionChipButton(
                    QStringLiteral("assets/svgs/edit.svg"),
                    AppLocalizations::orEnglish(self).edit_item(),
                    [self, entry] {
                        // The entry is captured by value because the builder's reference need not
                        // last until the click. The task is not awaited: a QCoro coroutine runs on
                        // after its handle is dropped.
                        if (self) {
                            QCoro::Task<void> sheet =
                                showCreateKnowledgeSideSheet(self, self->container_, entry);
                        }
                    },
                    theme.colorScheme.primary, fill);
                edit->setObjectName(QStringLiteral("knowledgeDetailPageEdit"));
                self->edit_ = edit;
                self->appBar_->setActions({edit});
            } else {
                // Clears an action left by an earlier build, so editAction() doesn't return a
                // button the bar no longer offers.
                self->edit_ = nullptr;
                self->appBar_->setActions({});
            }
            return new KnowledgeDetailPanel(
                self->container_, entry, {}, {},
                [self] {
                    // Close pops the enclosing navigator; without one the click does nothing.
                    if (self) {
                        if (Navigator* navigator = Navigator::of(self)) {
                            navigator->pop();
                        }
                    }
                },
                self);
        },
        body);
    column->addWidget(loader_);
    auto* scaffold = new CommonScaffold(body, this);
    scaffold->setAppBar(appBar_);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(scaffold);
}
