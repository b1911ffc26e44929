#include "platform/linux/secret_service_store.h"

#include <libsecret/secret.h>

#include <memory>

namespace orvo::platform {

namespace {

const SecretSchema entry_schema = {
    "com.orvofoundation.framlet.Credential",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
     {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
};

struct GObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

struct ErrorRelease {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorRelease>;

struct ItemListRelease {
  void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
using ItemList = std::unique_ptr<GList, ItemListRelease>;

struct HashTableRelease {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableRelease>;

struct ValueRelease {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueRelease>;

std::unexpected<CredentialError> failure(CredentialErrorKind kind, std::string detail) {
  return std::unexpected(CredentialError{kind, std::move(detail)});
}

bool means_no_service(const GError* error) {
  if (error->domain == SECRET_ERROR) return error->code == SECRET_ERROR_IS_LOCKED;
  if (error->domain != G_DBUS_ERROR) return false;
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FORK_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
    case G_DBUS_ERROR_SPAWN_PERMISSIONS_INVALID:
    case G_DBUS_ERROR_SPAWN_FILE_INVALID:
    case G_DBUS_ERROR_SPAWN_NO_MEMORY:
      return true;
    default:
      return false;
  }
}

std::unexpected<CredentialError> failure_from(ErrorPtr error) {
  if (!error) return failure(CredentialErrorKind::platform_failure, "unknown error");
  // The remote error name (e.g. "GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: ")
  // says nothing to the user beyond the message itself.
  g_dbus_error_strip_remote_error(error.get());
  auto kind = means_no_service(error.get()) ? CredentialErrorKind::no_storage_access
                                            : CredentialErrorKind::platform_failure;
  return failure(kind, error->message);
}

CredentialResult<GObjectPtr<SecretService>> connect_service() {
  GError* raw = nullptr;
  // The bus is checked on its own: any failure to reach it means there is no storage,
  // whereas an I/O error later in a call is a failure of the store.
  GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
  if (!bus) {
    ErrorPtr error(raw);
    return failure(CredentialErrorKind::no_storage_access, error ? error->message : "no session bus");
  }
  GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &raw));
  if (!service) return failure_from(ErrorPtr(raw));
  return service;
}

Attributes attributes_of(const CredentialEntry& entry) {
  Attributes attributes(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(attributes.get(), const_cast<char*>("service"), const_cast<char*>(entry.service.c_str()));
  g_hash_table_insert(attributes.get(), const_cast<char*>("account"), const_cast<char*>(entry.account.c_str()));
  return attributes;
}

// Every item of the entry, locked ones included; nothing here unlocks (that would prompt).
CredentialResult<ItemList> find_items(SecretService* service, const CredentialEntry& entry) {
  GError* raw = nullptr;
  auto attributes = attributes_of(entry);
  ItemList items(secret_service_search_sync(service, &entry_schema, attributes.get(), SECRET_SEARCH_ALL,
                                            nullptr, &raw));
  if (raw) return failure_from(ErrorPtr(raw));
  if (!items) return failure(CredentialErrorKind::no_entry, {});
  return items;
}

std::unexpected<CredentialError> locked_keyring() {
  return failure(CredentialErrorKind::no_storage_access, "the keyring is locked");
}

// Valid UTF-8; unlike g_utf8_validate, a NUL character is text like any other.
bool is_utf8_text(std::string_view bytes) {
  const char* rest = bytes.data();
  const char* const end = bytes.data() + bytes.size();
  while (rest < end) {
    const char* stop = nullptr;
    if (g_utf8_validate_len(rest, static_cast<gsize>(end - rest), &stop)) return true;
    if (stop == end || *stop != '\0') return false;
    rest = stop + 1;
  }
  return true;
}

bool any_locked(const ItemList& items) {
  for (GList* node = items.get(); node; node = node->next) {
    if (secret_item_get_locked(static_cast<SecretItem*>(node->data))) return true;
  }
  return false;
}

CredentialResult<void> delete_items(GList* items) {
  for (GList* node = items; node; node = node->next) {
    GError* raw = nullptr;
    if (!secret_item_delete_sync(static_cast<SecretItem*>(node->data), nullptr, &raw)) {
      return failure_from(ErrorPtr(raw));
    }
  }
  return {};
}

// The first item takes the secret; any others of the entry go. Once the first holds the new
// text, the save has happened: a duplicate that will not go (someone else removed it first,
// say) fails the save only if the entry no longer reads as the new text.
CredentialResult<void> replace_secret(SecretServiceStore& store, const CredentialEntry& entry, const ItemList& items,
                                      SecretValue* value) {
  if (any_locked(items)) return locked_keyring();
  GError* raw = nullptr;
  auto* first = static_cast<SecretItem*>(items->data);
  if (!secret_item_set_secret_sync(first, value, nullptr, &raw)) return failure_from(ErrorPtr(raw));
  auto deleted = delete_items(items->next);
  if (deleted) return deleted;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  auto stored = store.credential_get(entry);
  if (stored && *stored == std::string_view(bytes, length)) return {};
  return deleted;
}

}  // namespace

CredentialResult<CredentialEntry> SecretServiceStore::credential_open(std::string_view service,
                                                                      std::string_view account) {
  return CredentialEntry{std::string(service), std::string(account)};
}

CredentialResult<std::string> SecretServiceStore::credential_get(const CredentialEntry& entry) {
  auto service = connect_service();
  if (!service) return std::unexpected(service.error());
  auto items = find_items(service->get(), entry);
  if (!items) return std::unexpected(items.error());

  for (GList* node = items->get(); node; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    if (secret_item_get_locked(item)) continue;
    GError* raw = nullptr;
    if (!secret_item_load_secret_sync(item, nullptr, &raw)) return failure_from(ErrorPtr(raw));
    ValuePtr value(secret_item_get_secret(item));
    if (!value) return locked_keyring();
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    std::string_view text(bytes ? bytes : "", bytes ? length : 0);
    if (!is_utf8_text(text)) return failure(CredentialErrorKind::bad_encoding, {});
    return std::string(text);
  }
  return locked_keyring();
}

CredentialResult<void> SecretServiceStore::write_text(const CredentialEntry& entry, std::string_view text) {
  auto service = connect_service();
  if (!service) return std::unexpected(service.error());
  ValuePtr value(secret_value_new(text.data(), static_cast<gssize>(text.size()), "text/plain"));

  // An item made by another program or schema carries other attributes besides ours, so the
  // service's own replace would add a second item beside it; the entry's items are updated
  // here instead, leaving one.
  auto items = find_items(service->get(), entry);
  if (items) return replace_secret(*this, entry, *items, value.get());
  if (items.error().kind != CredentialErrorKind::no_entry) return std::unexpected(items.error());

  GError* raw = nullptr;
  GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(
      service->get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &raw));
  if (raw) return failure_from(ErrorPtr(raw));
  if (!collection) return failure(CredentialErrorKind::no_storage_access, "there is no default keyring");
  // Creating an item in a locked keyring makes the service ask the user to unlock it.
  if (secret_collection_get_locked(collection.get())) return locked_keyring();

  auto attributes = attributes_of(entry);
  const std::string label = entry.account + "." + entry.service;
  GObjectPtr<SecretItem> item(secret_item_create_sync(collection.get(), &entry_schema, attributes.get(),
                                                      label.c_str(), value.get(), SECRET_ITEM_CREATE_NONE,
                                                      nullptr, &raw));
  if (!item) return failure_from(ErrorPtr(raw));
  return {};
}

CredentialResult<void> SecretServiceStore::credential_delete(const CredentialEntry& entry) {
  auto service = connect_service();
  if (!service) return std::unexpected(service.error());
  auto items = find_items(service->get(), entry);
  if (!items) return std::unexpected(items.error());
  if (any_locked(*items)) return locked_keyring();
  return delete_items(items->get());
}

}  // namespace orvo::platform
