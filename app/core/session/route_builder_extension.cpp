/*
 * Opens a screen as a page and awaits its result, and maps language codes to flag images.
 */
#include "core/session/route_builder_extension.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"

#include <QRegularExpression>

QCoro::Task<std::optional<QVariantMap>> pushTo(QWidget* context, QWidget* screen) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // The screen is handed over by the caller, so without a navigator to take it, it must be
        // deleted here.
        delete screen;
        co_return std::nullopt;
    }
    auto* route = new PageRoute(screen, {}, QVariantMap{});
    navigator->push(route);
    auto result = route->result();
    const QVariant value = co_await result;
    // A page closed without a result gives nothing, whereas a result that is not a map, such as
    // true, gives an empty map.
    if (!value.isValid() || value.isNull()) {
        co_return std::nullopt;
    }
    const QVariantMap map = value.toMap();
    co_return map;
}

QString MySvgs::flagForLanguageCode(const QString& code) {
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    // Only the part before the first separator counts, in lower case: "zh-Hant" gives "zh". Codes
    // without a case below, such as "en_US" or an empty string, get the international flag.
    const QString first = code.toLower().section(separator, 0, 0);
    if (first == QLatin1String("zh")) {
        return QStringLiteral("assets/svgs/flag_china.svg");
    }
    if (first == QLatin1String("hi")) {
        return QStringLiteral("assets/svgs/flag_india.svg");
    }
    if (first == QLatin1String("my") || first == QLatin1String("mm")) {
        return QStringLiteral("assets/svgs/flag_myanmar.svg");
    }
    if (first == QLatin1String("ja")) {
        return QStringLiteral("assets/svgs/flag_japan.svg");
    }
    if (first == QLatin1String("ko")) {
        return QStringLiteral("assets/svgs/flag_korea.svg");
    }
    if (first == QLatin1String("th")) {
        return QStringLiteral("assets/svgs/flag_thailand.svg");
    }
    return QStringLiteral("assets/svgs/flag_international.svg");
}
