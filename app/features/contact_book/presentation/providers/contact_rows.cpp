#include "features/contact_book/presentation/providers/contact_rows.h"

#include <QSet>

void appendUnlistedContacts(QList<Contact>& listed, const QList<Contact>& page) {
    // The page is small and the list may be long: only the page's ids go into a set.
    QSet<QString> fresh;
    fresh.reserve(page.size());
    for (const Contact& contact : page) {
        fresh.insert(contact.id);
    }
    for (const Contact& contact : std::as_const(listed)) {
        fresh.remove(contact.id);
        if (fresh.isEmpty()) {
            break;
        }
    }
    listed.reserve(listed.size() + fresh.size());
    for (const Contact& contact : page) {
        // Taking the id out keeps a row the page itself repeats to one.
        if (fresh.remove(contact.id)) {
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
