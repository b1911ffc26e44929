# Where `cmake --install` puts the program and its resource folder. The program finds the
# installed resource folder from its own folder by the relative path between the two, so an
# installed tree works under any prefix; in the build tree the resources lie beside it.
include(GNUInstallDirs)
set(ORVO_INSTALL_RESOURCE_DIR ${CMAKE_INSTALL_DATADIR}/orvo-framlet)
file(RELATIVE_PATH ORVO_RESOURCE_DIR_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/orvo-framlet)
