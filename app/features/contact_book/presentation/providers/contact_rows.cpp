#include "features/contact_book/presentation/providers/contact_rows.h"

#include <QSet>

void appendUnlistedContacts(QList<Contact>& listed, const QList<Contact>& page) {
    QSet<QString> ids;
    ids.reserve(listed.size() + page.size());
    for (const Contact& contact : listed) {
        ids.insert(contact.id);
    }
    for (const Contact& contact : page) {
        if (!ids.contains(contact.id)) {
            ids.insert(contact.id);
            listed.append(contact);
        }
    }
}

bool replaceListedContact(QList<Contact>& listed, const Contact& contact) {
    bool found = false;
    for (Contact& row : listed) {
        if (row.id == contact.id) {
            row = contact;
            found = true;
        }
    }
    return found;
}
