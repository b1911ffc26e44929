# Build settings (never run-time settings): the outside hosts, given to the native side
# through a generated header and to the pages through Vite's environment.
set(ORVO_PROVIDER_API_HOST "https://api.anthropic.com" CACHE STRING "Model provider's API host")
set(ORVO_PROVIDER_CONSOLE_HOST "https://console.anthropic.com" CACHE STRING "Model provider's console host")
set(ORVO_ASSISTANT_WEB_HOST "https://claude.ai" CACHE STRING "Assistant's web chat host")
set(ORVO_MAKER_WEB_HOST "https://orvofoundation.com" CACHE STRING "Maker's web site (update manifest, download page)")
set(ORVO_MAKER_FEEDBACK_HOST "https://orvofoundation.com" CACHE STRING "Maker's feedback endpoint host")
set(ORVO_DEV_SERVER_URL "http://localhost:5173" CACHE STRING "Development server address")
option(ORVO_DEVELOPMENT_BUILD "Load the pages from the development server instead of the embedded files" OFF)

if(ORVO_DEVELOPMENT_BUILD)
  set(ORVO_DEVELOPMENT_BUILD_VALUE true)
else()
  set(ORVO_DEVELOPMENT_BUILD_VALUE false)
endif()
set(ORVO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in ${ORVO_GENERATED_DIR}/build_settings.h @ONLY)
