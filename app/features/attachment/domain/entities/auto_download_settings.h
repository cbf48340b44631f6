#pragma once

// The user's four auto-download toggles; each is off until the user turns it on.
struct AutoDownloadSettings {
    bool photos = false;
    bool videos = false;
    bool documents = false; // documents and other files
    bool audio = false;

    bool anyOn() const { return photos || videos || documents || audio; }
    bool operator==(const AutoDownloadSettings&) const = default;
};
