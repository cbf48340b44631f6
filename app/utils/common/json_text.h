#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The compact JSON text of an object or array (no spaces or line breaks), the
// form stored in caches and preferences.
QString compactJsonText(const QJsonObject& object);
QString compactJsonText(const QJsonArray& array);
