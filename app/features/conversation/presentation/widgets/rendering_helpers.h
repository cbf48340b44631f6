#pragma once

#include "framework/state/provider_family.h"

#include <QString>

#include <optional>

class ProviderContainer;
struct Attachment;

// Helpers the chat page, the sidebar, the image viewer and the message controls share.
// Each has a provider that changes only with its answer, for views that follow it, and a
// function that reads the current answer.

// The signed-in user's name drawn over a confidential conversation; none for any other
// conversation or while the name is empty.
extern const ProviderFamily<std::optional<QString>, QString> confidentialWatermarkNameProvider;
std::optional<QString> confidentialWatermarkName(ProviderContainer& container,
                                                 const std::optional<QString>& slug);

// Files marked as spotlight count as locked only in confidential conversations.
bool confidentialSpotlightLockAvailable(ProviderContainer& container,
                                        const std::optional<QString>& slug);

// Whether the attachment (by id) has a saved local copy.
extern const ProviderFamily<bool, QString> hasSavedCopyProvider;
bool hasSavedCopy(ProviderContainer& container, const Attachment& attachment);
