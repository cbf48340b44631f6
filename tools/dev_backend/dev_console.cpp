/*
 * Writes each line to stdout and flushes it; one-time codes go out through printLine too.
 */
#include "dev_console.h"

#include <cstdio>

void printLine(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

void printOneTimeCode(const QString& purpose, const QString& recipient, const QString& code) {
    printLine(QStringLiteral("CODE   %1 for %2: %3").arg(purpose, recipient, code));
}
