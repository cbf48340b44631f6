#pragma once

#include <QString>

#include <optional>

// A person or keyword chosen in the composer; drawn as a chip over one placeholder
// character of the composer's text.
struct InputMention {
    QString id;
    QString name;
    std::optional<QString> profile;
    bool isKeyword = false;

    bool operator==(const InputMention&) const = default;
};
