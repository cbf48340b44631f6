/*
 * Derives an avatar letter from the target's name, which is not trimmed first.
 */
#include "features/conversation/domain/entities/forward_target.h"

QString ForwardTarget::avatarLetter() const {
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}
