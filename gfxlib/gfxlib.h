// The graphics utility library: one header for all of it.
#pragma once

#include "gfxlib/common.h"
#include "gfxlib/pixel/color_rgba.h"
#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/pixel/surface_view.h"
#include "gfxlib/pixel/pixel_codec.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/texture/texture_fitting.h"
#include "gfxlib/text/sprite_drawer.h"
#include "gfxlib/texture/mapped_file.h"
#include "gfxlib/texture/texture_loader.h"
