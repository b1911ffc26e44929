target_sources(orvo_platform PRIVATE paths.h linux/paths_linux.cpp)
