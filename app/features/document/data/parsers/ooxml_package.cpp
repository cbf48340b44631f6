/*
 * Opens an office package held in memory as a ZIP archive and hands out its parts as bytes, text,
 * XML or relationship tables. Opening checks the size and the first bytes, then indexes the
 * entries without unpacking them. A part is unpacked at its first request, within what is left of
 * one budget shared by all parts, and then cached. Text, XML and relationships are all built on
 * that byte reader, so the budget and the cache hold for them too. An absent part gives an empty
 * result unless it is required; damage or excess size throws OoxmlParseException.
 */
#include "features/document/data/parsers/ooxml_package.h"

#include "core/logging/dev_log.h"

#include <QBuffer>

#include <quazip/quazip.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/unzip.h>
#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

// First allocation of a sink, lowered when the cap is smaller; the buffer grows from here as data
// arrives.
constexpr qint64 kSinkStart = 65536;
constexpr int kChunk = 65536;
constexpr int kMethodStored = 0;
// Entries with a method other than these two are refused by unpack.
constexpr int kMethodDeflate = 8;

// The length test keeps the indexing in bounds. The cast matters where char is signed: 0xD0 would
// read as -48 and never equal 208.
bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> signature) {
    if (bytes.size() < qsizetype(signature.size())) {
        return false;
    }
    qsizetype at = 0;
    for (unsigned char byte : signature) {
        if (static_cast<unsigned char>(bytes[at++]) != byte) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void fail(OoxmlFailure failure) {
    throw OoxmlParseException(failure);
}

// A fault of the archive below the sink's own refusal.
struct InflateError {
    // Goes to the log only; the caller of unpack sees notAZip.
    QString reason;
};

} // namespace

const char* ooxmlFailureName(OoxmlFailure failure) {
    switch (failure) {
    case OoxmlFailure::tooLarge:
        return "tooLarge";
    case OoxmlFailure::encrypted:
        return "encrypted";
    case OoxmlFailure::notAZip:
        return "notAZip";
    case OoxmlFailure::missingPart:
        return "missingPart";
    }
    return "notAZip";
}

OoxmlParseException::OoxmlParseException(OoxmlFailure failure)
    : failure_(failure),
      text_(std::string("OoxmlParseException(") + ooxmlFailureName(failure) + ")") {
}

// "w:p" gives "p", and a name without a prefix comes back whole. The result points into the
// argument's characters, so it must not outlive them.
std::string_view ooxmlLocalName(std::string_view qualifiedName) {
    const std::size_t colon = qualifiedName.rfind(':');
    return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

CappedOutputStream::CappedOutputStream(qint64 cap) : cap_(cap) {
    buffer_.resize(std::min(kSinkStart, std::max<qint64>(cap_, 0)));
}

// Refuses before growing, so the buffer never exceeds the cap. Otherwise it doubles, but to no
// less than needed and no more than the cap: with a cap of 200000, a full buffer of 65536 grows to
// 131072 and then to 200000.
void CappedOutputStream::ensureRoom(qint64 n) {
    if (length_ + n > cap_) {
        fail(OoxmlFailure::tooLarge);
    }
    if (buffer_.size() < length_ + n) {
        const qint64 grown = std::min(std::max(2 * qint64(buffer_.size()), length_ + n), cap_);
        buffer_.resize(grown);
    }
}

void CappedOutputStream::writeByte(char byte) {
    ensureRoom(1);
    buffer_[length_++] = byte;
}

void CappedOutputStream::write(const char* data, qint64 length) {
    // Zero is normal here, as an inflate step may give no output.
    if (length <= 0) {
        return;
    }
    ensureRoom(length);
    std::copy(data, data + length, buffer_.data() + length_);
    length_ += length;
}

// Limits are taken from the bytes written, not from the larger buffer: with 10 written, range(8,
// 5) gives 2 bytes.
QByteArray CappedOutputStream::range(qint64 start, qint64 length) const {
    start = std::clamp<qint64>(start, 0, length_);
    return buffer_.mid(start, std::min(length, length_ - start));
}

// A full buffer is returned as it is, sharing its data; otherwise the unwritten tail is cut off.
QByteArray CappedOutputStream::getBytes() const {
    if (length_ == buffer_.size()) {
        return buffer_;
    }
    return buffer_.left(length_);
}

// The device points at bytes and the zip at the device, so the order of the members matters: each
// is built after the one it uses and destroyed before it. The struct stays at one heap address,
// which lets the package be moved without breaking those pointers.
struct OoxmlPackage::Archive {
    struct Entry {
        // Lets unpack jump straight to the entry without a search by name.
        unz64_file_pos position{};
        // The size the archive claims. It serves for an early refusal, while the sink counts what
        // really comes out.
        qint64 declaredSize = 0;
        int method = 0;
    };

    QByteArray bytes;
    QBuffer device;
    QuaZip zip;
    QHash<QString, Entry> entries;

    explicit Archive(const QByteArray& input) : bytes(input), device(&bytes), zip(&device) {}
};

OoxmlPackage::OoxmlPackage(std::unique_ptr<Archive> archive) : archive_(std::move(archive)) {
}
// Defaulted here because Archive is complete only in this file, and destroying the unique_ptr
// needs the complete type.
OoxmlPackage::OoxmlPackage(OoxmlPackage&&) noexcept = default;
OoxmlPackage& OoxmlPackage::operator=(OoxmlPackage&&) noexcept = default;
OoxmlPackage::~OoxmlPackage() = default;

OoxmlPackage OoxmlPackage::open(const QByteArray& bytes) {
    if (bytes.size() > maxInputBytes) {
        fail(OoxmlFailure::tooLarge);
    }
    // Tested before the ZIP signature; otherwise such input would be reported as notAZip.
    if (startsWith(bytes, {0xD0, 0xCF, 0x11, 0xE0})) {
        fail(OoxmlFailure::encrypted);
    }
    if (!startsWith(bytes, {0x50, 0x4B})) {
        fail(OoxmlFailure::notAZip);
    }
    auto archive = std::make_unique<Archive>(bytes);
    QString reason;
    if (!archive->zip.open(QuaZip::mdUnzip)) {
        reason = QStringLiteral("ZIP error %1").arg(archive->zip.getZipError());
    } else {
        // The central directory says what is in the archive; the local headers are read only
        // for the parts asked for.
        for (bool more = archive->zip.goToFirstFile(); more; more = archive->zip.goToNextFile()) {
            QuaZipFileInfo64 info;
            Archive::Entry entry;
            if (!archive->zip.getCurrentFileInfo(&info) ||
                unzGetFilePos64(archive->zip.getUnzFile(), &entry.position) != UNZ_OK) {
                reason = QStringLiteral("unreadable directory entry");
                break;
            }
            entry.declaredSize = qint64(info.uncompressedSize);
            entry.method = info.method;
            // A name stored twice: the first one counts, as a lookup by name finds it.
            if (!archive->entries.contains(info.name)) {
                archive->entries.insert(info.name, entry);
            }
        }
        // The loop ends in the same way after the last entry and on a read error; the error code
        // tells the two apart.
        if (reason.isEmpty() && archive->zip.getZipError() != UNZ_OK) {
            reason = QStringLiteral("ZIP error %1").arg(archive->zip.getZipError());
        }
    }
    if (!reason.isEmpty()) {
        devLogAs<OoxmlPackage>(QStringLiteral("Zip decode failed for a %1-byte package: %2")
                                   .arg(bytes.size())
                                   .arg(reason));
        fail(OoxmlFailure::notAZip);
    }
    return OoxmlPackage(std::move(archive));
}

// A cached part costs no budget again. An unknown name gives nullopt, whereas a part that exists
// but cannot be unpacked throws.
std::optional<QByteArray> OoxmlPackage::partAsBytes(const QString& path) {
    if (auto cached = partCache_.constFind(path); cached != partCache_.constEnd()) {
        return *cached;
    }
    const auto entry = archive_->entries.constFind(path);
    if (entry == archive_->entries.constEnd()) {
        return std::nullopt;
    }
    const qint64 remaining = maxUnpackedBytes - unpackedBytes_;
    // Refuses by the declared size before any work. With 10 MB left, a part declaring 12 MB stops
    // here; one declaring 1 MB but giving 12 is stopped by the sink in unpack.
    if (entry->declaredSize > remaining) {
        fail(OoxmlFailure::tooLarge);
    }
    QByteArray bytes = unpack(path, remaining);
    // Charged with the real size and only after success, so a failed part changes neither the
    // budget nor the cache.
    unpackedBytes_ += bytes.size();
    partCache_.insert(path, bytes);
    return bytes;
}

// The path must be in entries, as partAsBytes has checked: the lookup by [] would insert an empty
// entry for an unknown name.
QByteArray OoxmlPackage::unpack(const QString& path, qint64 remaining) {
    const Archive::Entry& entry = archive_->entries[path];
    if (entry.method != kMethodStored && entry.method != kMethodDeflate) {
        fail(OoxmlFailure::notAZip);
    }
    unzFile file = archive_->zip.getUnzFile();
    CappedOutputStream sink(remaining);
    std::array<char, kChunk> input{};
    std::array<char, kChunk> output{};
    z_stream stream{};
    // These two flags tell cleanUp what to release, so each is set only once its step has
    // succeeded.
    bool inflating = false;
    bool opened = false;
    auto cleanUp = [&] {
        if (inflating) {
            inflateEnd(&stream);
        }
        if (opened) {
            unzCloseCurrentFile(file);
        }
    };
    try {
        int method = 0;
        int level = 0;
        // Raw: the compressed bytes as stored, read as far as the archive holds them; the
        // declared size plays no part in how much comes out.
        if (unzGoToFilePos64(file, &entry.position) != UNZ_OK ||
            unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK) {
            throw InflateError{QStringLiteral("entry cannot be opened")};
        }
        opened = true;
        if (entry.method == kMethodDeflate) {
            // Negative window bits select raw deflate data without a zlib header, the form in
            // which ZIP stores it.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
                throw InflateError{QStringLiteral("inflater unavailable")};
            }
            inflating = true;
        }
        bool ended = false;
        while (!ended) {
            const int read = unzReadCurrentFile(file, input.data(), kChunk);
            if (read < 0) {
                throw InflateError{QStringLiteral("read error %1").arg(read)};
            }
            if (!inflating) {
                // A stored entry ends when no bytes are left. Deflate data marks its own end, so
                // running out of input before that mark is an error.
                if (read == 0) {
                    break;
                }
                sink.write(input.data(), read);
                continue;
            }
            if (read == 0) {
                throw InflateError{QStringLiteral("compressed data ends early")};
            }
            stream.next_in = reinterpret_cast<Bytef*>(input.data());
            stream.avail_in = uInt(read);
            // A full output buffer may mean that more is waiting, so inflate runs again before new
            // input is read. If nothing was waiting, it reports Z_BUF_ERROR with no output; that
            // is no fault, and the loop ends.
            do {
                stream.next_out = reinterpret_cast<Bytef*>(output.data());
                stream.avail_out = kChunk;
                const int status = inflate(&stream, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                    throw InflateError{QString::fromLatin1(stream.msg ? stream.msg : "bad data")};
                }
                // The sink refuses here, the moment the budget would be passed.
                sink.write(output.data(), kChunk - stream.avail_out);
                if (status == Z_STREAM_END) {
                    ended = true;
                    break;
                }
            } while (stream.avail_out == 0);
        }
    } catch (const OoxmlParseException&) {
        // Rethrown as it is, so the sink's tooLarge does not turn into notAZip.
        cleanUp();
        throw;
    } catch (const InflateError& error) {
        cleanUp();
        devLogAs<OoxmlPackage>(QStringLiteral("Inflate failed for ") + path + QStringLiteral(": ") +
                               error.reason);
        fail(OoxmlFailure::notAZip);
    }
    cleanUp();
    return sink.getBytes();
}

std::optional<QString> OoxmlPackage::partAsString(const QString& path) {
    const std::optional<QByteArray> bytes = partAsBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return QString::fromUtf8(*bytes);
}

// Null means the part is absent; XML that does not parse throws notAZip.
std::unique_ptr<pugi::xml_document> OoxmlPackage::partAsXml(const QString& path) {
    const std::optional<QString> text = partAsString(path);
    if (!text) {
        return nullptr;
    }
    // Going through QString replaces invalid sequences, so the parser gets well-formed UTF-8.
    // load_buffer copies its input, so the document may outlive this array.
    const QByteArray utf8 = text->toUtf8();
    auto document = std::make_unique<pugi::xml_document>();
    // Blank runs of text are content in these documents (a spaced word run).
    const pugi::xml_parse_result result =
        document->load_buffer(utf8.constData(), std::size_t(utf8.size()),
                              pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        fail(OoxmlFailure::notAZip);
    }
    return document;
}

// For parts the caller cannot do without: absence becomes missingPart instead of null.
std::unique_ptr<pugi::xml_document> OoxmlPackage::requireXml(const QString& path) {
    std::unique_ptr<pugi::xml_document> document = partAsXml(path);
    if (!document) {
        fail(OoxmlFailure::missingPart);
    }
    return document;
}

// Relationships sit in a "_rels" folder beside their source: "word/document.xml" has them in
// "word/_rels/document.xml.rels". A source without that part gives an empty table.
QHash<QString, OoxmlRelationship> OoxmlPackage::relationships(const QString& sourcePath) {
    const qsizetype slash = sourcePath.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : sourcePath.left(slash);
    const QString file = slash < 0 ? sourcePath : sourcePath.mid(slash + 1);
    const QString relsPath = dir.isEmpty()
                                 ? QStringLiteral("_rels/") + file + QStringLiteral(".rels")
                                 : dir + QStringLiteral("/_rels/") + file + QStringLiteral(".rels");
    QHash<QString, OoxmlRelationship> result;
    const std::unique_ptr<pugi::xml_document> document = partAsXml(relsPath);
    if (!document) {
        return result;
    }
    for (pugi::xml_node node = document->first_child(); node;) {
        if (node.type() == pugi::node_element && ooxmlLocalName(node.name()) == "Relationship") {
            const pugi::xml_attribute id = node.attribute("Id");
            const pugi::xml_attribute target = node.attribute("Target");
            if (id && target) {
                OoxmlRelationship relationship;
                // An absent TargetMode reads as an empty string and so counts as internal.
                relationship.isExternal =
                    std::string_view(node.attribute("TargetMode").value()) == "External";
                QString path = QString::fromUtf8(target.value());
                // Internal targets become part names for partAsBytes: from "word/document.xml",
                // "media/a.png" gives "word/media/a.png" and "/word/a.png" gives "word/a.png".
                // External ones stay as written.
                if (!relationship.isExternal) {
                    // Joined as text: "." and ".." stay, so the lookup is by that exact name.
                    if (path.startsWith(QLatin1Char('/'))) {
                        path.remove(0, 1);
                    } else if (!dir.isEmpty()) {
                        path = dir + QLatin1Char('/') + path;
                    }
                }
                relationship.target = path;
                // When an id occurs twice, the later entry replaces the earlier.
                result.insert(QString::fromUtf8(id.value()), relationship);
            }
        }
        // Document order over every depth.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until an ancestor has a next sibling; above the document node the parent is null,
        // which ends the outer loop.
        while (node && !node.next_sibling()) {
            node = node.parent();
        }
        if (node) {
            node = node.next_sibling();
        }
    }
    return result;
}
