#pragma once

#include <QString>

#include <optional>

// The state of one kind of role write.
struct RoleManagementState {
    bool isLoading = false;
    std::optional<QString> error;
    // The server's message of the last successful write ("" when it sent none).
    std::optional<QString> successMessage;
    // The write could not start: there is no current company.
    bool needsCompany = false;

    // Omitted texts keep their value, so a copy never clears one; a new state does.
    RoleManagementState copyWith(bool loading, std::optional<QString> errorText = std::nullopt,
                                 std::optional<QString> success = std::nullopt,
                                 std::optional<bool> company = std::nullopt) const;

    bool operator==(const RoleManagementState& other) const = default;
};
