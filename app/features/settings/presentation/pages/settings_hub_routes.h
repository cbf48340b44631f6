#pragma once

class AppLocalizations;
class ProviderContainer;
class QString;
class QWidget;

// The hub's page table: which feature's page a category opens. It knows every feature
// that has a page in the hub.

// The body of `id` inside the hub's detail pane or the detail page. An id it does not
// know gives the embedded company list.
QWidget* settingsCategoryBody(ProviderContainer& container, const QString& id,
                              const AppLocalizations& texts);

// The page a tap on the mobile grid pushes for `id`, titled `label` where the page has no
// title of its own; null for a category without one (the detail page shows its body).
QWidget* settingsCategoryPage(ProviderContainer& container, const QString& id,
                              const QString& label);

// The current company's logo picker of the hub's company header.
QWidget* settingsCompanyLogoPicker(ProviderContainer& container, const QWidget* context);

// The page the desktop hub pushes for "Business Infra".
QWidget* settingsBusinessInfraFullPage(ProviderContainer& container);
