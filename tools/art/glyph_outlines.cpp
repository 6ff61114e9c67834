#include "tools/art/glyph_outlines.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/art/letter_spacing.h"
#include "tools/art/owned.h"

namespace {

using FontDescription = Owned<PangoFontDescription, pango_font_description_free>;
using Path = Owned<cairo_path_t, cairo_path_destroy>;
using FontOptions = Owned<cairo_font_options_t, cairo_font_options_destroy>;

double round_half_up(double v) { return std::floor(v + 0.5); }

// A context that sets type with the font's hinting, outlines and advances
// both, or with neither: the design's own outlines and spacing.
PangoContext* context_for(PangoFontMap* font_map, bool hinted) {
  PangoContext* context = pango_font_map_create_context(font_map);
  FontOptions options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), hinted ? CAIRO_HINT_STYLE_FULL : CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), hinted ? CAIRO_HINT_METRICS_ON : CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options.get());
  pango_context_set_round_glyph_positions(context, FALSE);  // placed below, on whole pixels
  return context;
}

// One glyph of a line as shaped: its advance includes the letter spacing
// and, after a space, the word spacing.
struct Glyph {
  PangoFont* font;
  PangoGlyph id;
  double offset_x, offset_y, advance;
};

// A pixel counts as ink for the touching test from a quarter of full strength.
constexpr int ink_alpha = 64;

}  // namespace

class GlyphOutlines::Setter {
 public:
  Setter()
      : font_map_(pango_cairo_font_map_new()),
        hinted_(context_for(static_cast<PangoFontMap*>(font_map_.get()), true)),
        design_(context_for(static_cast<PangoFontMap*>(font_map_.get()), false)),
        // Unbounded: cairo drops glyphs outside a bounded surface, even
        // from a path.
        surface_(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr)),
        cr_(cairo_create(surface_.get())) {}

  bool outline(const TextRequest& request, std::string& d, std::string& error) {
    // The glyphs are drawn hinted; the unhinted design says how far apart
    // their ink should stand.
    std::vector<Glyph> glyphs, design;
    if (!shape(hinted_, request, glyphs, error) || !shape(design_, request, design, error)) return false;
    bool same = glyphs.size() == design.size();
    for (std::size_t i = 0; same && i < glyphs.size(); ++i) same = glyphs[i].id == design[i].id;
    if (!same) {
      error = "\"" + request.characters + "\" is shaped differently with and without hinting";
      return false;
    }
    double design_width = 0, hinted_width = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      design_width += std::abs(design[i].advance);
      hinted_width += std::abs(glyphs[i].advance);
    }
    if (!(design_width <= longest_line && hinted_width <= longest_line)) {
      error = "text \"" + request.characters.substr(0, 40) + "...\" is longer than any picture is wide";
      return false;
    }
    std::vector<LetterInk> letters(glyphs.size());
    double design_pen = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      measure_design(design[i], design_pen, letters[i]);
      design_pen += design[i].advance;
      measure_hinted(glyphs[i], letters[i]);
    }
    const std::vector<int> origins = spaced_origins(letters);
    const double advance = glyphs.empty() ? 0 : origins.back() + glyphs.back().advance;

    // The glyphs set as a path, each origin shifted by ox, oy.
    const auto place = [&](double ox, double oy) {
      cairo_new_path(cr_.get());
      for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i].id == PANGO_GLYPH_EMPTY) continue;
        set_font(glyphs[i]);
        const cairo_glyph_t placed{glyphs[i].id, ox + origins[i] + round_half_up(glyphs[i].offset_x),
                                   oy + round_half_up(glyphs[i].offset_y)};
        cairo_glyph_path(cr_.get(), &placed, 1);
      }
    };
    place(0, 0);
    double ink_left = 0, ink_top = 0, ink_right = 0, ink_bottom = 0;
    cairo_path_extents(cr_.get(), &ink_left, &ink_top, &ink_right, &ink_bottom);

    // Where the first origin goes. A centred legend is centred on its ink,
    // not on its advances, so that it stands in the middle to the pixel
    // whatever the side bearings of its first and last letters; start and
    // end go by the advances, as SVG has them.
    double start = request.x;
    if (request.anchor == 0.5) {
      start -= ink_left == ink_right ? advance / 2 : (ink_left + ink_right) / 2;
    } else if (request.anchor == 1) {
      start -= advance;
    }
    // That origin moved onto the nearest whole pixel of the picture; every
    // later origin is a whole number of pixels from it.
    double px = 0, py = 0;
    request.to_pixels.apply(start, request.y, px, py);
    double ox = 0, oy = 0;
    request.to_pixels.inverse_of_quarter_turn().apply(round_half_up(px), round_half_up(py), ox, oy);
    place(ox, oy);
    if (cairo_status(cr_.get()) != CAIRO_STATUS_SUCCESS) {
      error = std::string("glyph outlines cannot be made: ") + cairo_status_to_string(cairo_status(cr_.get()));
      return false;
    }
    d = path_data(Path(cairo_copy_path(cr_.get())).get());
    return true;
  }

 private:
  // The glyphs of `request`'s characters as `context` shapes them, each
  // in the requested face or refused.
  bool shape(const OwnedObject& context, const TextRequest& request, std::vector<Glyph>& out,
             std::string& error) {
    OwnedObject layout_object(pango_layout_new(static_cast<PangoContext*>(context.get())));
    PangoLayout* layout = static_cast<PangoLayout*>(layout_object.get());
    FontDescription wanted(pango_font_description_new());
    pango_font_description_set_family(wanted.get(), request.family.c_str());
    pango_font_description_set_weight(wanted.get(), request.weight);
    pango_font_description_set_style(wanted.get(), request.style);
    pango_font_description_set_absolute_size(wanted.get(), request.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, wanted.get());
    pango_layout_set_text(layout, request.characters.c_str(), -1);
    if (pango_layout_get_unknown_glyphs_count(layout) > 0) {
      error = "the font has no glyph for some character of \"" + request.characters + "\"";
      return false;
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    for (GSList* run = line ? line->runs : nullptr; run; run = run->next) {
      const auto* item = static_cast<PangoGlyphItem*>(run->data);
      PangoFont* font = item->item->analysis.font;
      if (!font_is_wanted(font, request, error)) return false;
      for (int i = 0; i < item->glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& info = item->glyphs->glyphs[i];
        const int byte = item->item->offset + item->glyphs->log_clusters[i];
        const bool space = request.characters[static_cast<std::size_t>(byte)] == ' ';
        out.push_back({font, info.glyph, pango_units_to_double(info.geometry.x_offset),
                       pango_units_to_double(info.geometry.y_offset),
                       pango_units_to_double(info.geometry.width) + request.letter_spacing +
                           (space ? request.word_spacing : 0)});
      }
    }
    return true;
  }

  void set_font(const Glyph& glyph) {
    cairo_set_scaled_font(cr_.get(), pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(glyph.font)));
  }

  // The current path: `glyph` alone, drawn from the origin, and the box
  // its filling covers; false when it has no ink.
  bool glyph_alone(const Glyph& glyph, double& left, double& top, double& right, double& bottom) {
    cairo_new_path(cr_.get());
    if (glyph.id == PANGO_GLYPH_EMPTY) return false;
    set_font(glyph);
    const cairo_glyph_t placed{glyph.id, glyph.offset_x, glyph.offset_y};
    cairo_glyph_path(cr_.get(), &placed, 1);
    cairo_fill_extents(cr_.get(), &left, &top, &right, &bottom);
    return right > left && bottom > top;
  }

  // Where the design's unhinted glyph stands on the line and how far its
  // ink reaches from its origin.
  void measure_design(const Glyph& design, double pen, LetterInk& out) {
    out.design_origin = pen;
    double top = 0, bottom = 0;
    out.inked = glyph_alone(design, out.design_left, top, out.design_right, bottom);
    cairo_new_path(cr_.get());
  }

  // The hinted glyph's advance and its ink, pixel by pixel, as drawn from
  // a whole-pixel origin. A glyph is spaced as a letter only when it has
  // ink both hinted and in the design; otherwise by its advance alone.
  void measure_hinted(const Glyph& hinted, LetterInk& out) {
    out.advance = hinted.advance;
    Glyph snapped = hinted;
    snapped.offset_x = round_half_up(hinted.offset_x);
    snapped.offset_y = round_half_up(hinted.offset_y);
    double left = 0, top = 0, right = 0, bottom = 0;
    if (!glyph_alone(snapped, left, top, right, bottom)) {
      cairo_new_path(cr_.get());
      out.inked = false;
      return;
    }
    const int x0 = static_cast<int>(std::floor(left)), y0 = static_cast<int>(std::floor(top));
    const int width = static_cast<int>(std::ceil(right)) - x0, height = static_cast<int>(std::ceil(bottom)) - y0;
    OwnedSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) {
      // Too large to look at pixel by pixel: spaced by its whole box.
      cairo_new_path(cr_.get());
      out.left = x0;
      out.right = x0 + width;
      return;
    }
    {
      OwnedContext paint(cairo_create(mask.get()));
      cairo_translate(paint.get(), -x0, -y0);
      cairo_append_path(paint.get(), Path(cairo_copy_path(cr_.get())).get());
      cairo_fill(paint.get());
    }
    cairo_new_path(cr_.get());
    cairo_surface_flush(mask.get());
    const unsigned char* data = cairo_image_surface_get_data(mask.get());
    const int stride = cairo_image_surface_get_stride(mask.get());
    out.rows.top = y0;
    out.rows.rows.assign(static_cast<std::size_t>(height), {0, -1});
    out.left = x0 + width;
    out.right = x0;
    for (int y = 0; y < height; ++y) {
      InkRows::Span& span = out.rows.rows[static_cast<std::size_t>(y)];
      for (int x = 0; x < width; ++x) {
        if (data[y * stride + x] < ink_alpha) continue;
        if (span.first > span.last) span.first = x0 + x;
        span.last = x0 + x;
      }
      if (span.first <= span.last) {
        out.left = std::min(out.left, span.first);
        out.right = std::max(out.right, span.last + 1);
      }
    }
    // Ink too faint to count anywhere still has a place: its whole box.
    if (out.left >= out.right) {
      out.left = x0;
      out.right = x0 + width;
    }
  }

  // Fontconfig falls back silently to whatever font it has; a legend set in
  // another face or weight than drawn for is refused instead.
  static bool font_is_wanted(PangoFont* font, const TextRequest& request, std::string& error) {
    // A face may answer to several family names ("DejaVu Sans" and "DejaVu
    // Sans Condensed" for the condensed one); any of them will do.
    bool family_matches = false;
    FcChar8* family = nullptr;
    const FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    for (int i = 0; pattern && FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i)
      family_matches = family_matches || g_ascii_strcasecmp(reinterpret_cast<const char*>(family),
                                                            request.family.c_str()) == 0;
    FontDescription got(pango_font_describe(font));
    if (!family_matches || pango_font_description_get_weight(got.get()) != request.weight ||
        pango_font_description_get_style(got.get()) != request.style) {
      FontDescription asked(pango_font_description_new());
      pango_font_description_set_family(asked.get(), request.family.c_str());
      pango_font_description_set_weight(asked.get(), request.weight);
      pango_font_description_set_style(asked.get(), request.style);
      char* asked_name = pango_font_description_to_string(asked.get());
      error = std::string("no given font is ") + asked_name + " (for \"" + request.characters + "\")";
      g_free(asked_name);
      return false;
    }
    return true;
  }

  static std::string path_data(const cairo_path_t* path) {
    std::string d;
    const auto point = [&](const cairo_path_data_t& p) {
      d += number_text(p.point.x);
      d += ' ';
      d += number_text(p.point.y);
    };
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t* data = &path->data[i];
      switch (data->header.type) {
        case CAIRO_PATH_MOVE_TO: d += "M"; point(data[1]); break;
        case CAIRO_PATH_LINE_TO: d += "L"; point(data[1]); break;
        case CAIRO_PATH_CURVE_TO:
          d += "C";
          point(data[1]);
          d += ' ';
          point(data[2]);
          d += ' ';
          point(data[3]);
          break;
        case CAIRO_PATH_CLOSE_PATH: d += "Z"; break;
      }
    }
    return d;
  }

  OwnedObject font_map_;
  OwnedObject hinted_;
  OwnedObject design_;
  OwnedSurface surface_;
  OwnedContext cr_;
};

GlyphOutlines::GlyphOutlines() : setter_(std::make_unique<Setter>()) {}
GlyphOutlines::~GlyphOutlines() = default;

bool GlyphOutlines::outline(const TextRequest& request, std::string& d, std::string& error) {
  return setter_->outline(request, d, error);
}
