target_sources(orvo_platform PRIVATE memory.h linux/memory_linux.cpp)
