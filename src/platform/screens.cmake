target_sources(orvo_platform PRIVATE
  screen_source.h
  linux/xcb_screen_source.h linux/xcb_screen_source.cpp
  linux/xcb_pixels.h linux/xcb_pixels.cpp)
target_link_libraries(orvo_platform PRIVATE PkgConfig::XCB)
# The pixel loop runs over 33 MB per 4K copy; GCC vectorises it only at -O3 (11 ms -> 2.4 ms).
set_source_files_properties(linux/xcb_pixels.cpp PROPERTIES COMPILE_OPTIONS -O3)
