#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

enum class StorageClearPhase { idle, clearing, success, failure };
// `module`: one section of one member; `member`: all of a member's sections.
enum class StorageClearScope { module, member };

struct StorageClearState {
    StorageClearPhase phase = StorageClearPhase::idle;
    StorageClearScope scope = StorageClearScope::module;
    // Bytes reported as freed by the last successful run, else 0.
    qint64 freedBytes = 0;
    // The last failure's text.
    std::optional<QString> message;

    bool operator==(const StorageClearState&) const = default;
};
