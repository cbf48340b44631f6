#pragma once

#include <QString>

// The dev backend's output: one line per event, flushed at once so a reader piped to it
// (a terminal, a test) sees each line as it happens.
void printLine(const QString& line);

// Prints a one-time code the dev backend issues, since no mail or text message goes out.
// Only this tool prints codes; the app never logs them.
void printOneTimeCode(const QString& purpose, const QString& recipient, const QString& code);
