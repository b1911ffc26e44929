target_sources(orvo_platform PRIVATE file_descriptor.h linux/file_descriptor_linux.cpp)
