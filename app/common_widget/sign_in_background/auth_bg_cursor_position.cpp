/*
 * Holds one process-wide pointer position and emits a change only when the new position differs
 * from the stored one.
 */
#include "common_widget/sign_in_background/auth_bg_cursor_position.h"

AuthBgCursorPosition& AuthBgCursorPosition::instance() {
    static AuthBgCursorPosition holder;
    return holder;
}

void AuthBgCursorPosition::setValue(const QPointF& position) {
    if (value_ == position) {
        return;
    }
    value_ = position;
    emit changed();
}

void AuthBgCursorPosition::resetForTest() {
    value_.reset();
}
