#pragma once

#include <QString>
#include <QStringList>

// The product tours and their steps, in tour order.
namespace tour_ids {

inline const QString kMainNav = QStringLiteral("main_nav");
inline const QString kCreateConversation = QStringLiteral("create_conversation");
inline const QString kBusinessInfra = QStringLiteral("business_infra");

// The steps of `tourId` in order; empty for an unknown tour.
QStringList stepsOf(const QString& tourId);

} // namespace tour_ids
