/*
 * Tests reading an Office package: opening a zip from bytes, fetching its parts as bytes, text or
 * XML, following relationships and keeping to size limits. Opening checks the input's size and
 * directory, while a damaged part fails when it is read and leaves the others readable. The
 * package keeps a running count of unpacked bytes that its parts share, so one large part can
 * leave too little for the next. Inputs come from fixture files, from zips built in memory and
 * from entries with false declared sizes, and failures are compared by their kind.
 */
#include "features/document/data/parsers/ooxml_package.h"

#include "dev_log_capture.h"
#include "zip_builder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Needs DOCUMENT_FIXTURES_DIR. A file that won't open is reported but the test goes on with empty
// bytes, so look for this message before trusting a later notAZip.
QByteArray fixture(const char* name) {
    QFile file(QDir(qEnvironmentVariable("DOCUMENT_FIXTURES_DIR"))
                   .filePath(QStringLiteral("ooxml/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The failure `run` ends with; fails the test when it ends without one.
std::optional<OoxmlFailure> failureOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const OoxmlParseException& exception) {
        return exception.failure();
    }
    // No failure compares unequal to any expected one, which is how the callers' EXPECT_EQ fails.
    // Exceptions of other types pass through to the test framework.
    return std::nullopt;
}

// The peak resident memory of the process, in bytes.
qint64 peakResidentBytes() {
    // Linux only; where this file does not exist the result is 0, and so is the difference of two
    // readings.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            // A line "VmHWM:  5124 kB" loses its six-character label, and the first field is
            // scaled from kB: 5124 × 1024 = 5246976 bytes.
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return 0;
}

TEST(OoxmlPackage, RefusesInputsThatAreNoPackage) {
    struct Case {
        const char* what;
        QByteArray bytes;
        OoxmlFailure failure;
    };
    // A zip of exactly the cap is read; one byte more is refused before its content is looked
    // at (compound-file padding would otherwise say "encrypted").
    QByteArray compoundAtCap = QByteArray::fromHex("d0cf11e0");
    // Four signature bytes plus this padding make exactly the cap.
    compoundAtCap.append(QByteArray(OoxmlPackage::maxInputBytes - 4, 'x'));
    QByteArray overCap = compoundAtCap + 'x';
    // Password-protected Office files are wrapped in a compound file, the same container old Word
    // files use. The signature alone cannot tell them apart, so both are reported as encrypted.
    const Case cases[] = {
        {"empty", QByteArray(), OoxmlFailure::notAZip},
        {"one byte", QByteArray("P"), OoxmlFailure::notAZip},
        {"plain text", QByteArray("hello, not a zip"), OoxmlFailure::notAZip},
        {"a compound file at the cap", compoundAtCap, OoxmlFailure::encrypted},
        {"one byte over the cap", overCap, OoxmlFailure::tooLarge},
        {"a legacy Word file", fixture("legacy.doc"), OoxmlFailure::encrypted},
        {"a truncated central directory", fixture("truncated_directory.zip"),
         OoxmlFailure::notAZip},
        {"no end record", fixture("cut_end.zip"), OoxmlFailure::notAZip},
        {"PK and nothing else", QByteArray("PK\x03\x04garbage"), OoxmlFailure::notAZip},
    };
    for (const Case& c : cases) {
        // One capture per case, so the count below covers this input alone.
        DevLogCapture log;
        EXPECT_EQ(failureOf([&] { OoxmlPackage::open(c.bytes); }), c.failure) << c.what;
        // A log line is expected for inputs that at least begin like a zip; it gives their size.
        if (c.failure == OoxmlFailure::notAZip && c.bytes.startsWith("PK")) {
            ASSERT_EQ(log.lines.size(), 1) << c.what;
            EXPECT_TRUE(log.lines[0].startsWith(
                QStringLiteral("OoxmlPackage: Zip decode failed for a %1-byte package")
                    .arg(c.bytes.size())))
                << log.lines[0].toStdString();
        }
    }
}

TEST(OoxmlPackage, AZipOfExactlyTheCapIsReadAndOneByteMoreIsNot) {
    const QByteArray empty = buildZip({{"filler.bin", QByteArray(), 0}});
    // A stored entry grows the zip by exactly its content, so the size of a zip with an empty
    // entry is the overhead to subtract.
    const qsizetype filler = OoxmlPackage::maxInputBytes - empty.size();
    const QByteArray atCap = buildZip({{"filler.bin", QByteArray(filler, 'a'), 0}});
    // Checks that arithmetic first; otherwise the boundary under test would not be the real one.
    ASSERT_EQ(atCap.size(), OoxmlPackage::maxInputBytes);
    OoxmlPackage package = OoxmlPackage::open(atCap);
    EXPECT_EQ(package.partAsBytes(QStringLiteral("filler.bin"))->size(), filler);
    const QByteArray overCap = buildZip({{"filler.bin", QByteArray(filler + 1, 'a'), 0}});
    EXPECT_EQ(failureOf([&] { OoxmlPackage::open(overCap); }), OoxmlFailure::tooLarge);
}

TEST(OoxmlPackage, ReadsDeflatedAndStoredPartsOnceAndCountsThemOnce) {
    OoxmlPackage package = OoxmlPackage::open(fixture("minimal.docx"));
    const std::optional<QByteArray> image =
        package.partAsBytes(QStringLiteral("word/media/image1.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, QByteArray("\x89PNG\r\n\x1a\nstored, not deflated\n"));
    const std::optional<QString> document =
        package.partAsString(QStringLiteral("word/document.xml"));
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->contains(QStringLiteral("Hello, package ")));
    const qint64 counted = package.unpackedBytes();
    // Counts unpacked sizes, with the text measured as UTF-8 because that is how it lies in the
    // package.
    EXPECT_EQ(counted, image->size() + document->toUtf8().size());
    EXPECT_EQ(package.partAsBytes(QStringLiteral("word/document.xml")), document->toUtf8());
    EXPECT_EQ(package.unpackedBytes(), counted) << "a part read twice counts once";

    const auto xml = package.requireXml(QStringLiteral("word/document.xml"));
    const pugi::xml_node text =
        xml->child("w:document").child("w:body").child("w:p").child("w:r").child("w:t");
    // The prefix is cut from the name: "w:t" gives "t".
    EXPECT_EQ(ooxmlLocalName(text.name()), "t");
    EXPECT_STREQ(text.child_value(), "Hello, package ") << "the blank at the end is kept";
}

TEST(OoxmlPackage, AnAbsentPartIsNoneUnlessRequired) {
    OoxmlPackage package = OoxmlPackage::open(fixture("minimal.docx"));
    EXPECT_FALSE(package.partAsBytes(QStringLiteral("word/styles.xml")).has_value());
    EXPECT_FALSE(package.partAsString(QStringLiteral("word/styles.xml")).has_value());
    EXPECT_EQ(package.partAsXml(QStringLiteral("word/styles.xml")), nullptr);
    // Absence becomes an exception in requireXml alone; the other readers return nothing, so
    // optional parts need no try block.
    EXPECT_EQ(failureOf([&] { package.requireXml(QStringLiteral("word/styles.xml")); }),
              OoxmlFailure::missingPart);
    EXPECT_FALSE(package.partAsBytes(QStringLiteral("WORD/document.xml")).has_value())
        << "names match exactly";
    // Asking for absent parts costs none of the budget.
    EXPECT_EQ(package.unpackedBytes(), 0);
}

TEST(OoxmlPackage, PartsThatCannotBeReadFailAsNotAZip) {
    struct Case {
        const char* fixture;
        std::function<void(OoxmlPackage&)> read;
        const char* logged; // the start of the log line, or none
    };
    const Case cases[] = {
        {"unknown_method.zip",
         [](OoxmlPackage& p) { p.partAsBytes(QStringLiteral("word/document.xml")); }, nullptr},
        {"corrupt_deflate.zip",
         [](OoxmlPackage& p) { p.partAsBytes(QStringLiteral("word/document.xml")); },
         "OoxmlPackage: Inflate failed for word/document.xml"},
        {"malformed.docx",
         [](OoxmlPackage& p) { p.partAsXml(QStringLiteral("word/document.xml")); }, nullptr},
    };
    for (const Case& c : cases) {
        // Opening succeeds for each of these: the directory is intact and the damage shows when
        // the part is read.
        OoxmlPackage package = OoxmlPackage::open(fixture(c.fixture));
        // Installed after opening, so the first captured line belongs to the read.
        DevLogCapture log;
        EXPECT_EQ(failureOf([&] { c.read(package); }), OoxmlFailure::notAZip) << c.fixture;
        if (c.logged) {
            ASSERT_FALSE(log.lines.isEmpty()) << c.fixture;
            EXPECT_TRUE(log.lines[0].startsWith(QString::fromLatin1(c.logged)))
                << log.lines[0].toStdString();
        }
        // The other parts still read.
        EXPECT_TRUE(package.partAsBytes(QStringLiteral("_rels/.rels")).has_value()) << c.fixture;
    }
    OoxmlPackage malformed = OoxmlPackage::open(fixture("malformed.docx"));
    // Bad XML matters to the XML reader alone; the bytes unpack normally.
    EXPECT_TRUE(malformed.partAsString(QStringLiteral("word/document.xml")).has_value())
        << "as text it reads";
}

TEST(OoxmlPackage, ADeclaredSizeIsNeverTrusted) {
    // The last field of the entries below is the size they declare. Method 8 is deflate and 0 is
    // stored, so both ways of reading meet a size that is too small.
    const QByteArray content(5000, 'z');
    // Declares 5 bytes: all 5000 come out.
    OoxmlPackage small = OoxmlPackage::open(
        buildZip({{"a.xml", content, 8, std::nullopt, 5}, {"b.xml", content, 0, std::nullopt, 5}}));
    EXPECT_EQ(small.partAsBytes(QStringLiteral("a.xml")), content);
    EXPECT_EQ(small.partAsBytes(QStringLiteral("b.xml")), content);
    // Declares more than the whole budget: refused before anything is inflated.
    OoxmlPackage big = OoxmlPackage::open(
        buildZip({{"a.xml", content, 8, std::nullopt, OoxmlPackage::maxUnpackedBytes + 1}}));
    EXPECT_EQ(failureOf([&] { big.partAsBytes(QStringLiteral("a.xml")); }), OoxmlFailure::tooLarge);
    EXPECT_EQ(big.unpackedBytes(), 0);
}

TEST(OoxmlPackage, AZipBombStopsAtTheBudgetWithBoundedMemory) {
    // A gibibyte of zeros in about a megabyte, declared as what it is and as a lie.
    const QByteArray zeros = deflatedZeros(1024);
    // At most 2 MiB for 1 GiB unpacked, a ratio of more than 500, so the input really is a bomb.
    ASSERT_LT(zeros.size(), 2 << 20);
    const quint32 gibibyte = 1u << 30;
    // The true size can be refused from the directory. With 1000 declared, the limit has to take
    // effect while the data is being inflated.
    for (const quint32 declared : {gibibyte, 1000u}) {
        OoxmlPackage package = OoxmlPackage::open(
            buildZip({{"xl/worksheets/sheet1.xml", QByteArray(), 8, zeros, declared, 0}}));
        // Read after the zip is built so that its own bytes are not charged to the read. The
        // figure is a high-water mark, so the difference is growth beyond the highest use so far.
        const qint64 before = peakResidentBytes();
        EXPECT_EQ(
            failureOf([&] { package.partAsBytes(QStringLiteral("xl/worksheets/sheet1.xml")); }),
            OoxmlFailure::tooLarge)
            << declared;
        // Never more than the budget and its last doubling, far below the gibibyte.
        EXPECT_LT(peakResidentBytes() - before, qint64(300) << 20) << declared;
        // A part that was broken off adds nothing to the count.
        EXPECT_EQ(package.unpackedBytes(), 0);
    }
}

TEST(OoxmlPackage, OnceTheBudgetIsSpentFurtherPartsAreRefused) {
    const QByteArray sixty = deflatedZeros(60);
    const QByteArray fifty = deflatedZeros(50);
    OoxmlPackage package = OoxmlPackage::open(buildZip({
        {"a.bin", QByteArray(), 8, sixty, 60u << 20, 0},
        {"b.bin", QByteArray(), 8, fifty, 50u << 20, 0},
        {"c.bin", QByteArray("tiny"), 0},
    }));
    EXPECT_EQ(package.partAsBytes(QStringLiteral("a.bin"))->size(), 60 << 20);
    // 50 MiB would take the total to 110, past the budget.
    EXPECT_EQ(failureOf([&] { package.partAsBytes(QStringLiteral("b.bin")); }),
              OoxmlFailure::tooLarge);
    // The refusal did not use up what was left, so a small part still fits. The total becomes 60
    // MiB plus these 4 bytes.
    EXPECT_EQ(package.partAsBytes(QStringLiteral("c.bin")), QByteArray("tiny"));
    EXPECT_EQ(package.unpackedBytes(), (60 << 20) + 4);
}

TEST(CappedOutputStream, RefusesTheWriteThatWouldPassItsCap) {
    CappedOutputStream sink(10);
    sink.write("12345678", 8);
    sink.writeByte('9');
    // Nine bytes are in and two more would make eleven, so the write is refused whole. The tenth
    // place stays free and takes the '0' below.
    EXPECT_EQ(failureOf([&] { sink.write("ab", 2); }), OoxmlFailure::tooLarge);
    sink.writeByte('0');
    EXPECT_EQ(sink.getBytes(), QByteArray("1234567890"));
    EXPECT_EQ(failureOf([&] { sink.writeByte('x'); }), OoxmlFailure::tooLarge);
    // Start and length: three bytes from index 2.
    EXPECT_EQ(sink.range(2, 3), QByteArray("345"));

    CappedOutputStream growing(200000);
    EXPECT_EQ(growing.capacity(), 65536);
    growing.write(QByteArray(70000, 'q').constData(), 70000);
    // 70000 bytes don't fit in 65536, so the buffer doubles. At 170000 the next doubling would
    // give 262144, which is cut to the cap of 200000.
    EXPECT_EQ(growing.capacity(), 131072);
    growing.write(QByteArray(100000, 'q').constData(), 100000);
    EXPECT_EQ(growing.capacity(), 200000) << "never beyond the cap";
}

TEST(OoxmlPackage, RelationshipsJoinTargetsAsTextAndNamesAreNeverPaths) {
    OoxmlPackage package = OoxmlPackage::open(fixture("traversal.zip"));
    const QHash<QString, OoxmlRelationship> relationships =
        package.relationships(QStringLiteral("word/document.xml"));
    struct Case {
        const char* id;
        const char* target;
        bool external;
    };
    // Targets are joined to the source part's folder, "word/", and ".." is left standing as text.
    // External ones stay as they are. The rIdLower target looks like a URL but is not marked
    // external, so it is joined like a file name.
    const Case cases[] = {
        {"rIdImage", "word/media/image1.png", false},
        {"rIdAbsolute", "word/media/image1.png", false},
        {"rIdUp", "word/../media/image1.png", false},
        {"rIdLink", "https://example.com/a?b=1", true},
        {"rIdLower", "word/https://example.com/c", false},
        {"rIdTwice", "word/media/second.png", false},
    };
    EXPECT_EQ(relationships.size(), std::size(cases)) << "entries without Id or Target are skipped";
    for (const Case& c : cases) {
        // An unknown id gives a default relationship, which then shows up as a target mismatch.
        const OoxmlRelationship found = relationships.value(QString::fromLatin1(c.id));
        EXPECT_EQ(found.target, QString::fromLatin1(c.target)) << c.id;
        EXPECT_EQ(found.isExternal, c.external) << c.id;
    }
    // "word/../media/image1.png" is looked up as written: the entry of that very name.
    EXPECT_EQ(package.partAsBytes(relationships.value(QStringLiteral("rIdUp")).target),
              QByteArray("the entry named with .."));
    // Read from the package's entry of that name; no file outside it is touched.
    EXPECT_EQ(package.partAsBytes(QStringLiteral("../outside.txt")),
              QByteArray("above the package"));
    // The first name would become "word/document.xml" if its dots were collapsed, and others would
    // if slashes were tidied. Nothing is normalised, so none of them finds a part.
    for (const char* name : {"media/../word/document.xml", "/word/document.xml", "../../etc/passwd",
                             "/etc/passwd", "word//document.xml", "word\\document.xml"}) {
        EXPECT_FALSE(package.partAsBytes(QString::fromLatin1(name)).has_value()) << name;
    }
}

TEST(OoxmlPackage, APartWithoutRelationshipsHasNone) {
    OoxmlPackage package = OoxmlPackage::open(fixture("minimal.docx"));
    EXPECT_TRUE(package.relationships(QStringLiteral("word/media/image1.png")).isEmpty());
    const auto top = package.relationships(QStringLiteral("[Content_Types].xml"));
    EXPECT_TRUE(top.isEmpty());
    // The package's own: "_rels/.rels" belongs to the part named "".
    const auto root = package.relationships(QString());
    ASSERT_EQ(root.size(), 1);
    // The empty part name has no folder, so the target is joined to nothing.
    EXPECT_EQ(root.value(QStringLiteral("rId1")).target, QStringLiteral("word/document.xml"));
    OoxmlPackage empty = OoxmlPackage::open(fixture("empty_rels.docx"));
    EXPECT_TRUE(empty.relationships(QStringLiteral("word/document.xml")).isEmpty());
}

TEST(OoxmlParseException, NamesItsFailure) {
    // The exception is a temporary, so its text is compared within the same statement while it
    // still exists.
    EXPECT_STREQ(OoxmlParseException(OoxmlFailure::tooLarge).what(),
                 "OoxmlParseException(tooLarge)");
    EXPECT_STREQ(OoxmlParseException(OoxmlFailure::missingPart).what(),
                 "OoxmlParseException(missingPart)");
}

} // namespace
