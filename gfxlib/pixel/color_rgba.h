// The intermediate value of every pixel conversion and filter.
#pragma once

struct ColorRGBA {
    float r;
    float g;
    float b;
    float a;
};
static_assert(sizeof(ColorRGBA) == 16, "ColorRGBA is four floats and nothing else");
