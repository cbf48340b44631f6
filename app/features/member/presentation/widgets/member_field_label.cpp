#include "features/member/presentation/widgets/member_field_label.h"

#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

MemberFieldLabel::MemberFieldLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    setFont(font);
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, appColors(this).mutedText);
    setPalette(colors);
}
