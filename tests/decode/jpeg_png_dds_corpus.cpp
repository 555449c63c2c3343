#include "tests/decode/jpeg_png_dds_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

namespace {

struct PillowReading {
    bool ok;
    LONG width;
    LONG height;
    std::string mode;
};

std::map<std::string, PillowReading> LoadPillowReadings(const std::filesystem::path& root) {
    std::map<std::string, PillowReading> readings;
    std::ifstream tsv(root / "expected.tsv");
    std::string line;
    std::getline(tsv, line);  // header
    while (std::getline(tsv, line)) {
        std::vector<std::string> fields;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        if (fields.size() < 5) continue;
        bool ok = fields[1] == "ok";
        readings[fields[0]] = {ok, ok ? std::stoi(fields[2]) : 0, ok ? std::stoi(fields[3]) : 0, fields[4]};
    }
    return readings;
}

UINT BitsPerPixel(D3DFORMAT format) {
    switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8L8: return 16;
    case D3DFMT_DXT1: return 4;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return 8;
    default: return 8;  // D3DFMT_L8, D3DFMT_P8
    }
}

// Reads every byte of every level and face so that the sanitizer sees any
// pointer or pitch that reaches past its buffer.
void CheckRecord(const DecodedImage* record, const std::vector<BYTE>& file, const std::string& name) {
    for (const DecodedImage* face = record; face; face = face->NextFace) {
        for (const DecodedImage* level = face; level; level = level->NextLevel) {
            SCOPED_TRACE(name);
            ASSERT_EQ(level->Rect.left, 0);
            ASSERT_EQ(level->Rect.top, 0);
            ASSERT_GT(level->Rect.right, 0);
            ASSERT_GT(level->Rect.bottom, 0);
            ASSERT_NE(level->Pixels, nullptr);
            bool dxt = level->Format >= D3DFMT_DXT1 && level->Format <= D3DFMT_DXT5;
            uint64_t rows = dxt ? (level->Rect.bottom + 3) / 4 : level->Rect.bottom;
            uint64_t rowBytes = dxt ? (level->Rect.right + 3) / 4 * 2 * BitsPerPixel(level->Format)
                                    : ((uint64_t)level->Rect.right * BitsPerPixel(level->Format) + 7) / 8;
            ASSERT_GE(level->Pitch, rowBytes);
            uint64_t span = (rows - 1) * level->Pitch + rowBytes;
            if (!level->OwnsPixels) {
                ASSERT_GE(level->Pixels, file.data());
                ASSERT_LE(level->Pixels + span, file.data() + file.size());
            }
            unsigned sum = 0;
            for (uint64_t i = 0; i < span; ++i) sum += level->Pixels[i];
            if (level->Format == D3DFMT_P8) {
                ASSERT_NE(level->Palette, nullptr);
                for (int i = 0; i < 256; ++i) sum += level->Palette[i].peFlags;
            }
            (void)sum;
        }
    }
}

}  // namespace

CorpusRun RunCorpus(std::initializer_list<const char*> extensions, ImageReader reader,
                    const std::set<std::string>& ignoredPillowModes) {
    CorpusRun run;
    std::filesystem::path root = VELMORA_TESTDATA_DIR;
    if (!std::filesystem::exists(root / "expected.tsv")) return run;
    std::map<std::string, PillowReading> pillow = LoadPillowReadings(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
        if (!entry.is_regular_file() ||
            std::none_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; }))
            continue;
        std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<BYTE> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++run.files;

        DecodedImage image;
        HRESULT hr = (image.*reader)(file.data(), (UINT)file.size());
        auto known = pillow.find(name);
        bool pillowOk = known != pillow.end() && known->second.ok;
        if (hr < 0) {
            if (pillowOk && !ignoredPillowModes.count(known->second.mode)) run.refusedButPillowReads.push_back(name);
            continue;
        }
        ++run.accepted;
        CheckRecord(&image, file, name);
        if (!pillowOk) {
            run.acceptedButPillowRefuses.push_back(name);
            continue;
        }
        EXPECT_EQ(image.Rect.right, known->second.width) << name;
        EXPECT_EQ(image.Rect.bottom, known->second.height) << name;
    }
    std::sort(run.refusedButPillowReads.begin(), run.refusedButPillowReads.end());
    std::sort(run.acceptedButPillowRefuses.begin(), run.acceptedButPillowRefuses.end());
    return run;
}
