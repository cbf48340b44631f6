/*
 * Builds both views of the page once, the title with its subtitle and the no-connection view, and
 * from then on switches which of them is visible. Connectivity changes run refreshConnection() and
 * language changes run retranslate(); the constructor calls both so the page starts complete. The
 * callback given to the no-connection view asks the ping client to probe, and the page itself
 * changes when the connectivity provider does.
 */
#include "shared/main_layout/section_placeholder_page.h"

#include "common_widget/views/disconnected_view.h"
#include "core/network/connectivity_providers.h"
#include "core/network/ping_client.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/theme/app_text_scale.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

SectionPlaceholderPage::SectionPlaceholderPage(ProviderContainer& container, AppTab tab,
                                               QWidget* parent)
    : QWidget(parent), container_(container), tab_(tab), content_(new QWidget(this)),
      title_(new QLabel(content_)), subtitle_(new QLabel(content_)),
      disconnected_(
          new DisconnectedView([this] { container_.read(pingClientProvider)->probeNow(); })) {
    setObjectName(QStringLiteral("sectionPage_%1").arg(int(tab)));
    QFont font = title_->font();
    font.setPixelSize(AppTextScale::scaled(24));
    font.setBold(true);
    title_->setFont(font);
    title_->setObjectName(QStringLiteral("sectionTitle"));
    subtitle_->setObjectName(QStringLiteral("sectionSubtitle"));
    subtitle_->setAlignment(Qt::AlignCenter);
    auto* contentLayout = new QVBoxLayout(content_);
    title_->setAlignment(Qt::AlignCenter);
    contentLayout->addStretch();
    contentLayout->addWidget(title_);
    contentLayout->addWidget(subtitle_);
    contentLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    // This also gives the view its parent, as it was created without one; making it visible any
    // earlier would open it as a window of its own.
    layout->addWidget(disconnected_);
    container_.listen(checkHasInternetProvider, this, [this] { refreshConnection(); });
    refreshConnection();
    retranslate();
}

bool SectionPlaceholderPage::showsDisconnected() const {
    // isHidden() reflects the choice made in refreshConnection(), so the answer holds even while
    // the page is off screen, where isVisible() would be false.
    return !disconnected_->isHidden();
}

void SectionPlaceholderPage::refreshConnection() {
    // An unknown state is an empty optional, which does not equal false, so the content stays
    // until the backend is known to be unreachable.
    const bool offline = container_.read(checkHasInternetProvider).state() == false;
    content_->setVisible(!offline);
    disconnected_->setVisible(offline);
}

void SectionPlaceholderPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SectionPlaceholderPage::retranslate() {
    title_->setText(localizedTitle(tab_, this));
    subtitle_->setText(AppLocalizations::orEnglish(this).shellTexts().section_not_available_yet());
}
