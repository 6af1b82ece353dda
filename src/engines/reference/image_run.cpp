/*
 * Turns an `img` element into a RunImage for a run. The picture comes from `localsrc`, else from
 * `src`, resolved against the base and looked up in the browser context's image cache. The first
 * use of a URL copies the cached bitmap into the engine's ImageStore, and later layouts share that
 * copy. The shown size comes from `width` and `height` when they are present, read as pixels
 * turned into twips or as a percentage of the display, else from the bitmap's own pixel size, each
 * capped at kMaxImageExtent.
 */
#include "engines/reference/image_run.h"

#include <algorithm>

#include "images/mono_bitmap.h"
#include "wml/browser/url.h"

namespace zephyra::engines {
namespace {

// Reads only the digits at the start and stops at the first other character, so "50%" gives 50,
// "12px" gives 12 and an empty or non-digit start gives 0. Clamping at each step to 100 times
// kMaxImageExtent keeps long digit strings from overflowing.
long long LeadingNumber(std::string_view value) {
  long long number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') break;
    number = std::min<long long>(number * 10 + (c - '0'), kMaxImageExtent * 100LL);
  }
  return number;
}

// 1440 twips make an inch, so 96 pixels at 96 per inch give 1440 twips. A resolution of 0 or less
// is taken as 1 so the division is defined.
int PixelsToTwips(long long pixels, int pixels_per_inch) {
  const long long twips = pixels * 1440 / std::max(pixels_per_inch, 1);
  return static_cast<int>(std::min<long long>(twips, kMaxImageExtent));
}

std::shared_ptr<const images::MonoBitmap> FetchPicture(wml::BrowserContext& context, std::string_view url,
                                                       std::optional<std::string_view> base, ImageStore& store) {
  const std::string resolved = wml::ResolveUrl(url, base);
  const images::MonoBitmap* cached = context.GetImage(resolved);
  // No picture in the context's cache for the resolved URL gives null, so the caller can try the
  // next attribute.
  if (!cached) return nullptr;
  // operator[] inserts an empty pointer for a URL not yet stored, and the next line fills it, so
  // each URL is copied once.
  auto& kept = store[resolved];
  if (!kept) kept = std::make_shared<const images::MonoBitmap>(*cached);
  return kept;
}

// "top" and "bottom" (also when absent) as named; any other value centres.
ImageAlign AlignOf(wml::BrowserContext& context, const wml::DeckNode& img) {
  if (!img.Attribute(wml::attribute::kAlign)) return ImageAlign::kBottom;
  const std::string align = context.AttributeText(img, wml::attribute::kAlign);
  if (align == "top") return ImageAlign::kTop;
  if (align == "bottom") return ImageAlign::kBottom;
  return ImageAlign::kMiddle;
}

}  // namespace

int ImageExtent(std::string_view value, int display_extent, int pixels_per_inch) {
  const long long number = LeadingNumber(value);
  if (value.find('%') != std::string_view::npos)
    return static_cast<int>(std::min<long long>(number * display_extent / 100, kMaxImageExtent));
  return PixelsToTwips(number, pixels_per_inch);
}

std::optional<RunImage> LoadImage(wml::BrowserContext& context, const wml::DeckNode& img,
                                  std::optional<std::string_view> base, const PaintSurface& surface,
                                  ImageStore& store) {
  namespace attr = wml::attribute;
  std::shared_ptr<const images::MonoBitmap> picture;
  if (img.Attribute(attr::kLocalsrc)) picture = FetchPicture(context, context.AttributeText(img, attr::kLocalsrc), base, store);
  // `src` is tried only when `localsrc` is absent or found no cached picture.
  if (!picture && img.Attribute(attr::kSrc)) picture = FetchPicture(context, context.AttributeText(img, attr::kSrc), base, store);
  if (!picture) return std::nullopt;

  const TwipRect display = surface.DisplayRect();
  RunImage image;
  // Without `width` the bitmap's pixel width is converted at the horizontal resolution; the height
  // uses the vertical one.
  image.width = img.Attribute(attr::kWidth)
                    ? ImageExtent(context.AttributeText(img, attr::kWidth), display.width(), surface.PixelsPerInchX())
                    : PixelsToTwips(picture->width, surface.PixelsPerInchX());
  image.height = img.Attribute(attr::kHeight)
                     ? ImageExtent(context.AttributeText(img, attr::kHeight), display.height(), surface.PixelsPerInchY())
                     : PixelsToTwips(picture->height, surface.PixelsPerInchY());
  image.bitmap = std::move(picture);
  image.align = AlignOf(context, img);
  return image;
}

}  // namespace zephyra::engines
