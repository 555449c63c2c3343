// The graphics utility library: one header for all of it.
#pragma once

#include "gfxlib/common.h"
#include "gfxlib/pixel/color_rgba.h"
#include "gfxlib/pixel/pixel_format.h"
#include "gfxlib/pixel/surface_view.h"
#include "gfxlib/pixel/pixel_codec.h"
#include "gfxlib/pixel/row_codecs.h"
#include "gfxlib/pixel/palette_codecs.h"
#include "gfxlib/pixel/yuv_codec.h"
#include "gfxlib/pixel/dxt_codec.h"
#include "gfxlib/pixel/dxt_block.h"
#include "gfxlib/pixel/surface_copy.h"
#include "gfxlib/pixel/mip_chain.h"
#include "gfxlib/texture/decoded_image.h"
#include "gfxlib/math/matrix_math.h"
