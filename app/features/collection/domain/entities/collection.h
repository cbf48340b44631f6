#pragma once

#include <QString>

#include <optional>

// A company's collection of conversations, as far as the chat section names it.
struct Collection {
    QString id;
    QString name;
    std::optional<QString> companyId;

    friend bool operator==(const Collection&, const Collection&) = default;
};
