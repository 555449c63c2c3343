// Every image of the shared corpus goes through Decode; where the reference
// decode (expected.tsv) is exact for a format, our pixels must hash the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfxlib/texture/decoded_image.h"
#include "tests/decode/rgba_sha256.h"

namespace fs = std::filesystem;

namespace {

// One row of expected.tsv. Width and height stay 0 unless the verdict is "ok"; sha256 is compared
// against the hash of our RGBA8 pixels.
struct Reference {
    std::string verdict;
    UINT width = 0, height = 0;
    std::string mode, sha256, format;
};

// Reference formats whose reading in RGBA8 is exact for our decode as well.
const std::set<std::string> kComparedFormats = {"BMP", "DIB", "TGA", "PPM"};

// A file where the reference's reading and ours differ. When sameAs is set, our pixels must hash
// like that other file's reference instead of this file's own.
struct KnownDifference {
    const char* path;
    const char* reason;
    const char* sameAs;  // a file whose reference picture ours must equal instead, or null
};

// Reasons shared by several entries. The test reads only path and sameAs; the reasons say why each
// entry is there.
constexpr const char* REFUSED_CORE_HEADER = "12- or 16-byte (OS/2) information headers are not read";
constexpr const char* REFUSED_SHORT_BITFIELDS = "bit fields need a header of 108 bytes or more";
constexpr const char* REFUSED_MASKS = "bit-field masks that no Direct3D format matches";
constexpr const char* REFUSED_NOT_PIXMAP = "portable bitmaps and greymaps are not read, only P3 and P6";
constexpr const char* REFUSED_GREY_ALPHA = "16-bit grey (grey with alpha) TGA pictures are not read";
constexpr const char* REFERENCE_RLE = "the reference misreads RLE deltas and odd RLE4 absolute runs";

// Files the reference reads differently from us, each for a stated reason.
const KnownDifference kKnownDifferences[] = {
    {"bmpsuite-dib/pal4rle.dib", REFERENCE_RLE, "bmpsuite-dib/pal4.dib"},
    {"bmpsuite-dib/pal8os2.dib", REFUSED_CORE_HEADER, nullptr},
    {"bmpsuite-dib/rgb16-565.dib", REFUSED_SHORT_BITFIELDS, nullptr},
    {"bmpsuite/b/badfilesize.bmp", "the file-size field is larger than the file", nullptr},
    {"bmpsuite/b/badplanes.bmp", "planes is not 1", nullptr},
    {"bmpsuite/b/badrle.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/b/badrle4.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/b/badrle4bis.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/b/badrle4ter.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/b/badrlebis.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/b/badrleter.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/b/pal8badindex.bmp", "indices beyond the colour table are opaque white here, black there", nullptr},
    {"bmpsuite/b/rletopdown.bmp", "top-down run-length bitmaps are refused", nullptr},
    {"bmpsuite/g/pal4rle.bmp", REFERENCE_RLE, "bmpsuite/g/pal4.bmp"},
    {"bmpsuite/g/pal8os2.bmp", REFUSED_CORE_HEADER, nullptr},
    {"bmpsuite/g/rgb16-565.bmp", REFUSED_SHORT_BITFIELDS, nullptr},
    {"bmpsuite/g/rgb16-565pal.bmp", REFUSED_SHORT_BITFIELDS, nullptr},
    {"bmpsuite/g/rgb16bfdef.bmp", REFUSED_SHORT_BITFIELDS, nullptr},
    {"bmpsuite/g/rgb32bfdef.bmp", REFUSED_SHORT_BITFIELDS, nullptr},
    {"bmpsuite/q/pal4rlecut.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/q/pal4rletrns.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/q/pal8offs.bmp", "the pixels are found after the colour table, not at bfOffBits", nullptr},
    {"bmpsuite/q/pal8os2-hs.bmp", REFUSED_CORE_HEADER, nullptr},
    {"bmpsuite/q/pal8os2-sz.bmp", REFUSED_CORE_HEADER, nullptr},
    {"bmpsuite/q/pal8os2sp.bmp", REFUSED_CORE_HEADER, nullptr},
    {"bmpsuite/q/pal8rlecut.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/q/pal8rletrns.bmp", REFERENCE_RLE, nullptr},
    {"bmpsuite/q/rgb32-xbgr.bmp", REFUSED_MASKS, nullptr},
    {"image-rs/bmp/images/Core_1_Bit.bmp", REFUSED_CORE_HEADER, nullptr},
    {"image-rs/bmp/images/Core_4_Bit.bmp", REFUSED_CORE_HEADER, nullptr},
    {"image-rs/bmp/images/Core_8_Bit.bmp", REFUSED_CORE_HEADER, nullptr},
    {"image-rs/tga/testsuite/b5-cmap.tga", "15-bit colour-map entries widen as v * 8 + v / 4, the reference's as v * 255 / 31",
     nullptr},
    {"image-rs/tga/testsuite/b5-unused-cmap.tga", "the reference applies the colour map of a true-colour picture",
     "image-rs/tga/testsuite/b5-noattrib.tga"},
    {"pillow/bmp/mmap_error.bmp", "the file is one byte shorter than its file-size field", nullptr},
    {"pillow/bmp/rgb32bf-abgr.bmp", REFUSED_MASKS, nullptr},
    {"pillow/bmp/rgb32bf-rgba.bmp", REFUSED_MASKS, nullptr},
    {"pillow/dib/clipboard.dib", REFUSED_SHORT_BITFIELDS, nullptr},
    {"pillow/pnm/16_bit_binary.pgm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/pnm/hopper_16bit.pgm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/pnm/hopper_16bit_plain.pgm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/pnm/hopper_1bit.pbm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/pnm/hopper_1bit_plain.pbm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/pnm/hopper_8bit.pgm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/pnm/hopper_8bit_plain.pgm", REFUSED_NOT_PIXMAP, nullptr},
    {"pillow/tga/common/200x32_la_bl_raw.tga", REFUSED_GREY_ALPHA, nullptr},
    {"pillow/tga/common/200x32_la_bl_rle.tga", REFUSED_GREY_ALPHA, nullptr},
    {"pillow/tga/common/200x32_la_tl_raw.tga", REFUSED_GREY_ALPHA, nullptr},
    {"pillow/tga/common/200x32_la_tl_rle.tga", REFUSED_GREY_ALPHA, nullptr},
    {"pillow/tga/la.tga", REFUSED_GREY_ALPHA, nullptr},
};

// Skips the header row and splits each row on tabs into path, verdict, width, height, mode, sha256
// and format. A missing file gives an empty map.
std::map<std::string, Reference> LoadReferences(const fs::path& file) {
    std::map<std::string, Reference> refs;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t')) cols.push_back(col);
        // getline drops a trailing empty field, so a row ending in a tab has one column fewer and
        // is skipped along with short or blank rows.
        if (cols.size() < 7) continue;
        Reference r;
        r.verdict = cols[1];
        // Sizes are parsed only for "ok" rows, so the size columns of other rows are never
        // converted.
        if (r.verdict == "ok") r.width = (UINT)std::stoul(cols[2]), r.height = (UINT)std::stoul(cols[3]);
        r.mode = cols[4], r.sha256 = cols[5], r.format = cols[6];
        // A later row for the same path replaces the earlier one.
        refs[cols[0]] = r;
    }
    return refs;
}

// Decides by extension alone, so the TSV and other non-image files are never decoded.
bool IsImageFile(const fs::path& path) {
    static const std::set<std::string> kExtensions = {".bmp", ".dib", ".bin", ".tga", ".dds", ".ppm",
                                                      ".pgm", ".pbm", ".pnm", ".jpg", ".jpeg", ".png"};
    std::string ext = path.extension().string();
    // The cast to unsigned char keeps tolower defined for bytes above 127, and lowering lets
    // ".BMP" match ".bmp".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    return kExtensions.count(ext) != 0;
}

// Linear search for an exact match; the path must be the root-relative generic form with forward
// slashes that the test builds.
const KnownDifference* FindKnownDifference(const std::string& path) {
    for (const KnownDifference& d : kKnownDifferences)
        if (path == d.path) return &d;
    return nullptr;
}

// The reference reads no alpha for these modes (BMP and TGA carry no
// transparency beside the pixels), so only colour can be compared.
bool ReferenceHasAlpha(const std::string& mode) { return mode != "1" && mode != "L" && mode != "P" && mode != "RGB"; }

// "" when ours agrees with the reference, else what differs.
std::string CompareWithReference(const std::vector<uint8_t>& file, const Reference& ref) {
    // A fresh record each call, so nothing from the safety decode carries over.
    DecodedImage image;
    ImageInfo info;
    const HRESULT hr = image.Decode(file.data(), (UINT)file.size(), &info);
    if (FAILED(hr)) return "refused";
    // The size is checked before hashing, since a different size could never give the same hash.
    if (info.Width != ref.width || info.Height != ref.height) return "size differs";
    std::vector<uint8_t> rgba;
    // The message carries the numeric D3DFORMAT so the failing format can be found in the report.
    if (!DecodedToRgba8(image, &rgba)) return "no exact RGBA8 reading of format " + std::to_string(image.Format);
    if (!ReferenceHasAlpha(ref.mode))
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    if (Sha256Hex(rgba) != ref.sha256) return "pixels differ (format " + std::to_string(image.Format) + ")";
    return "";
}

// Each corpus image gets one plain decode to show it neither crashes nor leaks, and comparable
// formats are then checked against the reference hashes. Known differences are enforced both ways.
TEST(DecodeCorpus, EveryFileDecodesSafelyAndExactFormatsMatchTheReference) {
    const fs::path root = VELMORA_TESTDATA_DIR;
    // A missing corpus skips the test instead of failing it.
    if (!fs::is_directory(root)) GTEST_SKIP() << "no test corpus at " << root;
    const std::map<std::string, Reference> refs = LoadReferences(root / "expected.tsv");

    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && IsImageFile(entry.path()))
            paths.push_back(fs::relative(entry.path(), root).generic_string());
    // Sorting makes the order of the report independent of directory iteration order.
    std::sort(paths.begin(), paths.end());
    // A corpus directory with no images is a failure, not a skip.
    ASSERT_FALSE(paths.empty());

    int compared = 0;
    std::vector<std::string> unexpected;
    for (const std::string& path : paths) {
        std::ifstream in(root / path, std::ios::binary);
        // An unreadable file yields an empty vector, which is still passed to Decode with size 0.
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        // Every file, whatever its kind, must decode or be refused without harm.
        {
            // The result is ignored; the inner scope destroys the record before the comparison
            // starts.
            DecodedImage image;
            image.Decode(file.data(), (UINT)file.size(), nullptr);
        }

        const auto ref = refs.find(path);
        // Only "ok" rows in a compared format go further, e.g. a PNG or a refused BMP gets just
        // the safety decode.
        if (ref == refs.end() || ref->second.verdict != "ok" || !kComparedFormats.count(ref->second.format)) continue;
        compared++;
        const KnownDifference* known = FindKnownDifference(path);
        // With a sibling, this file's own reference is ignored and any mismatch is reported under
        // the sibling's name.
        if (known && known->sameAs) {
            const auto sibling = refs.find(known->sameAs);
            // A sibling missing from the TSV stops the whole test, since the list itself is then
            // wrong.
            ASSERT_NE(sibling, refs.end()) << known->sameAs;
            const std::string difference = CompareWithReference(file, sibling->second);
            if (!difference.empty()) unexpected.push_back(path + ": " + difference + " from " + known->sameAs);
            continue;
        }
        const std::string difference = CompareWithReference(file, ref->second);
        // An unlisted file that disagrees is reported.
        if (!difference.empty() && !known) unexpected.push_back(path + ": " + difference);
        // A listed file that now agrees is reported too, so the list holds only real differences.
        if (difference.empty() && known) unexpected.push_back(path + ": agrees now, drop it from the known differences");
    }
    // Guards against a TSV whose paths match no file, which would compare nothing and pass.
    EXPECT_GT(compared, 0);
    std::string report;
    for (const std::string& line : unexpected) report += line + "\n";
    // Every mismatch goes into one report instead of the test stopping at the first.
    EXPECT_TRUE(unexpected.empty()) << unexpected.size() << " of " << compared << " compared files:\n" << report;
}

}  // namespace
