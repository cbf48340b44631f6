#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The answer to one field: a check box is answered by its ticks, every other type by text.
struct RequestTicketAnswer {
    QString text;
    // A set in the order the values were ticked: no value twice.
    QStringList ticked;

    // Some text besides white space, or at least one tick.
    bool isAnswered() const;
    // The text and the ticks each replaced when given; given ticks lose their repeats.
    RequestTicketAnswer copyWith(const std::optional<QString>& newText = std::nullopt,
                                 const std::optional<QStringList>& newTicked = std::nullopt) const;

    bool operator==(const RequestTicketAnswer&) const = default;
};
