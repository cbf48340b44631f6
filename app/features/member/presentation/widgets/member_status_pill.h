#pragma once

#include <QColor>
#include <QLabel>

struct CompanyMember;

// A member's status in a rounded pill ("-" without one). Coloured by the `active` flag, not
// the status: neutral for an active member, red otherwise.
class MemberStatusPill : public QLabel {
    Q_OBJECT
public:
    static constexpr QRgb activeBackground = 0xFFDFE2FF;
    static constexpr QRgb inactiveBackground = 0xFFFFDEDF;
    static constexpr QRgb inactiveText = 0xFFEF4444;

    explicit MemberStatusPill(const CompanyMember& member, QWidget* parent = nullptr);

    QColor background() const { return background_; }
    QColor foreground() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    bool active_;
    QColor background_;
};
