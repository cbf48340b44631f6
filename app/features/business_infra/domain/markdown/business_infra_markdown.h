#pragma once

#include "features/business_infra/domain/entities/business_infra_state.h"

#include <QString>

#include <optional>

class QDateTime;

// The canvas's one persistent form: a Markdown file people can read. The reader is lenient
// (it looks for a few line shapes and skips the rest) and repairs what hand edits break.
// A line break inside a value is written "<br>" and read back as one; an entity without a
// name is written as a bare "#### " heading.
class BusinessInfraMarkdown {
public:
    // The most card headings a file may hold and still be read.
    static constexpr int kMaxCards = 300;

    // The file text (`export` is a keyword in C++). `time` is the local export moment.
    static QString exportText(const BusinessInfraState& state, const QDateTime& time,
                              const BusinessInfraCanvasTransform& transform);
    // Nothing when the text holds no usable canvas; never throws.
    static std::optional<BusinessInfraImportData> parse(const QString& text);

    // "2026-03-05"; and the ISO 8601 date or date-time reader (nothing when unreadable).
    static QString ymd(const QDate& date);
    static std::optional<QDate> parseDate(const QString& text);
};
