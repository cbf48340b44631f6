#pragma once

#include "framework/state/provider.h"

#include <functional>

class Ref;

// How a cache clearing makes the screens of later features forget what they showed:
// each entry invalidates that feature's providers through the given Ref. An entry is
// empty until its feature is part of the app.
struct ClearCacheInvalidations {
    using Invalidate = std::function<void(Ref&)>;

    // cachedFileProvider: every cached file is looked up again.
    Invalidate cachedFiles;
    // Then, in this order:
    Invalidate savedAttachmentPaths;  // savedAttachmentPathProvider
    Invalidate noteList;              // noteListProvider
    Invalidate collectionList;        // collectionListNotifierProvider
    Invalidate collectionDetails;     // collectionDetailNotifierProvider (the family)
    Invalidate coreMemoryList;        // coreMemoryListProvider
    Invalidate pendingCoreMemoryList; // coreMemoryPendingListProvider
    Invalidate meetingMinuteList;     // meetingMinuteListNotifierProvider
};

extern const Provider<ClearCacheInvalidations> clearCacheInvalidationsProvider;
