/*
 * Styles a label as a pill whose height follows its font, so the font must be set before the
 * height is measured, and the corner radius is taken from that height.
 */
#include "features/conversation/presentation/chat/sheets/profile_role_badge.h"
#include "shared/theme/text_look.h"

ProfileRoleBadge::ProfileRoleBadge(const QString& label, QWidget* parent) : QLabel(label, parent) {
    setObjectName(QStringLiteral("profileRoleBadge"));
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QFont small = withTextStyle(font(), appTextTheme(this).micro);
    setFont(small);
    // Room for Myanmar's stacked vowels, which the fallback font draws taller than Latin.
    const int height = qRound(fontMetrics().height() * 1.5) + 4;
    // A font height of 12 gives 18 + 4 = 22, and a radius of 11.
    setFixedHeight(height);
    setStyleSheet(QStringLiteral("QLabel { color: #1D2AA6; background: #EBEDFF; "
                                 "border-radius: %1px; padding: 2px 10px; }")
                      .arg(height / 2));
}
