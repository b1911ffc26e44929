/*
 * Answers four clipboard operations on the Qt clipboard: writing and reading text, and writing and
 * reading images passed as base64 bytes. Each known operation answers its call once, with a reply
 * or a rejection, and returns true; any other name returns false so the caller can report it. The
 * permissions are not consulted.
 */
#include "framework/plugins/clipboard_plugin.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace orvo::framework {

namespace {
// A pointer into the call's args only when they are an object whose member under key is a string;
// otherwise null.
const Json* string_arg(const CommandCall& call, const char* key) {
  if (!call.args().is_object() || !call.args().contains(key) || !call.args()[key].is_string()) return nullptr;
  return &call.args()[key];
}
}  // namespace

bool ClipboardPlugin::handle(const std::string& operation, const CommandCall& call, const CommandPermissions&) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (operation == "write_text") {
    const Json* text = string_arg(call, "text");
    if (!text) {
      call.reject("invalid args `text` for command `write_text`: expected a string");
      return true;
    }
    clipboard->setText(QString::fromStdString(text->get<std::string>()));
    call.reply(nullptr);
    return true;
  }
  if (operation == "read_text") {
    call.reply(clipboard->text().toStdString());
    return true;
  }
  if (operation == "write_image") {
    const Json* image = string_arg(call, "image");
    if (!image) {
      call.reject("invalid args `image` for command `write_image`: expected base64 image bytes");
      return true;
    }
    // AbortOnBase64DecodingErrors makes any character outside base64 fail the whole decode,
    // leaving the result empty.
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(image->get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    QImage picture;
    // loadFromData works out the image format from the bytes themselves; either failure gives the
    // same rejection.
    if (!decoded || !picture.loadFromData(*decoded)) {
      call.reject("The image could not be read: the bytes are not an image");
      return true;
    }
    clipboard->setImage(picture);
    call.reply(nullptr);
    return true;
  }
  if (operation == "read_image") {
    // An empty clipboard, or one holding only text, gives a null image.
    const QImage picture = clipboard->image();
    if (picture.isNull()) {
      call.reject("The clipboard holds no image");
      return true;
    }
    // The image is encoded as PNG into memory and sent as base64 text, whatever format was copied.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    call.reply(png.toBase64().toStdString());
    return true;
  }
  return false;
}

}  // namespace orvo::framework
