#pragma once

// The tabs of the template list, in tab order; the list query depends on it.
enum class TicketTemplateTab { all, internal, external, archived };
