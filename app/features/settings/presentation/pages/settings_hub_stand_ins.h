#pragma once

class ProviderContainer;
class QWidget;

// The hub's pages that other features build, kept apart so the page table names no feature.
// `embedded`: the body alone for the hub's pane, else a page with its own bar.

// "Cloud PBX API Integration" (api_integration_hub_page.cpp).
QWidget* makeApiIntegrationPage(ProviderContainer& container, bool embedded);
// "Business Infra" (business_infra_hub_pages.cpp): the pane's body and the pushed page.
QWidget* makeBusinessInfraPage(ProviderContainer& container, bool embedded);
QWidget* makeBusinessInfraFullPage(ProviderContainer& container);
// "Deposit Money" (deposit_hub_page.cpp).
QWidget* makeDepositMoneyPage(ProviderContainer& container, bool embedded);
// The token pages (token_hub_pages.cpp).
QWidget* makePurchaseTokenPage(ProviderContainer& container, bool embedded);
QWidget* makeTokenPolicyPage(ProviderContainer& container, bool embedded);
QWidget* makeTokenUsagePage(ProviderContainer& container, bool embedded);
