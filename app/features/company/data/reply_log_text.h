#pragma once

#include <QJsonValue>
#include <QString>

// A reply body as compact JSON for a log line, with every `email`, `owner_email` and
// `phone` text written in its redacted form and every `token` text as "***", at any depth.
QString replyLogText(const QJsonValue& body);
