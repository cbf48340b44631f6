#pragma once

#include <QString>

#include <functional>

// The developer log. A line is either tagged in its text ("[ReverbService] …")
// or carries a log name ("ApiEnvelope"). Secrets never go here.
void devLog(const QString& message, const QString& name = {});

// Extra receivers of log lines (tests read them; the error reporter adds breadcrumbs).
using DevLogSink = std::function<void(const QString& name, const QString& message)>;
int addDevLogSink(DevLogSink sink);
void removeDevLogSink(int id);
