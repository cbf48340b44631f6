#pragma once

// Screen readers (and the end-to-end scenarios) see the call screens' own controls through
// descriptions registered here: the window's round controls and the pad buttons as buttons
// (switches read as pressed or not), the more menu's rows as menu items, the contact book's
// rows as list items around their discs, and each painted history row as a list item
// followed by its Call, Chat and Video call buttons. Process-wide; repeated calls do nothing.
void installCallAccessible();
