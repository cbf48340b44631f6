#pragma once

#include "framework/state/provider_container.h"

#include <QColor>
#include <QObject>
#include <QRgb>

#include <memory>
#include <optional>
#include <utility>

class QWidget;

// The colours every control of the editor shares. The accent is the viewer's chrome tint
// (the theme's accent), so the editor and the viewer it opens from look alike.
QColor markupAccent(const QWidget* widget);
// The theme's pale brand colour.
QColor markupPaleTint(const QWidget* widget);
QColor markupSurface(const QWidget* widget);
QColor markupOnSurfaceVariant(const QWidget* widget);
QColor markupOutlineVariant(const QWidget* widget);
bool markupIsDark(const QWidget* widget);

// WCAG relative luminance, 0 … 1.
double relativeLuminance(QRgb color);
// Black over a colour lighter than half, else white: the check and the size number.
inline QColor contrastOn(QRgb color) {
    return relativeLuminance(color) > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

// Calls `changed(value)` when the part of the state that `select` picks differs from the
// last one, and once at the start: a control that shows three fields never hears of the
// others.
template <class P, class Select, class Changed>
void listenSelected(ProviderContainer& container, const P& provider, QObject* context,
                    Select select, Changed changed) {
    using Value = std::decay_t<decltype(select(std::declval<const typename P::State&>()))>;
    auto last = std::make_shared<std::optional<Value>>();
    container.listen(
        provider, context,
        [last, select = std::move(select),
         changed = std::move(changed)](const typename P::State& state) mutable {
            Value value = select(state);
            if (*last && **last == value) {
                return;
            }
            *last = value;
            changed(value);
        },
        true);
}
