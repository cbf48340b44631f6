#pragma once

#include <QColor>
#include <QString>

// The fallback avatar colour of a sender: the same name always gets the same
// colour, spread over the hue circle; 0xFF4F46E5 for an empty name.
QColor senderAvatarColor(const QString& name);
