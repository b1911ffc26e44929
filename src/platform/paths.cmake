target_sources(orvo_platform PRIVATE paths.h path_text.h)
if(WIN32)
  target_sources(orvo_platform PRIVATE
    windows/paths_windows.cpp windows/path_text_windows.cpp windows/wide_text.h windows/wide_text.cpp
    windows/unique_handle.h windows/system_message.h windows/system_message.cpp)
  target_link_libraries(orvo_platform PRIVATE shell32 ole32)
else()
  target_sources(orvo_platform PRIVATE linux/paths_linux.cpp linux/path_text_linux.cpp)
endif()
