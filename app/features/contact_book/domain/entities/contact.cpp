#include "features/contact_book/domain/entities/contact.h"

#include <initializer_list>

namespace {

QString firstNonBlank(std::initializer_list<const QString*> candidates) {
    for (const QString* candidate : candidates) {
        if (!candidate->trimmed().isEmpty()) {
            return candidate->trimmed();
        }
    }
    return QString();
}

} // namespace

QString Contact::displayName() const {
    return firstNonBlank({&name, &accountName, &username, &email});
}

QString Contact::displaySubtitle() const {
    const QString shownEmail =
        email.trimmed().compare(displayName(), Qt::CaseInsensitive) == 0 ? QString() : email;
    return firstNonBlank({&role, &phone, &shownEmail});
}
