#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

// One member as a department reply carries it.
struct DepartmentMember {
    QString id;
    QString name;
    // As the server gives it.
    QString initials;
    // The photo's link; an empty link is none.
    std::optional<QString> profile;

    bool operator==(const DepartmentMember&) const = default;
};

// A department of the company's organization chart.
struct Department {
    QString id;
    QString name;
    QString status = QStringLiteral("active");
    // The last of the server's parent ids; none for a top-level department.
    std::optional<QString> parentId;
    // Those the reply carries, possibly only some of them.
    QList<DepartmentMember> members;
    int memberCount = 0;
    // Every member's id.
    QStringList memberIds;
    std::optional<QString> color;
    // The department's position in the reply that delivered it, as milliseconds after the
    // epoch; siblings are ordered by it.
    QDateTime orderStamp = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    bool membersShareReports = false;

    // The first letters of the first two words, else the first letter, "?" for a blank name.
    QString initials() const;
    bool isTopLevel() const { return !parentId.has_value(); }

    bool operator==(const Department&) const = default;
};

// The error activeDepartmentsProvider fails with: the data layer's text, as it came.
class DepartmentLoadError : public std::runtime_error {
public:
    explicit DepartmentLoadError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
