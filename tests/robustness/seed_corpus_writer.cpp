// Writes the fuzzers' seed corpora from the test fixtures, laid out the way
// each target reads its input (fuzz/fuzz_*.cpp). Runs only when asked:
//   VELMORA_WRITE_SEEDS=fuzz/seeds ./build/tests/test_robustness --gtest_filter=SeedCorpus.*
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gfxlib/common.h"
#include "gfxlib/pixel/pixel_format.h"
#include "tests/robustness/format_fixtures.h"

namespace {

namespace fs = std::filesystem;

// Values in the order a target's FuzzInput takes them.
class SeedBytes {
public:
    // The value is written little-endian; for example, 0x11223344 becomes 44 33 22 11.
    SeedBytes& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_.push_back((BYTE)(v >> (8 * i)));
        return *this;
    }
    SeedBytes& I16(int16_t v) {
        bytes_.push_back((BYTE)v);
        // The cast to uint16_t before shifting means a negative value gives its two's-complement
        // high byte; for example, -10 is written as F6 FF.
        bytes_.push_back((BYTE)((uint16_t)v >> 8));
        return *this;
    }
    SeedBytes& Append(const std::vector<BYTE>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    SeedBytes& Text(const std::string& text) { return Append(std::vector<BYTE>(text.begin(), text.end())); }
    const std::vector<BYTE>& Vector() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

// A linear search of the format table. A missing format records a test failure and returns 0 so
// the remaining seeds are still written.
uint32_t FormatIndex(D3DFORMAT format) {
    for (uint32_t i = 0; i < PIXEL_FORMAT_COUNT; ++i)
        if (PixelFormatTable()[i].format == (DWORD)format) return i;
    ADD_FAILURE() << "format not in the table: " << format;
    return 0;
}

std::string FileName(std::string name) {
    // Casting to unsigned char keeps isalnum defined for bytes above 127. Every other character
    // becomes '_', so "bmp 1 bit" becomes "bmp_1_bit".
    for (char& c : name)
        if (!isalnum((unsigned char)c)) c = '_';
    return name;
}

void Write(const fs::path& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    // Each seed is expected to be smaller than 4096 bytes. The folder is created if it is missing,
    // and the file is written in binary mode.
    EXPECT_LT(bytes.size(), 4096u) << name;
    fs::create_directories(folder);
    std::ofstream out(folder / FileName(name), std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

// fuzz_reader's first byte picks the reader, in the order of its table.
uint32_t ReaderIndex(const std::string& fixtureName) {
    // rfind(prefix, 0) == 0 is a starts-with test. The index returned is the prefix's position in
    // this list, which must follow fuzz_reader's table.
    const char* prefixes[] = {"bmp", "ppm", "dds", "jpeg", "png", "tga", "bare dib"};
    for (uint32_t i = 0; i < 7; ++i)
        if (fixtureName.rfind(prefixes[i], 0) == 0) return i;
    ADD_FAILURE() << fixtureName;
    return 0;
}

// fuzz_load_texture: profile, width, height, levels, format, pool, filter,
// mip filter and colour key, then the file.
struct LoadRequest {
    uint32_t profile;
    uint32_t sizeChoice;  // 0 default, 1 zero, else 1 << sizeShift
    uint32_t sizeShift;
    int levels;           // -1 default
    int formatIndex;      // -1 unknown (from the file)
    uint32_t pool;
    DWORD filter;         // USE_DEFAULT or a filter word
    DWORD colorKey;       // 0: none
};

// Each optional value is preceded by a selector word: 1 means default, and 0 means the value
// follows. The size choice is written for both sides, with the shift only when the choice is 2 or
// more. An unknown format is written as PIXEL_FORMAT_COUNT, one past the table. The filter word is
// written twice, once for the filter and once for the mip filter.
std::vector<BYTE> LoadSeed(const LoadRequest& r, const std::vector<BYTE>& file) {
    SeedBytes s;
    s.U32(r.profile);
    for (int side = 0; side < 2; ++side) {
        s.U32(r.sizeChoice);
        if (r.sizeChoice >= 2) s.U32(r.sizeShift);
    }
    if (r.levels < 0) s.U32(1);
    else s.U32(0).U32((uint32_t)r.levels);
    s.U32(r.formatIndex < 0 ? PIXEL_FORMAT_COUNT : (uint32_t)r.formatIndex);
    s.U32(r.pool);
    for (int f = 0; f < 2; ++f) {
        if (r.filter == USE_DEFAULT) s.U32(1);
        else s.U32(0).U32(r.filter);
    }
    if (r.colorKey == 0) s.U32(1);
    else s.U32(0).U32(r.colorKey);
    return s.Append(file).Vector();
}

// fuzz_copy: formats, sizes, the whole destination, the whole source, a filter
// type with flags, a colour key, palettes and the source pixels.
struct CopyRequest {
    const char* name;
    D3DFORMAT dest, src;
    uint32_t destW, destH, srcW, srcH;
    uint32_t filterType;  // 1 to 5
    DWORD flags;          // FILTER_MIRROR / FILTER_DITHER bits
    DWORD colorKey;
    bool palettes;
};

std::vector<BYTE> CopySeed(const CopyRequest& r) {
    SeedBytes s;
    s.U32(FormatIndex(r.dest)).U32(FormatIndex(r.src));
    // Sizes are written minus one, so an 8-pixel side is written as 7.
    s.U32(r.destW - 1).U32(r.destH - 1).U32(r.srcW - 1).U32(r.srcH - 1);
    for (int i = 0; i < 4; ++i) s.U32(3);  // destination rectangle corners of 0 ...
    s.U32(0);                              // ... unused: the whole destination
    s.U32(0).U32(0).U32(r.srcW - 1).U32(r.srcH - 1);
    // A leading 1 comes first, then the filter type shifted to start at 0, then the flag bits.
    s.U32(1).U32(r.filterType - 1).U32(r.flags);
    // The colour key uses the same selector as LoadSeed: 0 followed by the key, or 1 alone for no
    // key.
    if (r.colorKey) s.U32(0).U32(r.colorKey);
    else s.U32(1);
    s.U32(r.palettes).U32(r.palettes);
    // The trailing bytes are 1024 plus four per source pixel, for example 1280 for 8x8. They
    // follow a fixed pattern, so every run writes the same seed.
    std::vector<BYTE> rest(1024 + r.srcW * r.srcH * 4);
    for (size_t i = 0; i < rest.size(); ++i) rest[i] = (BYTE)(i * 53 + (i >> 6) * 7);
    return s.Append(rest).Vector();
}

TEST(SeedCorpus, WritesEveryTargetsSeeds) {
    const char* root = std::getenv("VELMORA_WRITE_SEEDS");
    // Without the variable the test is skipped, so ordinary test runs write no files.
    if (!root) GTEST_SKIP() << "set VELMORA_WRITE_SEEDS to the seed folder to write it";
    fs::path seeds = root;
    std::vector<FormatFixture> fixtures = AllFormatFixtures();

    for (const FormatFixture& f : fixtures) {
        Write(seeds / "fuzz_decode", f.name, f.bytes);
        // Each fixture goes into two folders: unchanged for fuzz_decode, and with one leading
        // reader byte for fuzz_reader.
        Write(seeds / "fuzz_reader", f.name, SeedBytes().Append({(BYTE)ReaderIndex(f.name)}).Append(f.bytes).Vector());
    }

    const LoadRequest requests[] = {
        {0, 0, 0, -1, -1, 1, USE_DEFAULT, 0},
        {1, 2, 5, 3, (int)FormatIndex(D3DFMT_DXT1), 1, FILTER_TRIANGLE | FILTER_DITHER, 0xFF000000u},
        {2, 2, 3, 0, (int)FormatIndex(D3DFMT_A4R4G4B4), 2, FILTER_LINEAR | FILTER_MIRROR, 0},
        {3, 0, 0, -1, (int)FormatIndex(D3DFMT_P8), 0, FILTER_BOX, 0xFFFFFFFFu},
    };
    int i = 0;
    // Only the chosen fixtures get a load seed. `i` cycles through the four requests in fixture
    // order, so adding or reordering fixtures changes which request each file gets.
    for (const FormatFixture& f : fixtures)
        if (f.name.find("8 bits") != std::string::npos || f.name.find("rle") != std::string::npos ||
            f.name.find("dds") == 0 || f.name.find("palette") != std::string::npos || f.name == "jpeg grey" ||
            f.name == "ppm p6")
            Write(seeds / "fuzz_load_texture", f.name, LoadSeed(requests[i++ % 4], f.bytes));

    const CopyRequest copies[] = {
        {"argb from rgb", D3DFMT_A8R8G8B8, D3DFMT_R8G8B8, 8, 8, 8, 8, 1, 0, 0, false},
        {"dxt1 from argb box", D3DFMT_DXT1, D3DFMT_A8R8G8B8, 16, 16, 16, 16, 5, 0, 0xFF000000u, false},
        {"565 from dxt5 linear dither", D3DFMT_R5G6B5, D3DFMT_DXT5, 7, 5, 8, 8, 3, FILTER_DITHER, 0, false},
        {"p8 from p8 point", D3DFMT_P8, D3DFMT_P8, 12, 4, 6, 9, 2, 0, 0, true},
        {"uyvy from xrgb triangle", D3DFMT_UYVY, D3DFMT_X8R8G8B8, 10, 6, 13, 9, 4, 0, 0, false},
        {"a8l8 from l8 colour key", D3DFMT_A8L8, D3DFMT_L8, 5, 5, 5, 5, 1, 0, 0xFF404040u, false},
        {"q8w8v8u8 from v8u8 mirror", D3DFMT_Q8W8V8U8, D3DFMT_V8U8, 9, 3, 4, 7, 3, FILTER_MIRROR, 0, false},
        {"x1r5g5b5 from a4r4g4b4 box", D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, 3, 3, 17, 11, 5, FILTER_DITHER, 0, false},
        {"dxt3 from yuy2 triangle", D3DFMT_DXT3, D3DFMT_YUY2, 9, 9, 6, 4, 4, FILTER_MIRROR_U, 0, false},
    };
    for (const CopyRequest& c : copies) Write(seeds / "fuzz_copy", c.name, CopySeed(c));

    // fuzz_dxt: one block's bytes that are also the first of 16 colours.
    struct Colours {
        const char* name;
        DWORD first, step;
    };
    const Colours blocks[] = {{"gradient", 0x10204080u, 0x0F070503u},
                              {"single colour", 0xFF336699u, 0},
                              {"alpha ramp", 0x00808080u, 0x11000000u},
                              {"two colours", 0xFFFF0000u, 0x00FF00FFu}};
    for (const Colours& b : blocks) {
        SeedBytes s;
        // The row with step 0x00FF00FF alternates its first colour with 0x8000FF00; the other rows
        // add k * step, wrapping in 32 bits. Sixteen words make 64 bytes.
        for (DWORD k = 0; k < 16; ++k) s.U32(b.step == 0x00FF00FFu ? (k % 2 ? 0x8000FF00u : b.first) : b.first + k * b.step);
        Write(seeds / "fuzz_dxt", b.name, s.Vector());
    }

    // fuzz_drawtext: flags, rectangle, background mode, counted text.
    struct Text {
        const char* name;
        UINT flags;
        int16_t left, top, right, bottom;
        const char* text;
    };
    const Text texts[] = {
        {"plain", 0, 0, 0, 96, 48, "Hola mundo"},
        {"lines and tabs", DT_EXPANDTABS | DT_WORDBREAK, 2, 2, 90, 46, "uno\ndos\tcinco\r\nseis"},
        {"centred wrap", DT_WORDBREAK | DT_CENTER, -10, -5, 60, 70, "a long word sequence that wraps"},
        {"calc rect", DT_CALCRECT | DT_WORDBREAK, 0, 0, 30, 0, "Configuraci\xF3n &grande"},
        {"single line outside", DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOCLIP, -200, 30, 40, 300, "fuera"},
        {"prefixes", DT_BOTTOM | DT_SINGLELINE, 0, 0, 96, 48, "&&a&b&"},
    };
    for (const Text& t : texts) {
        SeedBytes s;
        // Each corner is written as a 16-bit value, and the text bytes follow with no terminating
        // zero.
        s.U32(t.flags).I16(t.left).I16(t.top).I16(t.right).I16(t.bottom).U32(1).U32(1).Text(t.text);
        Write(seeds / "fuzz_drawtext", t.name, s.Vector());
    }
}

}  // namespace
