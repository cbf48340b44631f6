/*
 * Styles a plain QLabel once, at construction, with the theme's compact medium body text and its
 * muted colour role.
 */
#include "features/member/presentation/widgets/member_field_label.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"

MemberFieldLabel::MemberFieldLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    applyTextStyle(this, appTextTheme(this).bodyCompactMedium);
    applyTextColor(this, AppTextColorRole::mutedText);
}
