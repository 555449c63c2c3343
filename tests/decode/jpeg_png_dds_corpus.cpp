/*
 * Implements RunCorpus. It loads Pillow's readings from expected.tsv and runs one reader over
 * every corpus file whose lower-cased extension is listed. Disagreements with Pillow go into two
 * sorted lists. Each accepted record is checked whole by CheckRecord, and when Pillow also read
 * the file, its rectangle must match Pillow's size.
 */
#include "tests/decode/jpeg_png_dds_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/decode/record_check.h"

namespace {

// Pillow's verdict for one file; the sizes are 0 unless ok is true.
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
        // Rows with fewer than 5 fields are skipped, and sizes are parsed only for ok rows.
        if (fields.size() < 5) continue;
        bool ok = fields[1] == "ok";
        readings[fields[0]] = {ok, ok ? std::stoi(fields[2]) : 0, ok ? std::stoi(fields[3]) : 0, fields[4]};
    }
    return readings;
}

}  // namespace

CorpusRun RunCorpus(std::initializer_list<const char*> extensions, ImageReader reader,
                    const std::set<std::string>& ignoredPillowModes) {
    CorpusRun run;
    std::filesystem::path root = VELMORA_TESTDATA_DIR;
    // Without the TSV, files stays 0, which callers take as a missing corpus.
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
        // Calls the chosen reader through the member-function pointer.
        HRESULT hr = (image.*reader)(file.data(), (UINT)file.size());
        auto known = pillow.find(name);
        bool pillowOk = known != pillow.end() && known->second.ok;
        // A negative HRESULT is a failure.
        if (hr < 0) {
            // Refusals of files Pillow read in an ignored mode are not listed.
            if (pillowOk && !ignoredPillowModes.count(known->second.mode)) run.refusedButPillowReads.push_back(name);
            continue;
        }
        ++run.accepted;
        CheckRecord(&image, file, name);
        // Files Pillow refuses or has no row for are listed and skip the size check.
        if (!pillowOk) {
            run.acceptedButPillowRefuses.push_back(name);
            continue;
        }
        EXPECT_EQ(image.Rect.right, known->second.width) << name;
        EXPECT_EQ(image.Rect.bottom, known->second.height) << name;
    }
    // Sorting keeps failure reports in a stable order.
    std::sort(run.refusedButPillowReads.begin(), run.refusedButPillowReads.end());
    std::sort(run.acceptedButPillowRefuses.begin(), run.acceptedButPillowRefuses.end());
    return run;
}
