#pragma once

#include <QString>

// A person of the contact book.
struct ContactRecord {
    QString id;
    QString name;
    // The personal chat's conversation slug; empty when the server sent none.
    QString slug;

    bool operator==(const ContactRecord&) const = default;
};
