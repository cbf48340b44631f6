#pragma once

#include <QString>

class AppLocalizations;

// The self-delete window in words, for the composers, the image editor and the viewer.
// "5 minutes", "1 second" (Myanmar: the number, then the unit).
QString expiryLongLabel(const AppLocalizations& texts, qint64 seconds);
// "5m", "45s".
QString expiryShortLabel(const AppLocalizations& texts, qint64 seconds);
