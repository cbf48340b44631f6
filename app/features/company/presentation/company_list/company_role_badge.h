#pragma once

#include <QLabel>
#include <QString>

#include <optional>

class QPainter;
class QRectF;

// "-" for no role, else the name with its first character in upper case.
QString formatCompanyRoleName(const std::optional<QString>& name);

// The small role badge of the company list: the name in capitals, in the brand colour
// for manager, owner and admin, grey for every other role, and a plain "-" for none.
class CompanyRoleBadge : public QLabel {
    Q_OBJECT
public:
    explicit CompanyRoleBadge(const std::optional<QString>& roleName, QWidget* parent = nullptr);

    bool isHighlighted() const { return highlighted_; }
    bool isPlain() const { return plain_; }

    // The text shown for a role name ("-" or the formatted name in capitals).
    static QString badgeText(const std::optional<QString>& roleName);
    static bool isHighlightedRole(const std::optional<QString>& roleName);
    // Draws the badge (or the plain "-") left-aligned and centred vertically in `rect`.
    static void paint(QPainter& painter, const QRectF& rect,
                      const std::optional<QString>& roleName);

private:
    bool highlighted_ = false;
    bool plain_ = false;
};
