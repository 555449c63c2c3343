// One small valid file of each image format and variant, built in code.
#pragma once

#include <string>
#include <vector>

#include "tests/decode/bmp_fixtures.h"
#include "tests/decode/dds_fixtures.h"
#include "tests/decode/jpeg_fixtures.h"
#include "tests/decode/png_fixtures.h"
#include "tests/decode/tga_fixtures.h"

// `name` also selects the reader in the seed writer by its prefix, and `bytes` is the complete
// file.
struct FormatFixture {
    std::string name;
    std::vector<BYTE> bytes;
    D3DFORMAT format;  // what the whole file decodes to
};

inline std::vector<BYTE> Bytes(const FixtureBytes& f) { return f.Vector(); }

// Byte i is the low byte of start + 37 * i; the default start gives 1, 38, 75 and so on.
inline FixtureBytes Counting(size_t count, uint32_t start = 1) {
    FixtureBytes b;
    for (size_t i = 0; i < count; ++i) b.U8((uint32_t)(start + 37 * i));
    return b;
}

// Bottom-up 9-pixel rows pad to 4 bytes. At 1, 4, 8, 16, 24 and 32 bits a row is 2, 5, 9, 18, 27
// and 36 bytes, padded to 4, 8, 12, 20, 28 and 36. Three rows therefore give the 12, 24, 36, 60,
// 84 and 108 bytes used below.
inline std::vector<FormatFixture> BmpFixtures() {
    // Width 9, height 3 bottom-up unless said otherwise; rows padded to 4 bytes.
    FixtureBytes rle8;
    rle8.Bytes({3, 0xAA, 0, 3, 1, 2, 3, 0, 0, 0})     // run, absolute run padded, end of line
        .Bytes({0, 2, 1, 1, 2, 0xBB, 0, 0})           // delta one up, run, end of line
        .Bytes({9, 0xCC, 0, 1});                       // run, end of bitmap
    FixtureBytes rle4;
    rle4.Bytes({4, 0x12, 0, 3, 0x34, 0x50, 0, 0})      // run, absolute run of 3 nibbles, end of line
        .Bytes({0, 2, 2, 0, 5, 0x67, 0, 0})           // delta, run, end of line
        .Bytes({9, 0x89, 0, 1});
    // 3 pixels of 16 bits make 6 bytes, padded to 8, so two rows take 16 bytes.
    FixtureBytes bitfields = InfoHeader(3, 2, 16, 3, 0, 108, {0xF800, 0x7E0, 0x1F, 0});
    bitfields.Append(Counting(16));
    // 5 pixels of 8 bits pad to 8 bytes, so three rows take 24 bytes, followed by a 20-entry
    // colour table.
    FixtureBytes dib = InfoHeader(5, 3, 8, 0, 20);
    dib.Append(ColourTable(20)).Append(Counting(24));
    return {
        {"bmp 1 bit", Bytes(BmpFile(InfoHeader(9, 3, 1, 0).Append(ColourTable(2)).Append(Counting(12)))), D3DFMT_P8},
        {"bmp 4 bits", Bytes(BmpFile(InfoHeader(9, 3, 4, 0).Append(ColourTable(16)).Append(Counting(24)))),
         D3DFMT_P8},
        {"bmp 8 bits", Bytes(BmpFile(InfoHeader(9, 3, 8, 0).Append(ColourTable(256)).Append(Counting(36)))),
         D3DFMT_P8},
        {"bmp 16 bits", Bytes(BmpFile(InfoHeader(9, 3, 16, 0).Append(Counting(60)))), D3DFMT_X1R5G5B5},
        {"bmp 24 bits", Bytes(BmpFile(InfoHeader(9, 3, 24, 0).Append(Counting(84)))), D3DFMT_R8G8B8},
        {"bmp 32 bits top-down", Bytes(BmpFile(InfoHeader(9, -3, 32, 0).Append(Counting(108)))),
         D3DFMT_X8R8G8B8},
        {"bmp rle8", Bytes(BmpFile(InfoHeader(9, 3, 8, 1, 4).Append(ColourTable(4)).Append(rle8))), D3DFMT_P8},
        {"bmp rle4", Bytes(BmpFile(InfoHeader(9, 3, 4, 2, 16).Append(ColourTable(16)).Append(rle4))), D3DFMT_P8},
        {"bmp bitfields 5-6-5", Bytes(BmpFile(bitfields)), D3DFMT_R5G6B5},
        {"bare dib 8 bits", Bytes(dib), D3DFMT_P8},
    };
}

inline std::vector<FormatFixture> TgaFixtures() {
    // The header is taken by value, so appending the body does not change the caller's header.
    auto tga = [](FixtureBytes header, const FixtureBytes& body) { return Bytes(header.Append(body)); };
    FixtureBytes mapped;  // ID "abc", four 24-bit map entries, 3x2 indices
    // Counting(12) supplies the four 3-byte map entries, and the last six bytes are the 3x2
    // indices.
    mapped.Text("abc").Append(Counting(12)).Bytes({0, 1, 2, 3, 2, 1});
    FixtureBytes mappedRle;  // two 16-bit entries at index 10, 4x2 top-down
    mappedRle.Bytes({0xFF, 0x7F, 0x00, 0x80}).Bytes({0x83, 10, 0x03, 10, 11, 10, 11});
    FixtureBytes trueRle24;  // 3x2, right to left
    trueRle24.Bytes({0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9, 0x80, 10, 11, 12});
    FixtureBytes trueRle32;  // 2x2
    trueRle32.Bytes({0x81, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12});
    FixtureBytes greyRle;  // 4x2
    greyRle.Bytes({0x83, 0x40, 0x01, 1, 2, 0x81, 3});
    return {
        {"tga colour-mapped", tga(TgaHeader(1, 3, 2, 8, 0, 1, 24, 4, 0, 3), mapped), D3DFMT_P8},
        {"tga colour-mapped rle", tga(TgaHeader(9, 4, 2, 8, 0x20, 1, 16, 2, 10), mappedRle), D3DFMT_P8},
        {"tga 16 bits", tga(TgaHeader(2, 3, 2, 16), Counting(12)), D3DFMT_A1R5G5B5},
        {"tga 24 bits rle right to left", tga(TgaHeader(10, 3, 2, 24, 0x10), trueRle24), D3DFMT_R8G8B8},
        {"tga 24 bits", tga(TgaHeader(2, 3, 2, 24), Counting(18)), D3DFMT_R8G8B8},
        {"tga 32 bits top-down", tga(TgaHeader(2, 2, 2, 32, 0x20), Counting(16)), D3DFMT_A8R8G8B8},
        {"tga 32 bits rle", tga(TgaHeader(10, 2, 2, 32), trueRle32), D3DFMT_A8R8G8B8},
        {"tga grey", tga(TgaHeader(3, 4, 3, 8), Counting(12)), D3DFMT_L8},
        {"tga grey rle", tga(TgaHeader(11, 4, 2, 8), greyRle), D3DFMT_L8},
    };
}

inline std::vector<FormatFixture> PpmFixtures() {
    FixtureBytes p6;
    // The P6 body is 3 × 2 pixels of 3 bytes, which is 18 bytes.
    p6.Text("P6\n3 2\n255\n").Append(Counting(18));
    FixtureBytes p3;
    // The P3 body has comments in its header and between samples, and a maximum value of 15.
    p3.Text("P3\n# two rows\n3 2\n15\n0 1 2  3 4 5  6 7 8\n9 10 11 # more\n12 13 14  15 0 15\n");
    return {{"ppm p3", Bytes(p3), D3DFMT_X8R8G8B8}, {"ppm p6", Bytes(p6), D3DFMT_X8R8G8B8}};
}

inline std::vector<FormatFixture> DdsFixtures() {
    // The data size 32 + 8 is the 4x2 level at 4 bytes per pixel plus a 2x1 second level.
    DdsHeader argb = Header(4, 2, 2);
    argb.flags = 0x41;
    argb.alphaMask = 0xFF000000;
    DdsHeader cube = Header(4, 4, 3, D3DFMT_DXT1);
    cube.caps2 = 0x200 | 0xFC00;
    return {
        {"dds dxt1", MakeDds(Header(8, 8, 0, D3DFMT_DXT1), 32), D3DFMT_DXT1},
        {"dds dxt5 with mips", MakeDds(Header(16, 8, 5, D3DFMT_DXT5), 128 + 32 + 16 + 16 + 16), D3DFMT_DXT5},
        {"dds a8r8g8b8 with mips", MakeDds(argb, 32 + 8), D3DFMT_A8R8G8B8},
        {"dds dxt1 cube map", MakeDds(cube, 6 * (8 + 8 + 8)), D3DFMT_DXT1},
    };
}

inline std::vector<FormatFixture> JpegFixtures() {
    return {
        {"jpeg baseline colour", EncodeJpeg({24, 16, JCS_RGB, false}), D3DFMT_X8R8G8B8},
        {"jpeg grey", EncodeJpeg({20, 12, JCS_GRAYSCALE, false}), D3DFMT_L8},
        {"jpeg progressive", EncodeJpeg({24, 16, JCS_RGB, true}), D3DFMT_X8R8G8B8},
    };
}

inline std::vector<BYTE> Ramp(size_t count) {
    std::vector<BYTE> bytes(count);
    // Each byte is the low byte of i * 29 + 3.
    for (size_t i = 0; i < count; ++i) bytes[i] = (BYTE)(i * 29 + 3);
    return bytes;
}

inline std::vector<FormatFixture> PngFixtures() {
    // Row data sizes: grey 7 × 5 = 35, RGB 6 × 4 × 3 = 72, 16-bit RGBA 3 × 3 × 8 = 72, and
    // interlaced 9 × 9 × 3 = 243.
    PngSpec grey{7, 5, 8, PNG_COLOR_TYPE_GRAY, Ramp(35)};
    PngSpec rgb{6, 4, 8, PNG_COLOR_TYPE_RGB, Ramp(72)};
    PngSpec palette{8, 3, 4, PNG_COLOR_TYPE_PALETTE, Ramp(12), {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, {0, 128}};
    // At 4 bits per index, 8 pixels are 4 bytes per row, 12 bytes for three rows. Masking with
    // 0x33 keeps both nibbles in 0 to 3, matching the four palette entries.
    for (BYTE& b : palette.rows) b &= 0x33;  // indices 0 to 3
    PngSpec rgba16{3, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, Ramp(72)};
    PngSpec interlaced{9, 9, 8, PNG_COLOR_TYPE_RGB, Ramp(243)};
    interlaced.interlaced = true;
    return {
        {"png grey", EncodePng(grey), D3DFMT_L8},
        {"png rgb", EncodePng(rgb), D3DFMT_X8R8G8B8},
        {"png palette with tRNS", EncodePng(palette), D3DFMT_P8},
        {"png rgba 16 bits", EncodePng(rgba16), D3DFMT_A8R8G8B8},
        {"png interlaced", EncodePng(interlaced), D3DFMT_X8R8G8B8},
    };
}

// All of them.
inline std::vector<FormatFixture> AllFormatFixtures() {
    std::vector<FormatFixture> all;
    // The order (BMP, TGA, PPM, DDS, JPEG, PNG) fixes the order in which the seed writer hands out
    // its load requests.
    for (auto list : {BmpFixtures(), TgaFixtures(), PpmFixtures(), DdsFixtures(), JpegFixtures(), PngFixtures()})
        all.insert(all.end(), list.begin(), list.end());
    return all;
}
