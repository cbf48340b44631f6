#pragma once

// The two books of the contact book.
enum class ContactBookTab { clients, companyMember };

// Where a person's id was found: the loaded client contacts, the loaded member book, or
// neither (a directory search result, say).
enum class ContactSource { book, companyDirectory, unknown };
