#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The personal settings the user chose on the account, as the server sent them; a field is
// absent when never chosen (or only the server's default). The owners read the values.
struct AppSettings {
    std::optional<QString> theme;
    std::optional<QString> conversationSorting;
    std::optional<QString> language;
    std::optional<QString> fontSize;
    std::optional<QStringList> autoDownload;

    bool operator==(const AppSettings&) const = default;
};
