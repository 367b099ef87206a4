#pragma once
// SVG pictures to pixels, through SDL_image. The rasteriser costs about 60 ns per pixel on one
// core (a 1080 x 1920 table: 124 ms), so a large picture is rasterised in horizontal bands on
// several threads: each band is the same picture with its root viewBox narrowed to the band's
// rows. Inside the display only.

#include <SDL.h>

#include <glm/glm.hpp>
#include <string>

namespace platform::video {

// How many threads rasterising may use by default: as many as the processor has, up to 8.
int DefaultRasterThreads();

// The picture covering `size` at its own aspect (`ownSize`, from its root element), in
// `pixelFormat` (32 bits per pixel); nullptr, with SDL's error set, when it cannot be drawn.
// A picture asking for a coarser raster (SvgRasterScale) is drawn that much smaller and
// stretched smoothly to the same size.
// `threads`: how many may share the work (0: DefaultRasterThreads()).
SDL_Surface* RasteriseSvg(const std::string& svg, glm::vec2 ownSize, glm::ivec2 size,
                          Uint32 pixelFormat, int threads = 0);

}  // namespace platform::video
