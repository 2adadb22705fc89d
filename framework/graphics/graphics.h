// The framework's graphics layer: everything visible is drawn here, onto 32-bit surfaces.
//
// It promises pixel-exact, non-antialiased primitives in the framework's sense (rectangles leave
// out their right and bottom edge, lines their end point, frames shrink their rectangle) and
// antialiased glyphs; colours as 32-bit TColor values with system colours in one classic light
// scheme; a canvas that is also the device context of the handle-based calls; bitmaps, PNG images,
// pictures and image lists; BMP and PNG codecs that reject malformed input with EInvalidGraphic;
// and named bitmaps embedded at build time. It leaves windows, input and presenting pixels to the
// back ends, and painting order and invalidation to the controls layer.
#pragma once

#include "framework/graphics/bitmap.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/device_context.h"
#include "framework/graphics/edges.h"
#include "framework/graphics/font.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/image_list.h"
#include "framework/graphics/pen_brush.h"
#include "framework/graphics/picture.h"
#include "framework/graphics/png_graphic.h"
#include "framework/graphics/resources.h"
#include "framework/graphics/surface.h"
#include "framework/graphics/text_render.h"
