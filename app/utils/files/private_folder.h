#pragma once

#include <QString>

#include <optional>

// Folders and files that only this user can reach. Another local user must not be able to
// read what the program keeps there, nor plant a file or a link for the program to use.
class PrivateFolder {
public:
    // Creates `path` with mode 0700 (missing parents 0700 too) and checks that
    // it is a real folder of this user, not reached through a symbolic link; a folder of
    // this user open to others is closed to 0700. The reason when it is refused.
    static std::optional<QString> ensure(const QString& path);
    // Whether `path` is a regular file of this user that is not a symbolic link.
    static bool isOwnFile(const QString& path);
};
