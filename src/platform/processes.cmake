target_sources(orvo_platform PRIVATE process.h linux/process_linux.cpp)
