// The picture of an `img` element and the size it is shown at.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engines/paint_surface.h"
#include "engines/reference/run_list.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {

// Pictures an engine has shown, by URL, so that laying the card out again
// does not copy them again. Runs share them.
using ImageStore = std::map<std::string, std::shared_ptr<const images::MonoBitmap>, std::less<>>;

// An image is shown at most this many twips wide or high (about 700 inches):
// larger sizes in a deck are taken as this one.
inline constexpr int kMaxImageExtent = 1 << 20;

// A `width` or `height` value in twips: a value containing "%" is that
// percentage of `display_extent` (twips), any other value its leading digits
// in pixels at `pixels_per_inch`.
int ImageExtent(std::string_view value, int display_extent, int pixels_per_inch);

// The picture of `img` from `localsrc`, else from `src`, resolved against
// `base` and fetched through the context's image cache, at its display size
// on `surface`; none when neither gives a picture.
std::optional<RunImage> LoadImage(wml::BrowserContext& context, const wml::DeckNode& img,
                                  std::optional<std::string_view> base, const PaintSurface& surface,
                                  ImageStore& store);

}  // namespace zephyra::engines
