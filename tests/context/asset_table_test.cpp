/*
 * Checks the asset table against the built files on disk, the exact-match rules for its keys, the
 * links the bundled index document makes to its hashed script and stylesheet, the
 * extension-to-content-type mapping, the raw RGBA app icon against the icon file as Qt decodes it,
 * and the fields the build context carries. Each asset test builds its own BrotliAssetProvider
 * over embedded_asset_table(). ORVO_DIST_DIR and ORVO_ICON_FILE are paths the build supplies as
 * macros.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "context/brotli_asset_provider.h"
#include "context/build_context.h"
#include "framework/mime_types.h"

namespace orvo::context {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector, which
// then fails the byte comparison.
std::vector<unsigned char> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AssetTable, ServesEveryBuiltFileByteForByte) {
  BrotliAssetProvider provider(embedded_asset_table());
  size_t files = 0;
  // Walks every file under the build output, so an asset missing from the table or served with
  // different bytes fails with its key named.
  for (const auto& entry : fs::recursive_directory_iterator(ORVO_DIST_DIR)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // Keys are the path relative to the output root, with forward slashes and a leading slash: a
    // file at assets/index-x.js becomes "/assets/index-x.js".
    const std::string key = "/" + fs::relative(entry.path(), ORVO_DIST_DIR).generic_string();
    auto served = provider.get(key);
    ASSERT_TRUE(served) << key;
    EXPECT_TRUE(*served == read_file(entry.path())) << key;
  }
  // The table must hold exactly the files found and no extras; without the floor of five, an empty
  // output directory would pass, since zero files would equal an empty list.
  EXPECT_EQ(provider.list().size(), files);
  EXPECT_GE(files, 5u);
}

// Lookup does no normalising: a key without the leading slash, with other letter case, with a
// fragment, or the bare root all miss.
TEST(AssetTable, LooksKeysUpExactly) {
  BrotliAssetProvider provider(embedded_asset_table());
  EXPECT_TRUE(provider.get("/index.html"));
  EXPECT_FALSE(provider.get("index.html"));
  EXPECT_FALSE(provider.get("/Index.html"));
  EXPECT_FALSE(provider.get("/index.html#editor"));
  EXPECT_FALSE(provider.get("/"));
}

TEST(AssetTable, TheDocumentNamesItsScriptAndStylesheetUnderAssets) {
  BrotliAssetProvider provider(embedded_asset_table());
  auto document = provider.get("/index.html");
  ASSERT_TRUE(document);
  const std::string html(document->begin(), document->end());
  size_t scripts = 0, sheets = 0;
  for (const std::string& key : provider.list()) {
    // Exactly one script and one stylesheet named index-* must exist, and the document must name
    // each by its absolute key in a src or href attribute, so a stale hash in the document fails
    // here.
    if (key.starts_with("/assets/index-") && key.ends_with(".js")) {
      ++scripts;
      EXPECT_NE(html.find("src=\"" + key + "\""), std::string::npos) << key;
    }
    if (key.starts_with("/assets/index-") && key.ends_with(".css")) {
      ++sheets;
      EXPECT_NE(html.find("href=\"" + key + "\""), std::string::npos) << key;
    }
  }
  EXPECT_EQ(scripts, 1u);
  EXPECT_EQ(sheets, 1u);
  // The document carries no policy of its own, in step with the empty policy the context test
  // asserts below.
  EXPECT_EQ(html.find("Content-Security-Policy"), std::string::npos);
}

// A dot in a directory name is not taken as an extension, so "/dir.d/noextension" falls back to
// application/octet-stream.
TEST(AssetTable, ContentTypesFollowTheExtension) {
  EXPECT_EQ(framework::mime_type_for("/index.html"), "text/html");
  EXPECT_EQ(framework::mime_type_for("/assets/index-x.js"), "text/javascript");
  EXPECT_EQ(framework::mime_type_for("/assets/index-x.css"), "text/css");
  EXPECT_EQ(framework::mime_type_for("/a.svg"), "image/svg+xml");
  EXPECT_EQ(framework::mime_type_for("/ocr/core.wasm"), "application/wasm");
  EXPECT_EQ(framework::mime_type_for("/dir.d/noextension"), "application/octet-stream");
}

TEST(AppIcon, IsTheSixteenPixelImageOfTheIconFile) {
  int argc = 1;
  char name[] = "context_tests";
  char* argv[] = {name, nullptr};
  // A QGuiApplication is made so QImageReader's format plugins are available; the offscreen
  // platform needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  QImage from_file;
  // Qt's ico reader gives each image of the file in turn; take the 16-pixel one.
  for (int index = 0; index < 4 && from_file.width() != 16; ++index) {
    QImage image;
    QImageReader reader(ORVO_ICON_FILE);
    reader.jumpToImage(index);
    if (reader.read(&image) && image.width() == 16) from_file = image;
  }
  ASSERT_EQ(from_file.width(), 16);
  // Converted to non-premultiplied RGBA8888 so its bytes line up with app_icon_rgba(), four bytes
  // per pixel in R, G, B, A order.
  from_file = from_file.convertToFormat(QImage::Format_RGBA8888);
  auto rgba = app_icon_rgba();
  // 16 by 16 pixels at 4 bytes each is 1024 bytes, laid out like the decoded image's bits.
  ASSERT_EQ(rgba.size(), 1024u);
  // Qt's reader goes through premultiplied pixels, so colours of see-through edge pixels may
  // be off by rounding; alpha and every opaque pixel must match exactly.
  const unsigned char* expected = from_file.constBits();
  for (int pixel = 0; pixel < 256; ++pixel) {
    const int alpha = expected[pixel * 4 + 3];
    ASSERT_EQ(int(rgba[pixel * 4 + 3]), alpha) << "pixel " << pixel;
    for (int channel = 0; channel < 3; ++channel) {
      const int ours = rgba[pixel * 4 + channel], theirs = expected[pixel * 4 + channel];
      if (alpha == 255) {
        ASSERT_EQ(ours, theirs) << "pixel " << pixel;
      } else if (alpha > 0) {
        // The tolerance grows as alpha falls, since premultiplying and dividing back can lose
        // about 255/alpha per channel: alpha 128 allows 2, alpha 1 allows 256, which is any value;
        // fully transparent pixels are not compared.
        ASSERT_NEAR(ours, theirs, 255 / alpha + 1) << "pixel " << pixel;
      }
    }
  }
}

// The context holds the configuration, the package version split into numbers and four page
// scripts; it has no content security policy and no tray icon.
TEST(Context, CarriesTheConfigurationAndVersion) {
  auto context = build_context(embedded_asset_table());
  EXPECT_EQ(context.config.product_name, "Orvo Framlet");
  EXPECT_EQ(context.config.version, "1.1.28");
  EXPECT_EQ(context.config.identifier, "com.orvofoundation.framlet");
  // The three numeric parts must agree with the configuration's version string.
  EXPECT_EQ(context.package.version.major, 1u);
  EXPECT_EQ(context.package.version.minor, 1u);
  EXPECT_EQ(context.package.version.patch, 28u);
  EXPECT_EQ(context.package.package_name, "orvofram");
  EXPECT_FALSE(context.config.content_security_policy);
  EXPECT_FALSE(context.tray_icon);
  EXPECT_EQ(context.page_scripts.size(), 4u);
  EXPECT_EQ(context.config.packaging_icons.back(), "icons/icon.ico");
}

}  // namespace
}  // namespace orvo::context
