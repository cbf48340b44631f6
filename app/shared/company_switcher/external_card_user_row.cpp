/*
 * Passes the tinted flag to MenuUserRow's protected constructor, then replaces the object name set
 * there.
 */
#include "shared/company_switcher/external_card_user_row.h"

ExternalCardUserRow::ExternalCardUserRow(ProviderContainer& container, std::function<void()> onTap,
                                         QWidget* parent)
    : MenuUserRow(container, std::move(onTap), true, parent) {
    setObjectName(QStringLiteral("externalCardUserRow"));
}
