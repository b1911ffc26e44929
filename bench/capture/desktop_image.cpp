/*
 * Paints a synthetic desktop into a QImage for the capture benchmarks. make_desktop_image
 * allocates an RGB32 image and hands it to DesktopPainter. DesktopPainter draws a fixed sequence
 * (wallpaper, code editor, document window, photograph, chat sidebar, taskbar), so later pieces
 * cover earlier ones where they overlap. Every position and size is written for a 1920-pixel-wide
 * layout and passed through s(), which scales it by the image width. The photograph is built pixel
 * by pixel from seeded value noise with Gaussian grain, then passed through a JPEG round trip. The
 * text uses fixed strings and the random sources have fixed seeds, so a given size yields the same
 * picture on the same fonts.
 */
#include "desktop_image.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>

namespace orvo::bench {
namespace {

// A desktop as people capture it: a wallpaper, a dark code editor, a light document
// window with a photograph in it, a chat sidebar and a taskbar. Text and flat UI colours
// compress well; the photograph does not. UI and text
// scale with the screen width, as a 4K desktop runs at 200 %.
class DesktopPainter {
 public:
  // scale_ is width / 1920; at 3840 wide it is 2.0, so rect(40, 40, 1020, 940) becomes 80, 80,
  // 2040, 1880. Height plays no part in the scale: the windows are laid out for 1080 rows at 1920
  // wide, while the taskbar alone follows the real image height. The painter is active on the
  // image for the whole life of this object.
  DesktopPainter(QImage& image) : image_(image), painter_(&image), scale_(image.width() / 1920.0) {
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
  }

  void paint() {
    // Order matters. The document window overlaps the editor's right edge (1000 against 1060), and
    // the photograph lands on top of the document. The sidebar, drawn after the photograph, covers
    // the photograph's right part: x from 1540 to 1840, y from 330 to 690.
    wallpaper();
    code_editor(rect(40, 40, 1020, 940));
    document_window(rect(1000, 90, 880, 900));
    const QRect photo = rect(1040, 330, 800, 450);
    painter_.drawImage(photo.topLeft(), as_shown_on_screen(photograph(photo.size())));
    chat_sidebar(rect(1540, 130, 340, 560));
    taskbar();
  }

 private:
  // Rounds to nearest, half away from zero; at scale 1.5 (2880 wide), s(13) gives 19.5 and so 20.
  int s(double value) const { return static_cast<int>(std::lround(value * scale_)); }
  QRect rect(double x, double y, double w, double h) const { return QRect(s(x), s(y), s(w), s(h)); }
  // The "points" are pixel sizes at 1920 wide. The floor of 1 keeps very narrow images from asking
  // for a zero pixel size.
  QFont font(const char* family, double points, bool bold = false) const {
    QFont f(family);
    f.setPixelSize(std::max(1, s(points)));
    f.setBold(bold);
    return f;
  }

  void wallpaper() {
    // The gradient runs corner to corner. Six translucent radial glows follow, fading from alpha
    // 60 to 0. Their centres step across the width from 0.1 to 0.95 (0.1 + 0.17 * 5), their
    // heights cycle through 0.3, 0.4 and 0.5 of the image, and their radius grows from 260 to 460
    // before scaling.
    QLinearGradient sky(0, 0, image_.width(), image_.height());
    sky.setColorAt(0, QColor(24, 38, 82));
    sky.setColorAt(0.6, QColor(88, 52, 120));
    sky.setColorAt(1, QColor(196, 98, 84));
    painter_.fillRect(image_.rect(), sky);
    for (int i = 0; i < 6; ++i) {
      QRadialGradient glow(QPointF(image_.width() * (0.1 + 0.17 * i), image_.height() * (0.3 + 0.1 * (i % 3))),
                           s(260 + 40 * i));
      glow.setColorAt(0, QColor(255, 200, 160, 60));
      glow.setColorAt(1, QColor(255, 200, 160, 0));
      painter_.fillRect(image_.rect(), glow);
    }
  }

  void window_frame(const QRect& r, const QColor& body, const QColor& bar, const QString& title, const QColor& ink) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QColor(0, 0, 0, 70));
    // The shadow reaches 10 pixels below the window but only 4 above, so it reads as cast
    // downward.
    painter_.drawRoundedRect(r.adjusted(-s(6), -s(4), s(6), s(10)), s(12), s(12));
    painter_.setBrush(body);
    painter_.drawRoundedRect(r, s(8), s(8));
    painter_.setBrush(bar);
    painter_.drawRoundedRect(QRect(r.x(), r.y(), r.width(), s(36)), s(8), s(8));
    // The title bar's rounded rectangle also rounds its lower corners. Filling the strip from 28
    // to 36 squares them off, so the bar meets the body in a straight line.
    painter_.fillRect(QRect(r.x(), r.y() + s(28), r.width(), s(8)), bar);
    const std::array<QColor, 3> lights = {QColor(255, 95, 86), QColor(255, 189, 46), QColor(39, 201, 63)};
    for (int i = 0; i < 3; ++i) {
      painter_.setBrush(lights[i]);
      painter_.drawEllipse(QPoint(r.x() + s(20 + 22 * i), r.y() + s(18)), s(6), s(6));
    }
    painter_.setPen(ink);
    painter_.setFont(font("DejaVu Sans", 13, true));
    painter_.drawText(QRect(r.x(), r.y(), r.width(), s(36)), Qt::AlignCenter, title);
  }

  void code_editor(const QRect& r) {
    window_frame(r, QColor(30, 31, 36), QColor(44, 46, 52), "capture_pipeline.cpp - editor", QColor(200, 200, 205));
    // A file-tree pane 220 pixels wide down the left of the editor, below the title bar.
    painter_.fillRect(QRect(r.x(), r.y() + s(36), s(220), r.height() - s(36)), QColor(37, 38, 44));
    painter_.setFont(font("DejaVu Sans", 12));
    const QStringList files = {"CMakeLists.txt", "README.md",      "src/",
                               "  capture/",     "    canvas.cpp", "    png_encoder.cpp",
                               "    base64.cpp", "  platform/",    "    screen_source.h",
                               "tests/",         "bench/"};
    for (int i = 0; i < files.size(); ++i) {
      // Entry 5, "    png_encoder.cpp", is drawn white on a highlighted row; every other entry is
      // grey.
      painter_.setPen(i == 5 ? QColor(255, 255, 255) : QColor(160, 162, 170));
      if (i == 5) painter_.fillRect(QRect(r.x(), r.y() + s(50 + 24 * i), s(220), s(24)), QColor(55, 60, 80));
      painter_.drawText(QPoint(r.x() + s(14), r.y() + s(67 + 24 * i)), files[i]);
    }
    const QStringList code = {"#include \"capture/png_encoder.h\"",
                              "",
                              "namespace orvo::capture {",
                              "",
                              "Result<std::vector<std::uint8_t>> encode_png(const PixelRows& image) {",
                              "  if (image.width() == 0 || image.height() == 0) {",
                              "    return fail(\"Cannot encode an empty image\");",
                              "  }",
                              "  std::vector<Strip> strips = plan_strips(image);",
                              "  run_in_parallel(strips.size(), [&](std::size_t i) {",
                              "    deflate_strip(image, i + 1 == strips.size(), strips[i]);",
                              "  });",
                              "  std::uint32_t adler = 1;",
                              "  for (const Strip& strip : strips) {",
                              "    adler = adler32_combine(adler, strip.adler, strip.length);",
                              "  }",
                              "  std::vector<std::uint8_t> png;",
                              "  append(png, png_signature);",
                              "  append_chunk(png, \"IHDR\", {width, height, format});",
                              "  for (const Strip& strip : strips) {",
                              "    append_chunk(png, \"IDAT\", {strip.deflated});",
                              "  }",
                              "  append_chunk(png, \"IEND\", {});",
                              "  return png;",
                              "}",
                              "",
                              "}  // namespace orvo::capture"};
    const QFont mono = font("DejaVu Sans Mono", 13);
    painter_.setFont(mono);
    const int left = r.x() + s(230);
    for (int i = 0; i < 34; ++i) {
      const int y = r.y() + s(66 + 25 * i);
      painter_.setPen(QColor(90, 92, 100));
      painter_.drawText(QPoint(left, y), QString::number(i + 1).rightJustified(3));
      const QString line = code[i % code.size()];
      QColor ink(212, 212, 212);
      // The first matching test picks the colour. `return fail("...")` contains "return", so it is
      // blue, not the string colour. The closing "}  // namespace orvo::capture" matches only "//"
      // and so gets the comment green.
      if (line.startsWith("#include"))
        ink = QColor(197, 134, 192);
      else if (line.contains("return") || line.contains("for ("))
        ink = QColor(86, 156, 214);
      else if (line.contains('"'))
        ink = QColor(206, 145, 120);
      else if (line.contains("//"))
        ink = QColor(106, 153, 85);
      painter_.setPen(ink);
      painter_.drawText(QPoint(left + s(50), y), line);
    }
    painter_.fillRect(QRect(r.x(), r.bottom() - s(24), r.width(), s(24)), QColor(0, 122, 204));
    painter_.setPen(Qt::white);
    painter_.setFont(font("DejaVu Sans", 11));
    painter_.drawText(QRect(r.x() + s(10), r.bottom() - s(24), r.width(), s(24)), Qt::AlignVCenter,
                      "main   Ln 12, Col 41   UTF-8   C++   Spaces: 2");
  }

  void document_window(const QRect& r) {
    window_frame(r, QColor(250, 250, 252), QColor(228, 229, 234), "Field notes - Browser", QColor(40, 40, 48));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(Qt::white);
    // A white pill inset 90 pixels from each side stands for the address bar, with the address
    // text drawn on it below.
    painter_.drawRoundedRect(QRect(r.x() + s(90), r.y() + s(48), r.width() - s(180), s(28)), s(14), s(14));
    painter_.setPen(QColor(90, 90, 100));
    painter_.setFont(font("DejaVu Sans", 12));
    painter_.drawText(QPoint(r.x() + s(110), r.y() + s(68)), "https://example.org/notes/coastal-survey");
    painter_.setPen(QColor(20, 20, 30));
    painter_.setFont(font("DejaVu Sans", 26, true));
    painter_.drawText(QPoint(r.x() + s(40), r.y() + s(130)), "Coastal survey, third week");
    painter_.setFont(font("DejaVu Sans", 14));
    painter_.setPen(QColor(70, 70, 80));
    painter_.drawText(QPoint(r.x() + s(40), r.y() + s(165)), "Posted by the field team  ·  12 minutes to read");
    // The paragraph starts 700 below the window top, at 790 on the 1920 layout, just under the
    // photograph's bottom edge at 780 (330 + 450).
    paragraph(QRect(r.x() + s(40), r.y() + s(700), r.width() - s(80), s(190)), 7);
    const std::array<QColor, 3> buttons = {QColor(0, 120, 212), QColor(16, 124, 16), QColor(232, 17, 35)};
    const QStringList labels = {"Share", "Save", "Report"};
    for (int i = 0; i < 3; ++i) {
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(buttons[i]);
      painter_.drawRoundedRect(QRect(r.x() + s(40 + 130 * i), r.y() + s(180), s(110), s(34)), s(6), s(6));
      painter_.setPen(Qt::white);
      painter_.setFont(font("DejaVu Sans", 13, true));
      painter_.drawText(QRect(r.x() + s(40 + 130 * i), r.y() + s(180), s(110), s(34)), Qt::AlignCenter, labels[i]);
    }
  }

  // The generator is reseeded with 7 on every call, so every call draws the same word sequence.
  // Each line appends words with a trailing space until it has at least 92 characters. Lines are
  // 26 pixels apart, and the point given to drawText is the text baseline.
  void paragraph(const QRect& r, int lines) {
    static const QStringList words = {"the",   "tide",    "survey", "measured", "along", "northern",
                                      "dunes", "with",    "wind",   "readings", "every", "hour",
                                      "and",   "a",       "record", "of",       "birds", "seen",
                                      "near",  "estuary", "before", "low",      "water", "returned"};
    std::mt19937 random(7);
    painter_.setPen(QColor(45, 45, 55));
    painter_.setFont(font("DejaVu Sans", 15));
    for (int line = 0; line < lines; ++line) {
      QString text;
      while (text.size() < 92) text += words[random() % words.size()] + " ";
      painter_.drawText(QPoint(r.x(), r.y() + s(26 * line)), text);
    }
  }

  void chat_sidebar(const QRect& r) {
    window_frame(r, QColor(243, 244, 248), QColor(225, 227, 235), "Team chat", QColor(40, 40, 48));
    const QStringList messages = {"Pushed the new encoder", "Looks fast on my 4K screen", "Can you capture the bug?",
                                  "Sending a screenshot now", "Thanks, that explains it"};
    for (int i = 0; i < messages.size(); ++i) {
      const bool mine = i % 2 == 1;
      // Odd entries are "mine": shifted right to 70 and drawn blue with white text. At a 96-pixel
      // pitch, the fifth bubble ends at 56 + 384 + 70 = 510, inside the 560-tall window.
      const QRect bubble(r.x() + s(mine ? 70 : 16), r.y() + s(56 + 96 * i), s(250), s(70));
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(mine ? QColor(0, 132, 255) : QColor(255, 255, 255));
      painter_.drawRoundedRect(bubble, s(14), s(14));
      painter_.setPen(mine ? Qt::white : QColor(30, 30, 40));
      painter_.setFont(font("DejaVu Sans", 13));
      painter_.drawText(bubble.adjusted(s(12), s(8), -s(12), -s(8)), Qt::TextWordWrap, messages[i]);
    }
  }

  void taskbar() {
    // The bar spans the bottom 48 pixels of the real image height. Alpha 235 lets a little of the
    // wallpaper show through.
    const QRect bar(0, image_.height() - s(48), image_.width(), s(48));
    painter_.fillRect(bar, QColor(32, 32, 36, 235));
    const std::array<QColor, 7> icons = {QColor(0, 120, 212), QColor(255, 185, 0),  QColor(232, 17, 35),
                                         QColor(16, 124, 16), QColor(136, 23, 152), QColor(0, 153, 188),
                                         QColor(255, 140, 0)};
    for (std::size_t i = 0; i < icons.size(); ++i) {
      painter_.setPen(Qt::NoPen);
      painter_.setBrush(icons[i]);
      // Seven square icons of 32 pixels on a 56-pixel pitch, starting 20 from the left edge.
      painter_.drawRoundedRect(QRect(s(20 + 56 * static_cast<double>(i)), bar.y() + s(8), s(32), s(32)), s(6), s(6));
    }
    painter_.setPen(Qt::white);
    painter_.setFont(font("DejaVu Sans", 13));
    painter_.drawText(QRect(bar.right() - s(160), bar.y(), s(150), bar.height()), Qt::AlignCenter, "14:32  16/12/2025");
  }

  // Photographs reach the screen as decoded JPEGs, which have lost most of the sensor grain.
  static QImage as_shown_on_screen(const QImage& photo) {
    // Encodes at JPEG quality 85 and decodes again. If the save or the decode fails, decoded is
    // null and the grainy original is returned instead.
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    const QImage decoded = QImage::fromData(jpeg, "JPEG");
    return decoded.isNull() ? photo : decoded;
  }

  // A landscape photograph: sky, clouds, hills and water from smooth noise, with the grain
  // of a camera sensor on every pixel.
  static QImage photograph(QSize size) {
    // Each row's fraction v picks a band. Above the ridge line (about 0.45, wavering with u) is
    // sky, down to the shore (about 0.72) is greenery, and below that is water. Every channel of
    // every pixel gets grain with standard deviation 4.5, clamped to 0 to 255. The seed 1234 makes
    // the grain the same on every call of a given size.
    QImage photo(size, QImage::Format_RGB32);
    std::mt19937 random(1234);
    std::normal_distribution<float> grain(0.f, 4.5f);
    const int width = size.width();
    const int height = size.height();
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
      const double v = static_cast<double>(y) / height;
      for (int x = 0; x < width; ++x) {
        const double u = static_cast<double>(x) / width;
        const double ridge = 0.45 + 0.12 * fbm(u * 3.0, 11.0) - 0.05 * std::sin(u * 9.0);
        const double shore = 0.72 + 0.03 * fbm(u * 6.0, 23.0);
        double red, green, blue;
        if (v < ridge) {
          // fbm lies between 0 and 0.96875, so cloud is 0 below an fbm of 0.1875 (clear sky) and 1
          // above 0.8125 (full cloud).
          const double cloud = std::clamp(fbm(u * 5.0, v * 9.0) * 1.6 - 0.3, 0.0, 1.0);
          red = 110 + 90 * v + 120 * cloud;
          green = 150 + 70 * v + 100 * cloud;
          blue = 215 + 20 * v + 30 * cloud;
        } else if (v < shore) {
          // The high frequencies (40 on both axes) give the greenery fine texture. The water
          // stretches 80 against 12, giving horizontal streaks.
          const double leaf = fbm(u * 40.0, v * 40.0);
          red = 50 + 60 * leaf;
          green = 90 + 70 * leaf;
          blue = 45 + 30 * leaf;
        } else {
          const double wave = fbm(u * 12.0, v * 80.0);
          red = 40 + 50 * wave;
          green = 90 + 60 * wave;
          blue = 130 + 70 * wave;
        }
        auto channel = [&](double c) { return std::clamp(static_cast<int>(c + grain(random)), 0, 255); };
        line[x] = qRgb(channel(red), channel(green), channel(blue));
      }
    }
    return photo;
  }

  static double lattice(int x, int y) {
    // Hashes a grid point's integer coordinates to a value from 0 to 1, taken from the low 16 bits
    // divided by 65535. The same point always yields the same value.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
  }

  static double smooth_noise(double x, double y) {
    // Value noise blends the four surrounding grid values with smoothstep weights 3t² - 2t³. The
    // result is continuous and has zero slope at grid points; for example fx = 0.5 gives sx = 0.5,
    // the plain average. floor keeps negative inputs on the correct cell.
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = lattice(xi, yi) + sx * (lattice(xi + 1, yi) - lattice(xi, yi));
    const double bottom = lattice(xi, yi + 1) + sx * (lattice(xi + 1, yi + 1) - lattice(xi, yi + 1));
    return top + sy * (bottom - top);
  }

  static double fbm(double x, double y) {
    // Five octaves, each with double the frequency and half the amplitude of the one before,
    // starting at 0.5. The sum therefore stays between 0 and 0.96875.
    double sum = 0, amplitude = 0.5;
    for (int octave = 0; octave < 5; ++octave, x *= 2, y *= 2, amplitude *= 0.5) sum += amplitude * smooth_noise(x, y);
    return sum;
  }

  // The image must outlive this object, since painter_ draws into it until this object is
  // destroyed.
  QImage& image_;
  QPainter painter_;
  double scale_;
};

}  // namespace

QImage make_desktop_image(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // The painter is a temporary destroyed at the end of this statement, so its QPainter has
  // finished with the image before the image is returned.
  DesktopPainter(image).paint();
  return image;
}

}  // namespace orvo::bench
