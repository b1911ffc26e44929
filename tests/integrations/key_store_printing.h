#pragma once

#include "integrations/key_store_json.h"
#include "integrations/key_view.h"

#include <ostream>

// Failure messages show records as their stored text instead of raw bytes.
namespace orvo::integrations {

inline void PrintTo(const KeyStore& store, std::ostream* out) { *out << key_store_to_json(store); }
inline void PrintTo(const ApiKey& key, std::ostream* out) { *out << key_store_to_json({{key}, std::nullopt}); }
inline void PrintTo(const KeyView& view, std::ostream* out) { *out << key_views_to_json({view}); }

}  // namespace orvo::integrations

// Table rows show their name.
#define ORVO_PRINT_CASE_NAME(Case) \
  inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
