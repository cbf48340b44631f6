#pragma once

#include "features/contact_book/domain/entities/contact.h"

#include <QList>
#include <QString>

// Appends the rows of a further page whose id is not listed yet, in page order.
void appendUnlistedContacts(QList<Contact>& listed, const QList<Contact>& page);
// Replaces every listed contact of that id (keeping its place); false when none was listed.
bool replaceListedContact(QList<Contact>& listed, const Contact& contact);
