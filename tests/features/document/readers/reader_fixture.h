/*
 * Loads fixtures from the readers folder under DOCUMENT_FIXTURES_DIR and turns a parser's thrown
 * failure into a comparable value.
 */
#pragma once

#include "features/document/data/parsers/ooxml_package.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

inline QByteArray readerFixture(const char* name) {
    QFile file(QDir(qEnvironmentVariable("DOCUMENT_FIXTURES_DIR"))
                   .filePath(QStringLiteral("readers/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

inline std::optional<OoxmlFailure> readerFailureOf(const std::function<void()>& run) {
    try {
        /* No exception gives nullopt, which equals no failure; other exception types pass through. */
        run();
    } catch (const OoxmlParseException& exception) {
        return exception.failure();
    }
    return std::nullopt;
}
