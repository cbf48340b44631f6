#pragma once

#include "utils/pdf/pdf_element.h"
#include "utils/pdf/pdf_shaped_style.h"

#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <optional>

// Shaped runs for PDF builders that lay pages out synchronously: a first pass
// of the layout collects the Myanmar runs (and gets empty boxes for them),
// resolve() renders them all at once, and a second pass gets the pictures.
// One shaper per document; identical runs share one picture.
class PdfTextShaper {
public:
    PdfElement text(const QString& text, const PdfShapedStyle& style,
                    std::optional<int> maxLines = std::nullopt,
                    Qt::Alignment textAlign = Qt::AlignLeft);

    // Renders every collected run that has no picture yet; fails when any run
    // fails.
    QCoro::Task<void> resolve();

    // Runs collected and not rendered yet.
    int pendingCount() const;

private:
    struct Key {
        QString text;
        PdfShapedStyle style;
        bool operator==(const Key& other) const {
            return text == other.text && style == other.style;
        }
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept {
        return qHashMulti(seed, key.text, key.style);
    }

    QHash<Key, std::optional<PdfElement>> runs_;
    LifetimeGuard lifetime_;
};
