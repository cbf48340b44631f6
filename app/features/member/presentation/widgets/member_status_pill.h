#pragma once

#include <QColor>
#include <QLabel>

class QPainter;
class QRectF;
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

    // Shows another member's status; true when anything shown changed.
    bool setMember(const CompanyMember& member);

    QColor background() const { return background_; }
    // The same pill painted centred in `cell` (table rows draw no widgets); `text` is the
    // colour of an active member's text.
    static void paint(QPainter& painter, const QRectF& cell, const CompanyMember& member,
                      const QColor& text);
    // The width of the painted pill, drawn with `font` as the painter's font.
    static qreal paintedWidth(const QFont& font, const CompanyMember& member);
    static QString textOf(const CompanyMember& member);
    QColor foreground() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    bool active_;
    QColor background_;
};
