#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

// Why a DOCX or XLSX package cannot be read.
enum class OoxmlFailure {
    // The input, a part or the parts read together pass a limit.
    tooLarge,
    // A compound file: the container of password-protected (and legacy binary) Office files.
    encrypted,
    // Not a readable ZIP archive, a part packed in a way we do not read, or not XML.
    notAZip,
    // A part or element a reader needs is absent.
    missingPart,
};

const char* ooxmlFailureName(OoxmlFailure failure);

class OoxmlParseException : public std::exception {
public:
    explicit OoxmlParseException(OoxmlFailure failure);

    OoxmlFailure failure() const { return failure_; }
    // "OoxmlParseException(tooLarge)"
    const char* what() const noexcept override { return text_.c_str(); }

private:
    OoxmlFailure failure_;
    std::string text_;
};

struct OoxmlRelationship {
    // Inside the package: the target part's path; external: as written (usually a URL).
    QString target;
    bool isExternal = false;

    bool operator==(const OoxmlRelationship&) const = default;
};

// Where inflated bytes go: throws tooLarge the moment a write would pass `cap`, whatever the
// archive declared.
class CappedOutputStream {
public:
    explicit CappedOutputStream(qint64 cap);

    void writeByte(char byte);
    void write(const char* data, qint64 length);
    // Back references of an inflater: `length` bytes from `start` of what was written.
    QByteArray range(qint64 start, qint64 length) const;
    qint64 length() const { return length_; }
    qint64 capacity() const { return buffer_.size(); }
    // The written bytes (the buffer itself when it is exactly full).
    QByteArray getBytes() const;

private:
    void ensureRoom(qint64 n);

    qint64 cap_;
    QByteArray buffer_;
    qint64 length_ = 0;
};

// An Office Open XML package (a ZIP archive of XML parts and media) opened from memory, for
// the DOCX and spreadsheet readers. Parts are found by their exact entry name (a name is
// never a path on disk) and inflated under one budget for the whole package. Made and used
// on one worker thread; widget-free.
class OoxmlPackage {
public:
    static constexpr char logName[] = "OoxmlPackage";
    // An input of exactly this size is still read.
    static constexpr qint64 maxInputBytes = 20971520;
    // All parts read from one package together, once unpacked.
    static constexpr qint64 maxUnpackedBytes = 104857600;

    // Throws OoxmlParseException.
    static OoxmlPackage open(const QByteArray& bytes);

    OoxmlPackage(OoxmlPackage&&) noexcept;
    OoxmlPackage& operator=(OoxmlPackage&&) noexcept;
    ~OoxmlPackage();

    // None when the archive has no entry of exactly that name; throws tooLarge or notAZip.
    // A part read again comes from the cache and counts once.
    std::optional<QByteArray> partAsBytes(const QString& path);
    // UTF-8, malformed sequences replaced.
    std::optional<QString> partAsString(const QString& path);
    // Null when absent; throws notAZip for text that is not well-formed XML.
    std::unique_ptr<pugi::xml_document> partAsXml(const QString& path);
    // As partAsXml, but an absent part throws missingPart.
    std::unique_ptr<pugi::xml_document> requireXml(const QString& path);
    // By relationship id, for the part at `sourcePath`; empty without a relationships part.
    QHash<QString, OoxmlRelationship> relationships(const QString& sourcePath);

    // The bytes of all parts handed out so far.
    qint64 unpackedBytes() const { return unpackedBytes_; }

private:
    struct Archive;
    explicit OoxmlPackage(std::unique_ptr<Archive> archive);

    QByteArray unpack(const QString& path, qint64 remaining);

    std::unique_ptr<Archive> archive_;
    QHash<QString, QByteArray> partCache_;
    qint64 unpackedBytes_ = 0;
};

// The local part of an element or attribute name ("w:p" → "p"): how the readers match names
// whatever their prefix.
std::string_view ooxmlLocalName(std::string_view qualifiedName);
