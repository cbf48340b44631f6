/*
 * Hosts one of two settings hubs and picks it by screen size, at construction and again on each
 * resize. A resize that stays within the same size class keeps the page and its state.
 */
#include "features/settings/presentation/pages/settings_page.h"

#include "features/settings/presentation/pages/settings_desktop_page.h"
#include "features/settings/presentation/pages/settings_mobile_page.h"
#include "utils/layout/screen_size_util.h"

#include <QVBoxLayout>

SettingsPage::SettingsPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("settingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    choose();
}

void SettingsPage::choose() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // shown_ is null on the first call, so a page is built even when the answer equals desktop_'s
    // initial false.
    if (shown_ && desktop == desktop_) {
        return;
    }
    desktop_ = desktop;
    delete shown_;
    shown_ = desktop ? static_cast<QWidget*>(new SettingsDesktopPage(container_, this))
                     : static_cast<QWidget*>(new SettingsMobilePage(container_, this));
    layout()->addWidget(shown_);
}

void SettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    choose();
}
