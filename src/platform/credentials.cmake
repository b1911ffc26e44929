target_sources(orvo_platform PRIVATE credential_store.h credential_store.cpp system_credential_store.h)
if(WIN32)
  target_sources(orvo_platform PRIVATE
    windows/credential_manager_store.h windows/credential_manager_store.cpp
    windows/credential_errors.h windows/credential_errors.cpp)
  target_link_libraries(orvo_platform PUBLIC advapi32)
else()
  target_sources(orvo_platform PRIVATE linux/secret_service_store.h linux/secret_service_store.cpp)
  target_link_libraries(orvo_platform PUBLIC PkgConfig::LIBSECRET)
endif()
