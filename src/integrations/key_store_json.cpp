#include "integrations/key_store_json.h"

#include <nlohmann/json.hpp>

namespace orvo::integrations {

namespace {

using Json = nlohmann::json;

// What the JSON value that comes next stands for.
// `refused` is a value where none may stand (an array of fixed length that is full).
enum class Role { key_store, key_list, api_key, active_id, id, label, key, skipped, refused };

// An open container and what has been read of it so far.
struct Frame {
  enum class Kind { store_object, store_array, key_list, key_object, key_array, skipped };
  Kind kind;
  std::size_t elements = 0;          // array elements begun
  unsigned members = 0;              // bits of the named members met (objects)
  Role next_member = Role::skipped;  // role of the value after the last member name (objects)
  std::size_t depth = 0;             // containers open inside a skipped value
};

constexpr unsigned keys_member = 1, active_id_member = 2;
constexpr unsigned id_member = 1, label_member = 2, key_member = 4;

// Reads the store while the parser walks the text, so that a repeated member is seen
// (a document tree keeps only one of them) and nothing beyond the records is kept.
class KeyStoreReader final : public nlohmann::json_sax<Json> {
 public:
  KeyStore take() { return std::move(store_); }

  bool null() override {
    auto role = next_role();
    return role == Role::active_id || role == Role::skipped;
  }
  bool boolean(bool) override { return next_role() == Role::skipped; }
  bool number_integer(number_integer_t) override { return next_role() == Role::skipped; }
  bool number_unsigned(number_unsigned_t) override { return next_role() == Role::skipped; }
  bool number_float(number_float_t, const string_t&) override { return next_role() == Role::skipped; }
  bool binary(binary_t&) override { return false; }

  bool string(string_t& value) override {
    switch (next_role()) {
      case Role::active_id: store_.active_id = std::move(value); return true;
      case Role::id: store_.keys.back().id = std::move(value); return true;
      case Role::label: store_.keys.back().label = std::move(value); return true;
      case Role::key: store_.keys.back().key = std::move(value); return true;
      case Role::skipped: return true;
      default: return false;
    }
  }

  bool start_object(std::size_t) override {
    switch (next_role()) {
      case Role::key_store: return open(Frame::Kind::store_object);
      case Role::api_key: store_.keys.emplace_back(); return open(Frame::Kind::key_object);
      case Role::skipped: return open_skipped();
      default: return false;
    }
  }

  bool start_array(std::size_t) override {
    switch (next_role()) {
      case Role::key_store: return open(Frame::Kind::store_array);
      case Role::key_list: return open(Frame::Kind::key_list);
      case Role::api_key: store_.keys.emplace_back(); return open(Frame::Kind::key_array);
      case Role::skipped: return open_skipped();
      default: return false;
    }
  }

  bool key(string_t& name) override {
    Frame& top = frames_.back();
    if (top.kind == Frame::Kind::store_object) {
      if (name == "keys") return claim(top, keys_member, Role::key_list);
      if (name == "active_id") return claim(top, active_id_member, Role::active_id);
    } else if (top.kind == Frame::Kind::key_object) {
      if (name == "id") return claim(top, id_member, Role::id);
      if (name == "label") return claim(top, label_member, Role::label);
      if (name == "key") return claim(top, key_member, Role::key);
    }
    top.next_member = Role::skipped;
    return true;
  }

  bool end_object() override {
    if (leave_skipped()) return true;
    Frame top = frames_.back();
    frames_.pop_back();
    switch (top.kind) {
      case Frame::Kind::store_object: return (top.members & keys_member) != 0;
      case Frame::Kind::key_object: return top.members == (id_member | label_member | key_member);
      default: return true;
    }
  }

  bool end_array() override {
    if (leave_skipped()) return true;
    Frame top = frames_.back();
    frames_.pop_back();
    switch (top.kind) {
      case Frame::Kind::store_array: return top.elements == 2;
      case Frame::Kind::key_array: return top.elements == 3;
      default: return true;
    }
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // The role of the value now beginning.
  Role next_role() {
    if (frames_.empty()) return Role::key_store;
    Frame& top = frames_.back();
    switch (top.kind) {
      case Frame::Kind::store_object:
      case Frame::Kind::key_object:
        return top.next_member;
      case Frame::Kind::store_array: {
        constexpr Role fields[] = {Role::key_list, Role::active_id};
        return top.elements < 2 ? fields[top.elements++] : Role::refused;
      }
      case Frame::Kind::key_array: {
        constexpr Role fields[] = {Role::id, Role::label, Role::key};
        return top.elements < 3 ? fields[top.elements++] : Role::refused;
      }
      case Frame::Kind::key_list:
        return Role::api_key;
      case Frame::Kind::skipped:
        return Role::skipped;
    }
    return Role::refused;
  }

  static bool claim(Frame& object, unsigned member, Role role) {
    if (object.members & member) return false;
    object.members |= member;
    object.next_member = role;
    return true;
  }

  bool open(Frame::Kind kind) {
    frames_.push_back(Frame{kind});
    return true;
  }

  // Nested skipped containers only count, so deep junk costs no memory of ours.
  bool open_skipped() {
    if (!frames_.empty() && frames_.back().kind == Frame::Kind::skipped) {
      ++frames_.back().depth;
      return true;
    }
    return open(Frame::Kind::skipped);
  }

  bool leave_skipped() {
    Frame& top = frames_.back();
    if (top.kind != Frame::Kind::skipped || top.depth == 0) return false;
    --top.depth;
    return true;
  }

  KeyStore store_;
  std::vector<Frame> frames_;
};

}  // namespace

std::optional<KeyStore> json_parse_key_store(std::string_view text) {
  // The parser takes a NUL byte for the end of the input and skips a leading byte-order
  // mark; neither is white space around a value, so both make the text unreadable.
  if (text.find('\0') != std::string_view::npos || text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  KeyStoreReader reader;
  if (!Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true, false)) {
    return std::nullopt;
  }
  return reader.take();
}

void append_json_string(std::string& out, std::string_view text) {
  constexpr char hex_digits[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += hex_digits[(c >> 4) & 0xF];
          out += hex_digits[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

std::string key_store_to_json(const KeyStore& store) {
  std::string out = R"({"keys":[)";
  for (std::size_t i = 0; i < store.keys.size(); ++i) {
    const ApiKey& key = store.keys[i];
    if (i > 0) out += ',';
    out += R"({"id":)";
    append_json_string(out, key.id);
    out += R"(,"label":)";
    append_json_string(out, key.label);
    out += R"(,"key":)";
    append_json_string(out, key.key);
    out += '}';
  }
  out += R"(],"active_id":)";
  if (store.active_id) {
    append_json_string(out, *store.active_id);
  } else {
    out += "null";
  }
  out += '}';
  return out;
}

}  // namespace orvo::integrations
