#pragma once

#include <QString>
#include <QStringList>

// The image embeds of a template body ({"insert": {"image": source}}).

// The distinct sources of a body's image embeds, in order of first appearance; none for an
// empty body or one that is not a delta list.
QStringList signatureImageRefs(const QString& content);
// Those sources that are upload ids.
QStringList signatureUploadIds(const QString& content);
// An upload id neither begins with "http" nor holds a "/".
bool isSignatureUploadId(const QString& source);

namespace signature_delta_images {
inline constexpr char logName[] = "SignatureDeltaImages";
} // namespace signature_delta_images
