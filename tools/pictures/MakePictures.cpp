// Draws the program's own pictures: the window icon, the logo at the end of the main toolbar row
// ("Logo_03.bmp", 90 x 39), the logo of the About box ("QORlogo.jpg"), the instrument logo of the
// printed analysis page ("kv0770_logo.jpg", as wide as its place: 4.6 to 1), the channel list's image
// strip and the four sky pictures of the weather editor and panel ("Sunny.jpg",
// "PartlyCloudy.jpg", "Cloudy.jpg", "Night.jpg").
//
//   make_pictures icon <file.png>
//   make_pictures channel-images <file.png>
//   make_pictures frame-icons <folder>   (the big icons of the document windows)
//   make_pictures logos <folder>
//   make_pictures sky <folder>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>
#include <jpeglib.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The program's colours: night blue, a hot orange, white.
void Night(cairo_t* cr) { cairo_set_source_rgb(cr, 0.07, 0.11, 0.22); }
void Orange(cairo_t* cr) { cairo_set_source_rgb(cr, 0.98, 0.52, 0.09); }
void White(cairo_t* cr) { cairo_set_source_rgb(cr, 1, 1, 1); }

// A rising speed trace with a finish flag of squares: the idea of a run on a chart.
void DrawTrace(cairo_t* cr, double x, double y, double w, double h, double line)
{
    // Strokes one Bézier curve from the box's lower left (x, y + h) to its upper right (x + w, y).
    // The first control point keeps the curve flat along the bottom and the second pulls it up
    // late, so it climbs steeply near the end. The colour is always orange, and the line width and
    // round cap stay set on the context for later strokes.
    cairo_set_line_width(cr, line);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Orange(cr);
    cairo_move_to(cr, x, y + h);
    cairo_curve_to(cr, x + w * 0.35, y + h, x + w * 0.45, y + h * 0.1, x + w, y);
    cairo_stroke(cr);
}

// Puts the text's left end at x on the given baseline, with the size in surface pixels, in
// whatever source colour the caller set.
void DrawText(cairo_t* cr, const char* text, double x, double baseline, double size)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text);
}

// (r + c) % 2 alternates, so cell (0, 0) is white, cells (0, 1) and (1, 0) are night blue, and no
// two side-by-side cells share a colour.
void DrawChequers(cairo_t* cr, double x, double y, double cell, int columns, int rows)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            ((r + c) % 2 ? Night : White)(cr);
            cairo_rectangle(cr, x + c * cell, y + r * cell, cell, cell);
            cairo_fill(cr);
        }
}

// The caller owns the returned surface and destroys it. An ARGB32 image surface starts fully
// transparent, so only the disc of radius 15.5 around the centre is opaque and the corners stay
// clear.
cairo_surface_t* Icon()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    Night(cr);
    cairo_arc(cr, 16, 16, 15.5, 0, 2 * kPi);
    cairo_fill(cr);
    White(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20);
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, "T", &extents);
    // Centres the letter's ink rather than its origin: subtracting the bearings puts the middle of
    // the glyph's box on (16, 16).
    cairo_move_to(cr, 16 - extents.width / 2 - extents.x_bearing, 16 - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, "T");
    DrawTrace(cr, 5, 7, 22, 19, 2.5);
    cairo_destroy(cr);
    return surface;
}

// The big icons of the document windows' tabs: a small chart for an analysis view, a folder with a
// trace for the loaded test, a grid of rows for the run manager.
cairo_surface_t* FrameIcon(const std::string& kind)
{
    // Every kind is drawn on the same night-blue 28 x 24 panel; any kind other than "analysis" or
    // "test" gets the grid of rows.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    Night(cr);
    cairo_rectangle(cr, 2, 4, 28, 24);
    cairo_fill(cr);
    White(cr);
    if (kind == "analysis") {
        cairo_set_line_width(cr, 1);
        // The axes sit on half-pixel coordinates, so the 1-pixel lines fall on pixel centres and
        // stay sharp.
        cairo_move_to(cr, 6.5, 7), cairo_line_to(cr, 6.5, 24.5), cairo_line_to(cr, 27, 24.5);
        cairo_stroke(cr);
        Orange(cr);
        DrawTrace(cr, 8, 9, 18, 13, 2);
    } else if (kind == "test") {
        cairo_rectangle(cr, 6, 10, 20, 14);
        cairo_fill(cr);
        cairo_rectangle(cr, 6, 8, 8, 3);
        cairo_fill(cr);
        Orange(cr);
        DrawTrace(cr, 9, 13, 14, 8, 2);
    } else {
        // Four rows 5 pixels apart, at y 8, 13, 18 and 23, each made of a 4-wide box and a 14-wide
        // bar, all filled at once; afterwards the bar of the row at y 13 is painted over in
        // orange.
        for (int row = 0; row < 4; ++row) {
            cairo_rectangle(cr, 6, 8 + row * 5, 4, 3);
            cairo_rectangle(cr, 12, 8 + row * 5, 14, 3);
        }
        cairo_fill(cr);
        Orange(cr);
        cairo_rectangle(cr, 12, 13, 14, 3);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* Logo(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    Night(cr);
    cairo_paint(cr);
    // The flag stands a little in from the edges with a light outline, so that its dark squares
    // do not melt into the dark ground.
    double margin = height / 13.0;
    // For the 90 x 39 logo the margin is 39 / 13 = 3 and the cell is (39 - 6) / 6 = 5.5, so the
    // two-column flag is 11 wide and starts at x = 90 - 3 - 11 = 76. For 300 x 130 the margin is
    // 10 and the cell about 18.3.
    double cell = (height - 2 * margin) / 6.0;
    double flagLeft = width - margin - 2 * cell;
    DrawChequers(cr, flagLeft, margin, cell, 2, 6);
    double outline = std::max(1.0, height / 39.0);
    White(cr);
    cairo_set_line_width(cr, outline);
    // The outline's path is pushed out by half its width, so the stroke lies just outside the
    // squares instead of covering their edges. The width never drops below one pixel.
    cairo_rectangle(cr, flagLeft - outline / 2, margin - outline / 2, 2 * cell + outline, 6 * cell + outline);
    cairo_stroke(cr);
    // The trace spans 5 % to 75 % of the width and 20 % to 80 % of the height; the word is drawn
    // after it and so lies over the trace.
    DrawTrace(cr, width * 0.05, height * 0.2, width * 0.7, height * 0.6, height / 14.0);
    White(cr);
    DrawText(cr, "TROV", width * 0.08, height * 0.72, height * 0.55);
    cairo_destroy(cr);
    // Flushed so that pending drawing reaches pixel memory before RgbRow reads it directly.
    cairo_surface_flush(surface);
    return surface;
}

// The instrument logo: a gauge dial with its needle beside the word "LOGGER", on white paper so
// that it prints light.
cairo_surface_t* InstrumentLogo(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    White(cr);
    cairo_paint(cr);
    // Every size follows the height. At 117 high the dial has radius 49.1 around (64.4, 58.5), so
    // its right edge is at 0.97 of the height, just before the word, which starts at 1.2.
    const double radius = height * 0.42, cx = height * 0.55, cy = height * 0.5;
    Night(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
    White(cr);
    cairo_set_line_width(cr, height / 40.0);
    for (int tick = 0; tick <= 8; ++tick) {
        // Nine ticks from 0.75 pi to 2.25 pi in steps of 1.5 pi / 8. Because y grows downward,
        // they sweep clockwise from lower left over the top to lower right, leaving the bottom
        // quarter open.
        const double angle = kPi * (0.75 + tick * 1.5 / 8);
        cairo_move_to(cr, cx + std::cos(angle) * radius * 0.72, cy + std::sin(angle) * radius * 0.72);
        cairo_line_to(cr, cx + std::cos(angle) * radius * 0.88, cy + std::sin(angle) * radius * 0.88);
    }
    cairo_stroke(cr);
    Orange(cr);
    cairo_set_line_width(cr, height / 18.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // 1.85 pi points up and to the right, about 27 degrees above the horizontal; the needle
    // reaches 80 % of the radius.
    const double needle = kPi * 1.85;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(needle) * radius * 0.8, cy + std::sin(needle) * radius * 0.8);
    cairo_stroke(cr);
    Night(cr);
    DrawText(cr, "LOGGER", height * 1.2, height * 0.72, height * 0.5);
    // The trace under the word runs from 1.2 heights in to 0.15 heights short of the right edge.
    // At 540 x 117 that is x 140.4 to 522.5, between 78 % and 90 % of the height.
    DrawTrace(cr, height * 1.2, height * 0.78, width - height * 1.35, height * 0.12, height / 24.0);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// A sky picture: a gradient sky over a dark strip of track, with a sun, clouds or a moon.
enum class Sky
{
    Sunny,
    PartlyCloudy,
    Cloudy,
    Night,
};

void DrawCloud(cairo_t* cr, double x, double y, double size, double grey)
{
    // The blue channel is 2 % above the grey, capped at 1: grey 0.85 gives blue 0.867, and grey
    // 0.97 gives 0.9894.
    cairo_set_source_rgb(cr, grey, grey, grey * 1.02 > 1 ? 1 : grey * 1.02);
    cairo_arc(cr, x, y, size * 0.5, 0, 2 * kPi);
    cairo_arc(cr, x + size * 0.55, y - size * 0.25, size * 0.6, 0, 2 * kPi);
    cairo_arc(cr, x + size * 1.15, y, size * 0.45, 0, 2 * kPi);
    cairo_fill(cr);
    // The three discs make the cloud's humps; this rectangle fills in between them and gives the
    // cloud a flatter base.
    cairo_rectangle(cr, x, y - size * 0.1, size * 1.15, size * 0.55);
    cairo_fill(cr);
}

void DrawSun(cairo_t* cr, double x, double y, double radius)
{
    cairo_set_source_rgb(cr, 1.0, 0.85, 0.2);
    cairo_set_line_width(cr, radius * 0.18);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Eight rays at 45-degree steps, reaching from 1.35 to 1.8 radii, are stroked together; then
    // the disc is filled in the same yellow.
    for (int ray = 0; ray < 8; ++ray) {
        double angle = ray * kPi / 4;
        cairo_move_to(cr, x + std::cos(angle) * radius * 1.35, y + std::sin(angle) * radius * 1.35);
        cairo_line_to(cr, x + std::cos(angle) * radius * 1.8, y + std::sin(angle) * radius * 1.8);
    }
    cairo_stroke(cr);
    cairo_arc(cr, x, y, radius, 0, 2 * kPi);
    cairo_fill(cr);
}

cairo_surface_t* SkyPicture(Sky sky, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A vertical gradient from the top edge (offset 0) to the bottom edge (offset 1); the pattern
    // is destroyed once it has been painted.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, height);
    switch (sky) {
    case Sky::Sunny:
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.16, 0.47, 0.90);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.62, 0.84, 1.0);
        break;
    case Sky::PartlyCloudy:
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.30, 0.55, 0.86);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.70, 0.84, 0.95);
        break;
    case Sky::Cloudy:
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.45, 0.49, 0.55);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.72, 0.75, 0.79);
        break;
    case Sky::Night:
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.02, 0.03, 0.12);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.10, 0.14, 0.30);
        break;
    }
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);

    // Sizes scale with the height. At 160 x 120 a unit is 12 pixels, so the sunny picture's sun
    // has radius 19.2 and rays reaching 34.6.
    const double unit = height / 10.0;
    switch (sky) {
    case Sky::Sunny:
        DrawSun(cr, width * 0.5, height * 0.4, unit * 1.6);
        break;
    case Sky::PartlyCloudy:
        DrawSun(cr, width * 0.38, height * 0.35, unit * 1.4);
        DrawCloud(cr, width * 0.42, height * 0.55, unit * 2.2, 0.97);
        break;
    case Sky::Cloudy:
        DrawCloud(cr, width * 0.12, height * 0.38, unit * 2.0, 0.85);
        DrawCloud(cr, width * 0.45, height * 0.58, unit * 2.4, 0.95);
        break;
    case Sky::Night:
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.85);
        cairo_arc(cr, width * 0.62, height * 0.35, unit * 1.5, 0, 2 * kPi);
        cairo_fill(cr);
        // The crescent: a slightly smaller disc, in a colour close to the night gradient at that
        // height and shifted 0.8 unit right and 0.4 unit up, covers most of the moon.
        cairo_set_source_rgb(cr, 0.04, 0.06, 0.17);
        cairo_arc(cr, width * 0.62 + unit * 0.8, height * 0.35 - unit * 0.4, unit * 1.35, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        for (int star = 0; star < 12; ++star) {
            // (star * 7) % 6 equals star % 6, so heights cycle through six rows from 10 % to 35 %
            // while x steps 7.7 % per star. Star 3 lands 29.1 % across and 25 % down.
            double sx = width * (0.06 + 0.077 * star), sy = height * (0.1 + 0.05 * ((star * 7) % 6));
            cairo_arc(cr, sx, sy, unit * 0.12, 0, 2 * kPi);
            cairo_fill(cr);
        }
        break;
    }
    // The track at the foot of the picture, with its centre line.
    cairo_set_source_rgb(cr, sky == Sky::Night ? 0.08 : 0.25, sky == Sky::Night ? 0.08 : 0.25,
                         sky == Sky::Night ? 0.1 : 0.27);
    // The strip is painted after the sky, so it covers anything drawn below 80 % of the height; it
    // is darker on the night picture.
    cairo_rectangle(cr, 0, height * 0.8, width, height * 0.2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_set_line_width(cr, unit * 0.2);
    // At 120 high the centre line is 2.4 pixels wide, drawn in dashes of 14.4 on and 9.6 off at 90
    // % of the height.
    double dashes[] = {unit * 1.2, unit * 0.8};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, 0, height * 0.9);
    cairo_line_to(cr, width, height * 0.9);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// A strip of 16-pixel cells on white (the strip's mask colour); cells 5 and 6 mark a channel
// hidden from and shown in the analysis view: an empty chart frame, and one with a trace.
cairo_surface_t* ChannelImages()
{
    // A 112 x 16 strip; cells 0 to 4 stay plain white, and only cells 5 and 6 are drawn.
    constexpr int kCell = 16, kCells = 7;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCell * kCells, kCell);
    cairo_t* cr = cairo_create(surface);
    White(cr);
    cairo_paint(cr);
    for (int cell : {5, 6}) {
        double x = cell * kCell;
        cairo_set_line_width(cr, 1);
        // Cell 5 gets a grey frame and cell 6 a night-blue one; the half-pixel offsets keep the
        // 1-pixel frames sharp.
        cell == 5 ? cairo_set_source_rgb(cr, 0.6, 0.6, 0.6) : Night(cr);
        cairo_rectangle(cr, x + 1.5, 2.5, 12, 11);
        cairo_stroke(cr);
    }
    // The trace goes into cell 6 only, from x 99 to 108 and y 11 up to 5.
    DrawTrace(cr, 6 * kCell + 3, 5, 9, 6, 2);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// Pixels of an RGB24 surface as rows of R, G, B bytes.
std::vector<uint8_t> RgbRow(cairo_surface_t* surface, int row)
{
    int width = cairo_image_surface_get_width(surface);
    // Rows lie stride bytes apart, which may be more than 4 × width, so each row's start is taken
    // from the stride.
    const auto* data = cairo_image_surface_get_data(surface) + row * cairo_image_surface_get_stride(surface);
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        // Each RGB24 pixel is one native-endian 32-bit word, with red in bits 16 to 23, green in 8
        // to 15 and blue in 0 to 7. Reading it as a word keeps the channels right on either byte
        // order; the top byte is ignored.
        uint32_t pixel = reinterpret_cast<const uint32_t*>(data)[x];
        rgb[x * 3] = static_cast<uint8_t>(pixel >> 16);
        rgb[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
        rgb[x * 3 + 2] = static_cast<uint8_t>(pixel);
    }
    return rgb;
}

// Little-endian, the order in which BMP headers store their numbers.
void Put16(std::FILE* out, uint32_t v) { std::fputc(v & 0xFF, out), std::fputc((v >> 8) & 0xFF, out); }
void Put32(std::FILE* out, uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

bool WriteBmp(cairo_surface_t* surface, const std::string& path)
{
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Each BMP row is padded to a multiple of 4 bytes: 90 pixels take 270 bytes, padded to 272.
    uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    std::fputs("BM", out);
    // File size: 54 bytes of headers (14 for the file header, 40 for the info header) plus the
    // rows, so 54 + 272 × 39 = 10662 for the small logo.
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    // A positive height means the rows are stored bottom-up, which is why the loop below starts
    // from the last row; 24 bits per pixel, no compression.
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, rowBytes * height);
    // 2835 pixels per metre is about 72 per inch.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Pixels are written in blue, green, red order, followed by the row's zero padding.
    for (int row = height - 1; row >= 0; --row) {
        std::vector<uint8_t> rgb = RgbRow(surface, row);
        for (int x = 0; x < width; ++x)
            std::fputc(rgb[x * 3 + 2], out), std::fputc(rgb[x * 3 + 1], out), std::fputc(rgb[x * 3], out);
        for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < rowBytes; ++pad)
            std::fputc(0, out);
    }
    return std::fclose(out) == 0;
}

bool WriteJpeg(cairo_surface_t* surface, const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // The error manager is set before jpeg_create_compress, and the size and colour space before
    // jpeg_set_defaults, which bases its defaults on in_color_space.
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
    info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    jpeg_start_compress(&info, TRUE);
    for (JDIMENSION row = 0; row < info.image_height; ++row) {
        std::vector<uint8_t> rgb = RgbRow(surface, static_cast<int>(row));
        JSAMPROW rows[] = {rgb.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: %s icon <file.png> | channel-images <file.png> | frame-icons <folder> | logos <folder> | "
                     "sky <folder>\n",
                     argv[0]);
        return 2;
    }
    std::string what = argv[1], target = argv[2];
    bool ok = false;
    if (what == "icon") {
        cairo_surface_t* icon = Icon();
        ok = cairo_surface_write_to_png(icon, target.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(icon);
    } else if (what == "channel-images") {
        cairo_surface_t* strip = ChannelImages();
        ok = cairo_surface_write_to_png(strip, target.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(strip);
    } else if (what == "frame-icons") {
        ok = true;
        for (const char* kind : {"analysis", "test", "runmanager"}) {
            cairo_surface_t* icon = FrameIcon(kind);
            const std::string path = target + "/Frame_" + kind + ".png";
            // The write comes first in the &&, so every icon is still written after an earlier one
            // fails, and ok ends false if any of them failed.
            ok = cairo_surface_write_to_png(icon, path.c_str()) == CAIRO_STATUS_SUCCESS && ok;
            cairo_surface_destroy(icon);
        }
    } else if (what == "logos") {
        cairo_surface_t* small = Logo(90, 39);
        cairo_surface_t* large = Logo(300, 130);
        cairo_surface_t* instrument = InstrumentLogo(540, 117);
        // Here && stops at the first failed write, so the files after it are not written.
        ok = WriteBmp(small, target + "/Logo_03.bmp") && WriteJpeg(large, target + "/QORlogo.jpg") &&
             WriteJpeg(instrument, target + "/kv0770_logo.jpg");
        cairo_surface_destroy(small);
        cairo_surface_destroy(large);
        cairo_surface_destroy(instrument);
    } else if (what == "sky") {
        const std::pair<Sky, const char*> pictures[] = {{Sky::Sunny, "/Sunny.jpg"},
                                                        {Sky::PartlyCloudy, "/PartlyCloudy.jpg"},
                                                        {Sky::Cloudy, "/Cloudy.jpg"},
                                                        {Sky::Night, "/Night.jpg"}};
        ok = true;
        for (const auto& [sky, name] : pictures) {
            cairo_surface_t* picture = SkyPicture(sky, 160, 120);
            ok = WriteJpeg(picture, target + name) && ok;
            cairo_surface_destroy(picture);
        }
    }
    // An unknown mode leaves ok false, so it also ends here, with exit code 1.
    if (!ok)
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], target.c_str());
    return ok ? 0 : 1;
}
