target_sources(orvo_platform PRIVATE
  credential_store.h credential_store.cpp
  linux/secret_service_store.h linux/secret_service_store.cpp)
target_link_libraries(orvo_platform PUBLIC PkgConfig::LIBSECRET)
