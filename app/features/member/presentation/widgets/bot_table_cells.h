#pragma once

#include "common_widget/tables/table_cell.h"

#include <QList>

#include <optional>

class QWidget;
struct CompanyMember;

// The five cells of a bot member's row in the member table ("User Name", "Device", "Role",
// "Status", "Action"); the last is empty without actions.
QList<TableCell> buildBotTableCells(const std::optional<QList<TableIconAction>>& actions,
                                    const QWidget* context, const CompanyMember& member);
