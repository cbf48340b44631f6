#pragma once

// The two books of the contact book.
enum class ContactBookTab { clients, companyMember };
