// Runs one reader over every corpus file of its kind and checks what it accepts
// against Pillow's reading in expected.tsv.
#pragma once

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "gfxlib/texture/decoded_image.h"

using ImageReader = HRESULT (DecodedImage::*)(const void*, UINT);

struct CorpusRun {
    int files = 0;  // 0 when the corpus is absent
    int accepted = 0;
    std::vector<std::string> refusedButPillowReads;  // outside the ignored Pillow modes
    std::vector<std::string> acceptedButPillowRefuses;
};

// Decodes every file with one of the extensions. Each accepted record must be
// whole: positive sizes, a pitch that covers a row, every level and face
// readable to its last byte, rectangles matching Pillow's sizes.
CorpusRun RunCorpus(std::initializer_list<const char*> extensions, ImageReader reader,
                    const std::set<std::string>& ignoredPillowModes = {});
