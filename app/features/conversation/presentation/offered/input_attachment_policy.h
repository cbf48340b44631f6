#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct AiProvider;

// What a composer accepts as attachments, how many files it may hold and how large one
// file may be. Immutable once built; each host builds its own.
struct InputAttachmentPolicy {
    static constexpr int kDefaultMaxFiles = 10;

    bool allowImages = true;
    bool allowFiles = true;
    bool allowCamera = true;
    // Lower-case, without the dot; none means the default list.
    std::optional<QStringList> extensions;
    // None, 0 or below: 10.
    std::optional<int> maxFiles;
    // None, 0 or below: no limit.
    std::optional<qint64> maxFileSizeBytes;

    bool operator==(const InputAttachmentPolicy&) const = default;

    // The 75 extensions a composer accepts without a list of its own, in their fixed order.
    static const QStringList& defaultExtensions();
    // jpg, jpeg, png, gif, webp and bmp, whatever the case.
    static bool isImageExtension(const QString& extension);

    // The own list or the default one, without image extensions when images are refused.
    QStringList documentExtensions() const;
    // None when everything of the default list goes (callers then take that list whole);
    // otherwise the documents when files are allowed, then the six image extensions when
    // images are. May be empty. Compared exactly: callers lower-case first.
    std::optional<QStringList> combinedExtensions() const;
    // The accepted extensions a drop is checked against.
    QStringList acceptedExtensions() const;
    // Empty without a limit.
    QString maxFileSizeLabel() const;
    bool exceedsMaxSize(qint64 bytes) const;
    int effectiveMaxFiles() const;
    // Never below 0.
    int freeSlots(int listedFiles) const;

    // The hosts' policies.
    static InputAttachmentPolicy conversationChat();
    static InputAttachmentPolicy nothingAllowed();
    // Images only, for a known company whose assistant model sees them; else nothing.
    static InputAttachmentPolicy companyAssistant(bool companyKnown, bool modelSupportsVision);
    // A personal AI chat: nothing before the server gave it a session or when its provider
    // takes no attachments (a limit of 0).
    static InputAttachmentPolicy personalAiChat(bool hasSession,
                                                const std::optional<AiProvider>& provider);
};
