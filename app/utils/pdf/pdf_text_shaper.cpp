/*
 * Collects Myanmar runs during one layout pass and hands out their pictures in the next. An entry
 * in runs_ without a value is a run still to be rendered; text() adds such entries and resolve()
 * fills them.
 */
#include "utils/pdf/pdf_text_shaper.h"

#include "utils/pdf/pdf_shaped_text.h"

#include <vector>

PdfElement PdfTextShaper::text(const QString& text, const PdfShapedStyle& style,
                               std::optional<int> maxLines, Qt::Alignment textAlign) {
    if (!PdfShapedText::containsMyanmar(text)) {
        return PdfElement::text(text, style.toPdf(), textAlign, maxLines);
    }
    const Key key{text, style};
    const auto found = runs_.constFind(key);
    if (found != runs_.cend() && found->has_value()) {
        const Qt::Alignment corner = (textAlign & Qt::AlignRight) ? Qt::AlignBottom | Qt::AlignRight
                                                                  : Qt::AlignBottom | Qt::AlignLeft;
        // The picture sits at the bottom of its box, on the right if textAlign has AlignRight and
        // otherwise on the left.
        return PdfElement::aligned(**found, corner);
    }
    // Repeating this for a run that is already waiting changes nothing, so a run used five times
    // is rendered once.
    runs_.insert(key, std::nullopt);
    return PdfElement();
}

int PdfTextShaper::pendingCount() const {
    int count = 0;
    for (auto it = runs_.cbegin(); it != runs_.cend(); ++it) {
        count += it->has_value() ? 0 : 1;
    }
    return count;
}

QCoro::Task<void> PdfTextShaper::resolve() {
    // Keys are copied out because runs_ may change while the renders are awaited.
    std::vector<Key> keys;
    for (auto it = runs_.cbegin(); it != runs_.cend(); ++it) {
        if (!it->has_value()) {
            keys.push_back(it.key());
        }
    }
    // All runs start before any is awaited, so their encodings overlap.
    std::vector<QCoro::Task<PdfElement>> renders;
    renders.reserve(keys.size());
    for (const Key& key : keys) {
        renders.push_back(PdfShapedText::image(key.text, key.style));
    }
    const LifetimeToken alive = lifetime_.token();
    std::vector<PdfElement> results;
    results.reserve(keys.size());
    for (QCoro::Task<PdfElement>& render : renders) {
        // Named first: GCC 12 mishandles a co_await inside a call's argument.
        PdfElement rendered = co_await render;
        results.push_back(std::move(rendered));
    }
    if (!alive) {
        // The shaper went while the runs rendered: nowhere to keep them.
        co_return;
    }
    // Results are stored after the last render succeeds, in the order of the keys. If one throws,
    // none is stored and the runs stay pending for another resolve().
    for (std::size_t i = 0; i < keys.size(); ++i) {
        runs_.insert(keys[i], results[i]);
    }
}
